/*
 * Gives InfoText its one string property and its file record, and registers both. SetInfoText and
 * GetInfoText copy the whole string in and out. The record code is shared with other types through
 * SerializeTextRecord.
 */
#include "objects/ui/InfoText.h"

#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/commands/InterfaceTypeRegistration.h"
#include "core/files/SerializeStream.h"
#include "core/registry/TypeRegistration.h"

namespace tge {

constexpr CommandEntry<InfoText> InfoText::kCommands[] = {
    {kSetInfoText, "InfoText", CommandKind::kProperty, 0, {kValueString}, Member<&InfoText::SetInfoText>, Member<&InfoText::GetInfoText>},
};

InfoText::InfoText() : Object(kClassInfoText) {}

// Every id goes on to the base handler afterwards.
int InfoText::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<InfoText> handlers(kClassInfoText, {kCommands}, BlockRule::kEvery);
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  return Object::ExecuteCommand(id, args);
}

int InfoText::SetInfoText(CommandArgs args) {
  // The string argument's block is the text itself, so the whole text is replaced and nothing is
  // appended.
  text_ = args.AsString();
  return 1;
}

int InfoText::GetInfoText(CommandArgs args) {
  args.AsString() = text_;
  return 1;
}

bool InfoText::Serialize(SerializeStream& stream) { return SerializeTextRecord(*this, stream, reserved_, text_); }

bool SerializeTextRecord(Object& object, SerializeStream& stream, std::uint32_t& reserved, std::string& text) {
  // The qualified call runs the base object's record directly, so a caller's own Serialize
  // override is not entered again.
  if (!object.Object::Serialize(stream)) return false;
  // A version 0 record ends after the base part. On reading, the text is cleared and reserved
  // keeps its current value.
  if (stream.GetVersion() < 1) {
    if (!stream.IsWriting()) text.clear();
    return true;
  }
  // The reserved word comes before the text, so the text is read from the right place.
  stream.Serialize(reserved);
  stream.SerializeString(text);
  return !stream.Failed();
}

void RegisterInfoTextCommands() {
  RegisterTableType<InfoText>(kClassInfoText, InfoText::kCommands, &DescribeInfoText);
}

}  // namespace tge
