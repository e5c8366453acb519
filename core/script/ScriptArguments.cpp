/*
 * Turns a command's argument text into the bytes its handler reads, and checks the same text for
 * the game's author. ArgumentPieces cuts the text and BlockWriter lays each converted piece end to
 * end in the block, never past kScriptBlockBytes. PackArguments runs on every send, while
 * CheckArguments walks the pieces the same way once and sums the same byte sizes, so what it
 * reports matches what packing does. The getter helpers let a condition pack a getter's inputs and
 * find where its value comes back.
 */
#include "core/script/ScriptArguments.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/Object.h"
#include "core/script/ScriptInterpreter.h"
#include "core/script/ScriptStatement.h"
#include "core/script/ScriptText.h"

namespace tge {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// A String128 slot is always 128 bytes, its last one a zero, so at most 127 characters fit.
constexpr std::size_t kString128Bytes = 128;

bool IsText(std::int32_t type) { return type == kValueString || type == kValueString128; }

// The pieces of an argument text, cut at ',' and ')'; blanks before a piece
// are skipped unless it is text.
class ArgumentPieces {
 public:
  explicit ArgumentPieces(std::string_view text) : text_(text) {}

  // Stays true after a ')' (the pieces after it are read on), and turns false only once a piece
  // has ended at the text's end; the empty text still gives one empty, closed piece.
  bool More() const { return pos_ <= text_.size(); }

  std::string_view Next(std::int32_t type) {
    // Text keeps its leading blanks, so " Box" names a class other than "Box".
    if (!IsText(type)) pos_ = SkipBlanks(text_, pos_);
    // A loop beats find_first_of, which searches the set for each character.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != ')') ++end;
    const std::string_view piece = text_.substr(pos_, end - pos_);
    closed_ = end == text_.size() || text_[end] == ')';
    // Steps over the ',' or ')' that ended the piece; at the text's end this puts pos_ one past
    // it, which ends More().
    pos_ = end + 1;
    return piece;
  }

  // The last piece ended the list, at its ')' or at the text's end.
  bool Closed() const { return closed_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  bool closed_ = false;
};

class BlockWriter {
 public:
  explicit BlockWriter(std::uint8_t* block) : block_(block) {}

  template <class T>
  bool Put(const T& value) {
    // A value that does not fit whole is not written at all, so no number is ever split at the
    // block's end.
    if (offset_ + sizeof(T) > kScriptBlockBytes) return false;
    std::memcpy(block_ + offset_, &value, sizeof(T));
    offset_ += sizeof(T);
    return true;
  }

  // The characters and zeros after them in width bytes, or directly
  // followed by the next argument when width is 0; cut to fit the block.
  bool PutText(std::string_view text, std::size_t width) {
    // A String128 that would not fit whole is refused; a plain text is cut to the room left and
    // always keeps one zero. With 10 bytes left, a 20-character text writes 9 characters and a
    // zero, and the block is full; a String128 of 200 characters writes 127 and a zero.
    const std::size_t room = kScriptBlockBytes - offset_;
    const std::size_t slot = width != 0 ? width : text.size() + 1;
    if (room == 0 || (width != 0 && slot > room)) return false;
    const std::size_t count = std::min({text.size(), slot - 1, room - 1});
    const std::size_t taken = std::min(slot, room);
    std::memcpy(block_ + offset_, text.data(), count);
    std::memset(block_ + offset_ + count, 0, taken - count);
    offset_ += taken;
    return true;
  }

  std::size_t Written() const { return offset_; }

