/*
 * Registers the probe object's commands, handles them, and sets up the script-test fixture. Each
 * row registers a command id, name and argument types under the probe class. ExecuteCommand logs
 * each incoming call with its text or raw argument bytes, answers getter commands from the probe's
 * value fields, then passes the call on to the base Object handler. SetUp clears the registry and
 * re-registers before building the tree. TearDown destroys the tree before removing the hooks and
 * clearing the registry.
 */
#include "tests/core/script/ScriptProbe.h"

namespace tge::scripttest {

void RegisterProbeCommands() {
  struct Row {
    int id;
    const char* name;
    std::initializer_list<std::int32_t> types;
  };
  const Row rows[] = {
      {kProbeNone, "ProbeNone", {}},
      {kProbeInt, "ProbeInt", {kValueInt}},
      {kProbeDword, "ProbeDword", {kValueDword}},
      {kProbeFloat, "ProbeFloat", {kValueFloat}},
      {kProbeBool, "ProbeBool", {kValueBool}},
      {kProbeString, "ProbeString", {kValueString}},
      {kProbeVector2, "ProbeVector2", {kValueVector2}},
      {kProbeVector3, "ProbeVector3", {kValueVector3}},
      {kProbeVector4, "ProbeVector4", {kValueVector4}},
      {kProbeQuaternion, "ProbeQuaternion", {kValueQuaternion}},
      {kProbeMatrix4, "ProbeMatrix4", {kValueMatrix4}},
      {kProbeColor, "ProbeColor", {kValueColor}},
      {kProbePointer, "ProbePointer", {kValuePointer}},
      {kProbePlane, "ProbePlane", {kValuePlane}},
      {kProbeSphere, "ProbeSphere", {kValueSphere}},
      {kProbeAABox, "ProbeAABox", {kValueAABox}},
      {kProbeString128, "ProbeString128", {kValueString128}},
      {kProbeTreePath, "ProbeTreePath", {kValueTreePath}},
      {kProbeMixed, "ProbeMixed", {kValueInt, kValueString128, kValueFloat}},
      {kProbeTwoStrings, "ProbeTwoStrings", {kValueString128, kValueString128}},
      {kProbeFloatString, "ProbeFloatString", {kValueFloat, kValueString}},
      {kGetProbeInt, "GetProbeInt", {kValueInt}},
      {kGetProbeDword, "GetProbeDword", {kValueDword}},
      {kGetProbeFloat, "GetProbeFloat", {kValueFloat}},
      {kGetProbeVector3, "GetProbeVector3", {kValueVector3}},
      {kGetProbeString, "GetProbeString", {kValueString}},
      {kGetProbeNamed, "GetProbeNamed", {kValueString128, kValueFloat}},
      {kGetProbeIndexed, "GetProbeIndexed", {kValueDword, kValueFloat}},
      {kGetProbeTreePath, "GetProbeTreePath", {kValueTreePath}},
      {kProbeDropScripts, "ProbeDropScripts", {}},
      {kProbeDelete, "ProbeDelete", {}},
  };
  // Every row uses the same class and the same fourth argument of 0. The base commands are
  // registered after the probe commands.
  for (const Row& row : rows) RegisterCommand(row.id, row.name, kProbeClass, 0, row.types);
  RegisterBaseCommands();
}

int Probe::ExecuteCommand(std::uint32_t id, void* block) {
  const CommandRecord* record = FindCommand(static_cast<int>(id));
  Call call{this, id, {}, {}};
  const CommandArgs args(block);
  // An id with no registration gives a null record. Its call is still logged, but with no text or
  // bytes.
  const bool isText = record && std::find(record->argumentTypes.begin(), record->argumentTypes.end(),
                                          kValueString) != record->argumentTypes.end();
  if (isText) {
    call.text = args.AsString();
  } else if (record && block) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    // Copies exactly the registered block size, so a test can compare the result byte for byte
    // against Pack or Text128.
    call.bytes.assign(bytes, bytes + record->blockBytes);
  }
  // Logging happens before the switch, so even ProbeDelete's call is recorded before the object
  // deletes itself.
  if (log_) log_->push_back(call);
  switch (id) {
    case kGetProbeInt:
      args.Set(intValue);
      break;
    case kGetProbeDword:
      args.Set(dwordValue);
      break;
    case kGetProbeFloat:
      args.Set(floatValue);
      break;
    case kGetProbeVector3:
      args.Set(vectorValue);
      break;
    case kGetProbeString:
      args.AsString() = stringValue;
      break;
    case kGetProbeNamed:  // the value after the name, as data types write it
      if (args.GetText128() == stringValue) args.Set(floatValue, 128);
      break;
    case kGetProbeIndexed:
      // Reads the index and writes back ten times it into the same block. For example, index 3
      // answers 30.
      args.Set(args.Get<std::uint32_t>() * 10);
      break;
    case kProbeDropScripts:
      SetUseScript(false);
      break;
    case kProbeDelete:  // at once; a running script holds the memory
      Delete(false);
      // Returns 1 at once, so the base handler is never reached after Delete.
      return 1;
    default:
      break;
  }
  return Object::ExecuteCommand(id, block);
}

void ScriptTest::SetUp() {
  // Clearing first means no registrations from an earlier test remain when the probe ids are
  // registered again.
  FreeCommandRegistry();
  RegisterProbeCommands();
  SetObjectHooks(&services);
  root = std::make_unique<Probe>(&log);
  root->SetName("root");
  level = Add(*root, "Level");
  door = Add(*level, "Door");
  player = Add(*level, "Player");
  other = Add(*root, "Hub");
  services.AddGlobalAccessObject(*other);
}

void ScriptTest::TearDown() {
  // The tree is destroyed while the object hooks are still installed, and only then are they
  // removed.
  root.reset();
  SetObjectHooks(nullptr);
  FreeCommandRegistry();
}

Probe* ScriptTest::Add(Object& parent, const std::string& name) {
  auto probe = std::make_unique<Probe>(&log);
  probe->SetName(name);
  // The parent takes ownership. The returned pointer stays usable only while root's tree holds the
  // child.
  return static_cast<Probe*>(parent.AddChild(std::move(probe)));
}

std::vector<Call> ScriptTest::Run(const std::string& text, Object* sender, Object* context) {
  log.clear();
  RunScriptText(context ? *context : *door, text, sender);
  // Moving out empties the fixture's log. The next Run clears it again before use.
  return std::move(log);
}

}  // namespace tge::scripttest
