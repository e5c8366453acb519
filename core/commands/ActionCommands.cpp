// The Action system: every object's three-phase life of start, stop and
// kill. Each phase has a pre step, an optional delay, the phase itself with
// an optional timed fade of the action value, and a post step; the phases
// pass down the tree unless blocked, every step raises the event of its own
// id, and a kill ends in deletion. The kill marks its object Killed before
// the step that deletes it: a pooled object's delete hands it back to its
// pool, which takes the mark off, and nothing touches the object after it. Delays and fades run on the World's
// scheduler in the action group, so cancelling general calls leaves them.
#include "core/registry/BaseCommandIds.h"
#include "core/object/ChildWalk.h"
#include "core/world/CommandScheduler.h"
#include "core/world/World.h"

namespace tge {
namespace {

// The post step follows the end of a fade a little later, so the fade's
// final value is in before it.
constexpr float kPostMargin = 0.05f;

// Whether a start-stop cycle passes through the scheduler at least once: a
// delay or a fade of either phase posts its next step.
bool CycleWaits(const ActionRecord* action) {
  return action != nullptr &&
         (action->startDelay > 0 || action->startTime > 0 || action->stopDelay > 0 || action->stopTime > 0);
}

}  // namespace

float Object::GetActionValue() const {
  if (action_) return action_->value;
  return HasFlag(kFlagActionStarted) ? 1.0f : 0.0f;
}

void Object::ResetAction() {
  if (action_) action_->value = 0;
  SetFlag(kFlagActionStarted, false);
}

void Object::SetActionValueRecursive(float value) {
  if (action_) {
    action_->value = value;
    if (value != 0) SetFlag(kFlagActionStarted, true);
  }
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->SetActionValueRecursive(value);
}

int Object::SetUseActionCommand(CommandArgs args) {
  SetUseAction(args.Get<std::int32_t>() != 0);
  return 1;
}

int Object::SetActionValueCommand(CommandArgs args) {
  if (action_) action_->value = args.Get<float>();
  return 1;
}

// Without a World the step runs at once, so callers set the phase first.
void Object::PostActionStep(std::uint32_t step, float delay) {
  if (GetWorld() != nullptr) GetWorld()->DelayCommand(*this, static_cast<int>(step), nullptr, delay, kScheduleAction);
  else ExecuteCommand(step, nullptr);
}

void Object::FadeActionValue(std::uint32_t command, float from, float to, float time) {
  if (GetWorld() != nullptr) GetWorld()->InterpolateCommand(*this, static_cast<int>(command), nullptr, time, from, to, kScheduleAction);
  else action_->value = to;
}

void Object::PassActionStep(std::uint32_t step, std::uint32_t blockToChildren, std::uint32_t blockFromParent) {
  if (!HasFlag(blockToChildren)) FanOutToChildren(*this, step, nullptr, blockFromParent);
}

// A step's event may run a script that deletes this object: the Action of
// an object that left the tree stops where it is.
int Object::ActionStartPre(CommandArgs) {
  if (IsRetired()) return 1;
  if (action_ && action_->startDelay > 0) {
    action_->phase = kCommandActionStartPre;
    PostActionStep(kCommandActionStartStep, action_->startDelay);
  } else {
    ExecuteCommand(kCommandActionStartStep, nullptr);
  }
  FireEvent(kCommandActionStartPre, nullptr);
  return 1;
}

int Object::ActionStopPre(CommandArgs) {
  if (!FireEventStillHere(kCommandActionStopPre, nullptr)) return 1;
  if (action_ && action_->stopDelay > 0) {
    action_->phase = kCommandActionStopPre;
    PostActionStep(kCommandActionStopStep, action_->stopDelay);
  } else {
    ExecuteCommand(kCommandActionStopStep, nullptr);
  }
  return 1;
}

int Object::ActionKillPre(CommandArgs) {
  if (!FireEventStillHere(kCommandActionKillPre, nullptr)) return 1;
  if (action_ && action_->killDelay > 0) {
    action_->phase = kCommandActionKillPre;
    PostActionStep(kCommandActionKillStep, action_->killDelay);
  } else {
    ExecuteCommand(kCommandActionKillStep, nullptr);
  }
  return 1;
}

// A fresh or finished value fades in from 0; a value caught mid-fade goes on
// from where it is.
int Object::ActionStartStep(CommandArgs) {
  PassActionStep(kCommandActionStartPre, kFlagActionBlockStartToChildren, kFlagActionBlockStartFromParent);
  if (action_ && action_->startTime > 0) {
    if (action_->value == 0 || action_->value == 1.0f) action_->value = 0;
    action_->phase = kCommandActionStartStep;
    FadeActionValue(kCommandActionStartValue, action_->value, 1.0f, action_->startTime);
    PostActionStep(kCommandActionStartPost, action_->startTime + kPostMargin);
  } else {
    ExecuteCommand(kCommandActionStartPost, nullptr);
  }
  SetFlag(kFlagActionStarted, true);
  FireEvent(kCommandActionStartStep, nullptr);
  return 1;
}

int Object::ActionStopStep(CommandArgs) {
  if (!FireEventStillHere(kCommandActionStopStep, nullptr)) return 1;
  PassActionStep(kCommandActionStopPre, kFlagActionBlockStopToChildren, kFlagActionBlockStopFromParent);
  if (action_ && action_->stopTime > 0) {
    if (action_->value == 0 || action_->value == 1.0f) action_->value = 1.0f;
    action_->phase = kCommandActionStopStep;
    FadeActionValue(kCommandActionStopValue, action_->value, 0, action_->stopTime);
    PostActionStep(kCommandActionStopPost, action_->stopTime + kPostMargin);
  } else {
    ExecuteCommand(kCommandActionStopPost, nullptr);
  }
  return 1;
}

int Object::ActionKillStep(CommandArgs) {
  if (!FireEventStillHere(kCommandActionKillStep, nullptr)) return 1;
  PassActionStep(kCommandActionKillPre, kFlagActionBlockKillToChildren, kFlagActionBlockKillFromParent);
  SetFlag(kFlagActionStarted, false);
  SetFlag(kFlagKilled, true);
  if (action_ && action_->killTime > 0) {
    action_->phase = kCommandActionKillStep;
    FadeActionValue(kCommandActionKillValue, action_->value, 0, action_->killTime);
    PostActionStep(kCommandActionKillPost, action_->killTime + kPostMargin);
  } else {
    if (action_) action_->value = 0;
    ExecuteCommand(kCommandActionKillPost, nullptr);
  }
  return 1;
}

int Object::ActionStartPost(CommandArgs) {
  if (action_) {
    action_->value = 1.0f;
    action_->phase = kCommandActionStartPost;
  }
  if (HasFlag(kFlagActionKillPreOnStartPost)) ExecuteCommand(kCommandActionKillPre, nullptr);
  if (HasFlag(kFlagActionStopPreOnStartPost)) ExecuteCommand(kCommandActionStopPre, nullptr);
  FireEvent(kCommandActionStartPost, nullptr);
  return 1;
}

// With both cycle flags set, a cycle whose delays and fades wait on the
// scheduler restarts at once and keeps its time. One that would come back
// here within this call restarts on the next tick instead of recursing
// without end; without a World, where nothing waits, it stops.
int Object::ActionStopPost(CommandArgs) {
  if (!FireEventStillHere(kCommandActionStopPost, nullptr)) return 1;
  if (action_) {
    action_->value = 0;
    action_->phase = kCommandActionStopPost;
  }
  SetFlag(kFlagActionStarted, false);
  if (!HasFlag(kFlagActionStartPreOnStopPost)) return 1;
  World* world = GetWorld();
  if (!HasFlag(kFlagActionStopPreOnStartPost) || (world != nullptr && CycleWaits(action_.get()))) {
    ExecuteCommand(kCommandActionStartPre, nullptr);
  } else if (world != nullptr) {
    world->DelayCommand(*this, kCommandActionStartPre, nullptr, 0, kScheduleAction);
  }
  return 1;
}

int Object::ActionKillPost(CommandArgs) {
  if (!FireEventStillHere(kCommandActionKillPost, nullptr)) return 1;
  if (action_) action_->phase = kCommandActionKillPost;
  SetFlag(kFlagKilled, true);
  if (GetChildCount() == 0 || HasFlag(kFlagActionForceDeleteOnKillPost)) Delete(true);
  return 1;
}

int Object::StartCommand(CommandArgs) {
  ExecuteCommand(kCommandActionStartPre, nullptr);
  return 1;
}

int Object::StopCommand(CommandArgs) {
  ExecuteCommand(kCommandActionStopPre, nullptr);
  return 1;
}

int Object::KillCommand(CommandArgs) {
  if (!HasFlag(kFlagKilled)) ExecuteCommand(kCommandActionKillPre, nullptr);
  return 1;
}

}  // namespace tge