 private:
  std::uint8_t* block_;
  std::size_t offset_ = 0;
};

// A tree path keeps any closing quote, so only text pieces have both quotes dropped.
std::string_view DropQuotes(std::string_view piece, bool trailing) {
  if (piece.starts_with('"')) piece.remove_prefix(1);
  if (trailing && piece.ends_with('"')) piece.remove_suffix(1);
  return piece;
}

Object* ResolveTreePath(Object& context, std::string_view piece, Object* sender) {
  piece = DropQuotes(piece, false);
  // A path too long to be held names no object, the same as one that resolves to none.
  if (piece.size() >= kTreePathChars) return nullptr;
  // Without a sender, "local" is an ordinary path. With one, "local/x" resolves "/x" from the
  // context with the sender given, and any other piece starting with "local" is the sender itself.
  if (sender != nullptr && piece.starts_with("local")) {
    return piece.starts_with("local/") ? Object::ResolveObjectPath(&context, piece.substr(5), sender, nullptr)
                                       : sender;
  }
  return Object::ResolveObjectPath(&context, piece, nullptr, nullptr);
}

std::string TypeName(std::int32_t type) { return FindValueType(type)->name; }

// "SetPosition takes 3 values (Vector3), 2 given".
ScriptMistake Missing(const CommandRecord& record, const ArgumentComponents& components, std::size_t given) {
  std::string types;
  for (std::int32_t type : record.argumentTypes) types += (types.empty() ? "" : ", ") + TypeName(type);
  const std::string values = components.Count() == 1 ? " value (" : " values (";
  return {StatementFault::kMissingArgument, record.name + " takes " + std::to_string(components.Count()) + values +
                                                types + "), " + std::to_string(given) + " given; the rest are 0"};
}

// The value the conversion takes, for the message: a Float's six decimals lose their trailing
// zeros, so 2.5 shows as "2.5" and 3 as "3".
std::string NumberTaken(std::string_view piece, std::int32_t type) {
  if (type != kValueFloat) return std::to_string(ParseLong32(piece));
  std::string number = std::to_string(ParseFloat(piece));
  number.erase(number.find_last_not_of('0') + 1);
  if (number.ends_with('.')) number.pop_back();
  return number;
}

// A number that does not read as its type, or is past the whole numbers a
// script holds. Its text is built out of the check's way, which runs at
// every statement read.
[[gnu::cold, gnu::noinline]] ScriptMistake BadNumber(std::string_view piece, std::int32_t type, bool pastRange) {
  const std::string what =
      pastRange ? " is past the whole numbers a script holds (" +
                      std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                      std::to_string(std::numeric_limits<std::int32_t>::max()) + ")"
                : std::string(" is not ") + (type == kValueInt ? "an " : "a ") + TypeName(type);
  return {StatementFault::kBadArgument, Quoted(piece) + what + ": " + NumberTaken(piece, type) + " is taken"};
}

// The bytes a piece takes in the block; 0 for a number, whose 4 bytes are
// counted by the caller.
std::size_t TextBytes(std::int32_t type, std::string_view piece) {
  if (type == kValueString128) return kString128Bytes;
  if (type == kValueTreePath) return sizeof(Object*);
  // A plain text takes its characters without quotes and a closing zero.
  return DropQuotes(piece, true).size() + 1;
}

// A text written as a getter call, "path.GetSomething(...": a text is
// never a getter's value, so the words themselves are sent.
bool ReadsAsGetterCall(std::string_view text) {
  // The name lies between the last '.' before the first '(' and that '('; it must be one character
  // at least, and the path before the '.' must not be empty, as in "Player.GetHealth(".
  const std::size_t open = text.find('(');
  const std::size_t dot = open == kNone ? kNone : text.rfind('.', open);
  if (dot == kNone || dot == 0 || open < dot + 2) return false;
  const CommandRecord* record = FindCommand(FindCommandId(nullptr, text.substr(dot + 1, open - dot - 1)));
  return record != nullptr && (record->flags & kCommandGetter) != 0;
}

// The limits and class names a piece of text may pass; kNone when it fits.
ScriptMistake CheckText(const CommandRecord& record, std::size_t index, std::int32_t type, std::string_view piece) {
  // The checks run in order and only the first that fails is reported.
  const std::string_view text = DropQuotes(piece, type != kValueTreePath);
  if (type == kValueTreePath && text.size() >= kTreePathChars) {
    return {StatementFault::kCutAtLimit, "an object path of " + std::to_string(text.size()) +
                                             " characters names no object (" + std::to_string(kTreePathChars - 1) +
                                             " at most)"};
  }
  if (type == kValueString128 && text.size() >= kString128Bytes) {
    return {StatementFault::kCutAtLimit, "a text of " + std::to_string(text.size()) + " characters is cut to " +
                                             std::to_string(kString128Bytes - 1)};
  }
  // Only the first argument of CreateObject is a class name to look up.
  if (index == 0 && record.id == kCommandCreateObject && FindScriptClassId(text) < 0) {
    const bool blank = !text.empty() && IsBlank(text[0]);
    return {StatementFault::kUnknownClass, "no type is named " + Quoted(text) +
                                               (blank ? " (a blank before a text is part of it)" : "") +
                                               "; nothing is made"};
  }
  if (IsText(type) && ReadsAsGetterCall(text)) {
    return {StatementFault::kGetterInText,
            Quoted(text) + " is sent as its words (a getter's value goes only where numbers go)"};
  }
  return {StatementFault::kNone, {}};
}

}  // namespace

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShownPieceChars = 40;
  // Over 40 characters shows the first 40 and "..."; a piece with its own opening quote is shown
  // without another, even when cutting has dropped its closing one.
  std::string shown(text.substr(0, kShownPieceChars));
  if (text.size() > kShownPieceChars) shown += "...";
  return text.starts_with('"') ? shown : "\"" + shown + "\"";
}

