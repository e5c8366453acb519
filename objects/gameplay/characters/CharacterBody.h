// What the characters that walk on their animations' root motion share:
// an upright capsule body that never rotates under physics and never falls
// asleep (a sleeping body takes no contact surface motion, so a character
// that stood still for a second could never move again).
#pragma once
#include <cmath>
#include <cstdint>
#include <span>

#include "core/math/Vector.h"

namespace tge {

class Object;
struct ContactParameters;
struct GeometryRecord;
class SkinMesh;
class Sound;

// The editor's set-up: physics on with a rigid body in a local space of its
// own, free to leave its Space, and geometry 0 a capsule of radius 0.6 and
// length 1.0 lying along z, its centre 1.0 up, with the Callback flag.
void SetUpCharacterBody(Object& object);
// The children every such character carries, made under object with its
// own orientation one unit up: its skinned mesh, which leaves the root
// motion to the character, and its speaker, heard from 4 to 14 units.
SkinMesh* AddCharacterSkin(Object& object, const char* name);
Sound* AddCharacterSpeaker(Object& object, const char* name);
// The physics start (161): when active, the body is built upright and
// awake with an inertia of 0.1 on each axis; then every child but skin
// meshes and those blocking it get the message too.
void StartCharacterBody(Object& object, void* args);
// The same children get id (the joint start, 162), when active.
void PassToCharacterChildren(Object& object, std::uint32_t id, void* args);

// Player 0's input as the characters read it; neutral without services.
float ActionValue(int action);
bool ActionPressed(int action);
bool ActionReleased(int action);
// The seconds of full deflection player 0's view-turning action gave in a
// frame of frameTime: its stick for the frame time, its mouse motion as a
// distance (ViewAction, services/input/InputState.h); 0 without services.
float ViewActionTime(int action, float frameTime);
// health + amount, at most maximum, at least 0.
float AddHealth(float health, float amount, float maximum);

// Contact helpers of the characters' contact handlers: whether own is the
// contact's first geometry (its transform when it has one), the normal as
// stored, the normal pointing from own's side, and moving the contact's
// point or first friction direction.
bool IsFirstGeometry(const ContactParameters& contact, const GeometryRecord& own);
Vector3 StoredNormal(const ContactParameters& contact);
Vector3 NormalFromOwnSide(const ContactParameters& contact, const GeometryRecord& own);
void SetContactPoint(ContactParameters& contact, const Vector3& point);
void SetFrictionDirection(ContactParameters& contact, const Vector3& direction);
Vector3 GetFrictionDirection(const ContactParameters& contact);

// How upright a contact's stored normal stands (its y, either way up) for
// a walking character: above kStandNormalY it is ground the character
// stands on, above kGripNormalY ground its feet grip, below that a wall or
// slope it slides along.
inline constexpr float kStandNormalY = 0.7f;
inline constexpr float kGripNormalY = 0.5f;

// The loop of a walking character's contact handler over its body's
// contacts: stand(contact) for ground it stands on, then grip(contact) for
// ground its feet grip or slide(contact) for the rest; then each contact's
// point moves to pinTo, when given.
template <class Contact, class Stand, class Grip, class Slide>
void TakeFootContacts(std::span<Contact> contacts, const Vector3* pinTo, Stand stand, Grip grip, Slide slide) {
  for (Contact& contact : contacts) {
    const float upright = std::fabs(StoredNormal(contact).y);
    if (upright > kStandNormalY) stand(contact);
    if (upright > kGripNormalY) {
      grip(contact);
    } else {
      slide(contact);
    }
    if (pinTo != nullptr) SetContactPoint(contact, *pinTo);
  }
}

}  // namespace tge
