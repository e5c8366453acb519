// Fuzzes the script compiler and interpreter: the input is a script text
// stored on an object and fired three times as its event (compiled once), as
// the engine runs a level's scripts, on a small tree whose objects take
// commands of every argument kind, answer getters with values, keep Data
// entries and scripts that run scripts. Every block a command receives is
// read in full, so a block shorter than its command's arguments is found.
// The texts run on a thread with a small stack, where scripts that run
// themselves meet the stack's bound a few hundred runs deep.
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandArgs.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/script/Data.h"
#include "core/script/ScriptInterpreter.h"

namespace {

using namespace tge;

constexpr int kTargetClass = 60;
constexpr int kFirst = kTargetClass * kCommandsPerClass;
constexpr int kFuzzEvent = 7;
// On a small stack a text that runs itself ends a few hundred runs deep,
// where deep recursion under the sanitizers' fake stacks would be slow; a
// text that runs itself twice ends at the engine's own bound of work.
constexpr std::size_t kFuzzStackBytes = 512 * 1024;

class Target : public Object {
 public:
  Target() : Object(kTargetClass) {}

  int ExecuteCommand(std::uint32_t id, void* block) override {
    const CommandRecord* record = FindCommand(static_cast<int>(id));
    if (record != nullptr && block != nullptr && record->owner == kTargetClass) Touch(*record, block);
    return Object::ExecuteCommand(id, block);
  }

 private:
  void Touch(const CommandRecord& record, void* block) {
    const bool text = std::find(record.argumentTypes.begin(), record.argumentTypes.end(), kValueString) !=
                      record.argumentTypes.end();
    if (text) {
      std::string& argument = *static_cast<std::string*>(block);
      checksum_ += argument.size();
      if (record.flags & kCommandGetter) argument = "answer";
      return;
    }
    auto* bytes = static_cast<std::uint8_t*>(block);
    for (int i = 0; i < record.blockBytes; ++i) checksum_ += bytes[i];
    if (record.flags & kCommandGetter) std::memset(bytes, 0x41, static_cast<std::size_t>(record.blockBytes));
  }

  std::size_t checksum_ = 0;
};

void Register() {
  struct Row {
    const char* name;
    int flags;
    std::initializer_list<std::int32_t> types;
  };
  const Row rows[] = {
      {"TakeInt", 0, {kValueInt}},
      {"TakeFloats", 0, {kValueFloat, kValueVector3, kValueMatrix4}},
      {"TakeText", 0, {kValueString}},
      {"TakeNames", 0, {kValueString128, kValueString128, kValueTreePath}},
      {"TakePointer", 0, {kValuePointer}},
      {"TakeBox", 0, {kValueAABox, kValuePlane, kValueColor}},
      {"GetInt", kCommandGetter, {kValueInt}},
      {"GetBool", kCommandGetter, {kValueBool}},
      {"GetVector", kCommandGetter, {kValueVector3}},
      {"GetText", kCommandGetter, {kValueString}},
      {"GetNamed", kCommandGetter, {kValueString128, kValueFloat}},
      {"GetMatrix", kCommandGetter, {kValueMatrix4}},
  };
  int id = kFirst;
  for (const Row& row : rows) RegisterCommand(id++, row.name, kTargetClass, row.flags, row.types);
  RegisterBaseCommands();
  RegisterDataCommands();
}

std::unique_ptr<Object> BuildTree() {
  auto root = std::make_unique<Target>();
  root->SetName("root");
  Object* a = root->AddChild(std::make_unique<Target>());
  a->SetName("A");
  Object* b = a->AddChild(std::make_unique<Target>());
  b->SetName("B");
  CreateObject(kClassData, nullptr, *a, "D");
  for (Object* object : {static_cast<Object*>(root.get()), a, b}) {
    object->SetUseScript(true);
    object->GetScripts()->push_back({"Loop", "parent.RunScript(Loop); this.TakeInt(1);", -1, 0});
  }
  return root;
}

// The first grandchild of the root that keeps scripts, if the script left one.
Object* StoredContext(Object& root) {
  Object* child = root.GetChildCount() > 0 ? root.GetChild(0) : nullptr;
  Object* grandchild = child != nullptr && child->GetChildCount() > 0 ? child->GetChild(0) : nullptr;
  return grandchild != nullptr && grandchild->GetScripts() != nullptr ? grandchild : nullptr;
}

// The text runs as an event's script does: stored, compiled once and
// fired, so that one run budget bounds everything each firing starts. It
// fires three times, on whatever the runs before left of the tree.
void RunText(const std::string& text) {
  auto root = BuildTree();
  for (int run = 0; run < 3; ++run) {
    Object* stored = StoredContext(*root);
    if (stored == nullptr) break;
    if (run == 0) stored->GetScripts()->push_back({"Fuzz", text, kFuzzEvent, 0});
    stored->FireEvent(kFuzzEvent, stored->GetParent());
  }
}

// One thread with a small stack runs every text in turn, so that its stack
// and the sanitizers' fake stack are made once.
class SmallStackThread {
 public:
  SmallStackThread() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kFuzzStackBytes);
    started_ = pthread_create(&thread_, &attributes, &SmallStackThread::Serve, this) == 0;
    pthread_attr_destroy(&attributes);
  }

  void Run(const std::string& text) {
    if (!started_) return;
    std::unique_lock lock(mutex_);
    text_ = &text;
    changed_.notify_all();
    changed_.wait(lock, [this] { return text_ == nullptr; });
  }

 private:
  static void* Serve(void* self) {
    static_cast<SmallStackThread*>(self)->Serve();
    return nullptr;
  }
  [[noreturn]] void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return text_ != nullptr; });
      RunText(*text_);
      text_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::string* text_ = nullptr;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (Register(), true);
  (void)registered;
  // Never destroyed: the thread waits on its members until the process ends.
  static SmallStackThread& thread = *new SmallStackThread;
  thread.Run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