std::size_t PackArguments(Object& context, const ArgumentComponents& components, std::string_view arguments,
                          Object* sender, std::uint8_t* block, std::string_view* unnamed) {
  BlockWriter writer(block);
  ArgumentPieces pieces(arguments);
  // Stops at whichever runs out first, the components or the pieces; components left over are not
  // written, which leaves their bytes as the caller gave them.
  for (std::size_t i = 0; i < components.Count() && pieces.More(); ++i) {
    const std::int32_t type = components.types[i];
    const std::string_view piece = pieces.Next(type);
    bool written = true;
    switch (type) {
      case kValueFloat:
        written = writer.Put(ParseFloat(piece));
        break;
      case kValueString:
        written = writer.PutText(DropQuotes(piece, true), 0);
        break;
      case kValueString128:
        written = writer.PutText(DropQuotes(piece, true), kString128Bytes);
        break;
      case kValueTreePath: {
        Object* object = ResolveTreePath(context, piece, sender);
        const std::string_view path = DropQuotes(piece, false);
        // Only the first path that resolves to nothing is kept, and an empty path is never kept.
        if (object == nullptr && unnamed != nullptr && unnamed->empty() && !path.empty()) *unnamed = path;
        written = writer.Put(object);
        break;
      }
      default:  // Int, Dword and Bool
        written = writer.Put(ParseLong32(piece));
    }
    // Once a value does not fit, no later one is written, so Written() ends at the last whole
    // value.
    if (!written) break;
  }
  return writer.Written();
}

ScriptMistake CheckArguments(const CommandRecord& record, const ArgumentComponents& components,
                             std::string_view arguments) {
  // A command with more values than ArgumentComponents holds is reported before its pieces are
  // read.
  if (components.cut) {
    return {StatementFault::kCutAtLimit, record.name + " takes more than " +
                                             std::to_string(ArgumentComponents::kMax) +
                                             " values; those past them are left out"};
  }
  ArgumentPieces pieces(arguments);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < components.Count(); ++i) {
    const std::int32_t type = components.types[i];
    const bool number = !IsText(type) && type != kValueTreePath;
    // Past the list's end a text is empty, as the language leaves it.
    if (!pieces.More() || (i > 0 && pieces.Closed())) {
      if (number) return Missing(record, components, i);
      continue;
    }
    const std::string_view piece = pieces.Next(type);
    // A blank last piece before ')', as in "1, 2, )", counts as left out, not as a bad number.
    if (number && pieces.Closed() && piece.find_first_not_of(" \t") == kNone) {
      return Missing(record, components, i);
    }
    if (number && !ReadsAsNumber(piece, type != kValueFloat)) return BadNumber(piece, type, false);
    if (number && type != kValueFloat && !FitsLong32(piece)) return BadNumber(piece, type, true);
    if (!number) {
      ScriptMistake mistake = CheckText(record, i, type, piece);
      if (mistake.fault != StatementFault::kNone) return mistake;
    }
    // Sums the bytes the way PackArguments writes them: 4 for each number, as for a Float. With
    // 1024 bytes, eight String128 values fill the block exactly and a ninth value is reported.
    bytes += number ? sizeof(std::int32_t) : TextBytes(type, piece);
    if (bytes > kScriptBlockBytes) {
      return {StatementFault::kCutAtLimit, "the arguments pass the " + std::to_string(kScriptBlockBytes) +
                                               "-byte block at " + Quoted(piece) + "; from there they are cut"};
    }
  }
  return {StatementFault::kNone, {}};
}

bool GetterHasInputs(const CommandRecord& getter) {
  // An object-data argument leaves the getter with no inputs even when it takes several values.
  return (getter.flags & kCommandGetter) != 0 && getter.argumentCount > 1 &&
         !getter.components.hasObjectData;
}

void PackGetterInputs(Object& context, const CommandRecord& getter, std::string_view arguments, Object* sender,
                      std::uint8_t* block) {
  // Writes only the inputs' components; the bytes written are not needed, since the value is read
  // at GetterValueOffset.
  PackArguments(context, getter.inputs, arguments, sender, block);
}

// The value comes back in the last argument, at its offset in the block.
std::size_t GetterValueOffset(const CommandRecord& getter) { return getter.ArgumentOffset(getter.argumentCount - 1); }

std::size_t GetterValueBytes(const CommandRecord& getter) {
  return static_cast<std::size_t>(FindValueType(getter.argumentTypes.back())->slotSize);
}

}  // namespace tge
