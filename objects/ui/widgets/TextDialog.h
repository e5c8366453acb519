// A conversation lives in the text database as one entry whose children
// are its phrases, in order: each phrase's name names the speaker, its text
// is what is said. TextDialog (class 83) names such an entry and plays it
// in the global dialog window (TextDialogWindow.h) when its action starts,
// and ends it there when its action stops. It looks its entry up whenever
// it needs it, so reading a new text database leaves nothing dangling.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/registry/CommandTable.h"
#include "core/object/Object.h"

namespace tge {

class TextNode;

class TextDialog : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetTextDialogDialog = 20750,
    kGetTextDialogDialog = 20751,
    kSetTextDialogUseGlobalDialogWindow = 20752,
    kGetTextDialogUseGlobalDialogWindow = 20753,
    kOnTextDialogEnd = 20754,
    kOnTextDialogCancel = 20755,
  };

  static std::span<const CommandEntry<TextDialog>> Commands();
  static const CommandEntry<TextDialog> kCommands[];

  TextDialog();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;

  // The conversation entry the path names; null when there is none.
  const TextNode* FindEntry() const;
  bool UsesGlobalWindow() const { return (dialogFlags_ & kUseGlobalWindow) != 0; }

 protected:
  friend class ObjectFactory;
  TextDialog(const TextDialog&) = default;

 private:
  static constexpr std::uint32_t kUseGlobalWindow = 0x1;

  int SetDialogCommand(CommandArgs args);
  int GetDialogCommand(CommandArgs args);
  int SetUseGlobalCommand(CommandArgs args);
  int GetUseGlobalCommand(CommandArgs args);
  void StartInGlobalWindow();
  void StopInGlobalWindow();

  std::string dialogPath_;
  std::uint32_t dialogFlags_ = kUseGlobalWindow;
};

// Hands the type's reference text (TextDialogDocs.cpp) to the registry.
void DescribeTextDialog();

}  // namespace tge
