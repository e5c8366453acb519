// A command's arguments as a script writes them. The text is cut at ','
// and ')' and each piece is converted by the next of the command's
// components (core/registry/ArgumentComponents.h) into a zeroed 1024-byte
// block.
//
// What the language does with a piece that does not read as its type is
// fixed (it takes what the conversion gives, 0 for a word); CheckArguments
// says so for the game's author, once, when a statement is first read for a
// class, so that sending it costs nothing more.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/registry/ArgumentComponents.h"

namespace tge {

class Object;
struct CommandRecord;
enum class StatementFault;

// Converts each piece of arguments by the next component into block;
// returns the bytes written, every one of them set. A TreePath resolves from context ("local" from
// the sender); the others read neither. A path written that names no object
// is packed as none and, given unnamed, the first such is kept there.
std::size_t PackArguments(Object& context, const ArgumentComponents& components, std::string_view arguments,
                          Object* sender, std::uint8_t* block, std::string_view* unnamed = nullptr);

// A piece as its author wrote it, in quotes unless it has its own, and cut
// after a few dozen characters.
std::string Quoted(std::string_view text);

// A mistake in a statement's text and the words that say where it lies.
struct ScriptMistake {
  StatementFault fault;
  std::string detail;
};

// What in arguments does not fit the record (a piece that does not read as
// its type, a value left out, a class name no type has, a text or block
// past the language's limits); kNone when all is well.
ScriptMistake CheckArguments(const CommandRecord& record, const ArgumentComponents& components,
                             std::string_view arguments);

// A getter whose arguments start with inputs ("GetDataUInt(Gems)": the
// entry's name, then the value): every argument but the last is an input
// that the script writes, and the last receives the value. A getter of one
// argument, or one that takes a text object or an object, has no inputs.
bool GetterHasInputs(const CommandRecord& getter);
// Packs the inputs of such a getter from its argument text.
void PackGetterInputs(Object& context, const CommandRecord& getter, std::string_view arguments, Object* sender,
                      std::uint8_t* block);
// Where its value lies in the block, and how many bytes it takes.
std::size_t GetterValueOffset(const CommandRecord& getter);
std::size_t GetterValueBytes(const CommandRecord& getter);

}  // namespace tge
