// An object that was inactive when a Precalculate passed it (written
// inactive in a level) is not started by becoming active later: it raises
// no OnPrecalculate, its children are never precalculated (a Trigger among
// them never raises OnTriggerCollision) and the World's physics start
// passed it too. Making such an object active says so, once for the
// object, with what it went without and what to do instead. Nothing is
// said when it went without nothing (a childless marker object), nor of
// the start for a tree holding a widget that starts the tree above it the
// first time it is drawn or focused (Object::StartsWhenShown).
#pragma once

namespace tge {

class Object;

void SaySkippedStart(const Object& object);

}  // namespace tge
