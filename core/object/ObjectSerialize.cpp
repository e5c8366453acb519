// The base part of every object's record in object files, save games and
// the system settings, and the completion of object copies. One routine both
// saves and loads; it reads as the record's layout:
//   class id, name, flags,
//   [InheritOrientation clear] position, scale, rotation,
//   [UseAction] the nine words of the ActionRecord,
//   [UsePhysics] physics flags, a spare word, geometry count, geometries,
//   [UseScript] script count, then flags, name and text of each script.
// The flags word decides which sections follow, so loading applies it first.
#include <cmath>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/CommandRegistry.h"
#include "core/object/ChildIndex.h"
#include "core/object/LiveCallIndex.h"
#include "core/object/Object.h"
#include "core/object/ObjectHooks.h"
#include "core/object/ObjectRecording.h"
#include "core/files/SerializeStream.h"
#include "core/math/Quaternion.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

// Bits that describe the live object rather than its saved state: they are
// never written and a load leaves them as they were.
constexpr std::uint32_t kLiveOnlyFlags = kFlagDeleting | kFlagUpdateRegistered | kFlagMatrixValid;

// Streams up to this version predate the MassByDensity flag: their masses
// are densities.
constexpr int kLastVersionWithoutMassFlag = 38;
constexpr std::int64_t kGeometryBytes = 16 * 4;
constexpr std::int64_t kMinScriptBytes = 3 * 4;

// The phase an Action record gets on loading: what its value shows.
std::int32_t PhaseOfValue(float value) { return value != 0 ? kCommandActionStartPost : kCommandActionStopPost; }

// A rotation read from a file is made unit length; one of length zero (or
// not a number) cannot be, and becomes the identity. The length is taken in
// double precision, where the square of a tiny component is not a float
// denormal without the bits to normalise by. One already unit length as far
// as floats tell is kept as it is: normalising it again would move its last
// bits, and a record saved, loaded and saved again would differ from the
// first save.
void NormalizeLoadedRotation(Quaternion& rotation) {
  constexpr double kUnitTolerance = 1e-6;
  const double x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  const double lengthSquared = x * x + y * y + z * z + w * w;
  if (!(lengthSquared > 0) || !std::isfinite(lengthSquared)) {
    rotation = Quaternion{};
    return;
  }
  if (std::abs(lengthSquared - 1) <= kUnitTolerance) return;
  const double length = std::sqrt(lengthSquared);
  rotation = {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
              static_cast<float>(w / length)};
}

// Whether count records of at least minBytes each can still be in the stream.
bool CountFits(SerializeStream& stream, std::int32_t count, std::int64_t minBytes) {
  if (count < 0) return false;
  if (stream.IsWriting()) return true;
  const std::int64_t left = stream.GetSize() - stream.Tell();
  return static_cast<std::int64_t>(count) * minBytes <= left;
}

template <class T>
void SerializeAll(SerializeStream& stream, T& first) {
  stream.Serialize(first);
}

template <class T, class... Rest>
void SerializeAll(SerializeStream& stream, T& first, Rest&... rest) {
  stream.Serialize(first);
  SerializeAll(stream, rest...);
}

void SerializeGeometry(SerializeStream& stream, GeometryRecord& geometry) {
  std::uint32_t spare = 0;
  SerializeAll(stream, geometry.info, geometry.position, geometry.rotation, geometry.dimension,
               geometry.collisionBits, geometry.categoryBits, geometry.hitEffectMask, geometry.mass, spare);
}

GeometryRecord CopyWithoutHandles(const GeometryRecord& source, Object* owner) {
  GeometryRecord copy = source;
  copy.geometry = nullptr;
  copy.transformGeometry = nullptr;
  copy.owner = owner;
  return copy;
}

}  // namespace

bool Object::Serialize(SerializeStream& stream) {
  const bool writing = stream.IsWriting();
  std::int32_t classId = classId_;
  stream.Serialize(classId);
  if (writing) {
    stream.SerializeString(name_);
  } else {
    std::string name;
    stream.SerializeString(name);
    TakeName(std::move(name));
  }
  const bool wasGlobal = HasFlag(kFlagGlobalScriptAccess);
  stream.SerializeFlags(flags_, kLiveOnlyFlags);
  if (stream.Failed() || classId != classId_) return false;

  const bool sectionsRead = SerializeTransform(stream) && SerializeAction(stream) && SerializePhysics(stream) &&
                            SerializeScripts(stream);
  if (!sectionsRead || stream.Failed()) return false;
  if (!writing) FinishLoad(wasGlobal);
  return true;
}

bool Object::SerializeTransform(SerializeStream& stream) {
  if (HasFlag(kFlagInheritOrientation)) {
    if (!stream.IsWriting()) transform_.reset();
    return true;
  }
  if (!transform_) {
    transform_ = std::make_unique<TransformRecord>();
    SetFlag(kFlagMatrixValid, false);
  }
  if (!stream.IsWriting()) SetFlag(kFlagMatrixValid, false);
  SerializeAll(stream, transform_->position, transform_->scale, transform_->rotation);
  if (!stream.IsWriting()) NormalizeLoadedRotation(transform_->rotation);
  return !stream.Failed();
}

bool Object::SerializeAction(SerializeStream& stream) {
  if (!HasFlag(kFlagUseAction)) {
    if (!stream.IsWriting()) action_.reset();
    return true;
  }
  if (!stream.IsWriting() || !action_) action_ = std::make_unique<ActionRecord>();
  if (stream.IsWriting()) {
    // A load derives the phase from the value: writing the derived phase
    // makes a saved, loaded and saved again record the same bytes.
    ActionRecord written = *action_;
    written.phase = PhaseOfValue(written.value);
    stream.Serialize(written);
    return !stream.Failed();
  }
  stream.Serialize(*action_);
  action_->phase = PhaseOfValue(action_->value);
  return !stream.Failed();
}

bool Object::SerializePhysics(SerializeStream& stream) {
  const bool writing = stream.IsWriting();
  if (!HasFlag(kFlagUsePhysics)) {
    if (!writing) SetUsePhysics(false);
    return true;
  }
  if (!writing || !physics_) {
    ReleasePhysics();
    physics_ = std::make_unique<ObjectPhysics>();
  }
  std::int32_t spare = 0;
  std::int32_t count = static_cast<std::int32_t>(physics_->geometries.size());
  SerializeAll(stream, physics_->flags, spare, count);
  if (stream.Failed() || !CountFits(stream, count, kGeometryBytes)) return false;
  if (!writing) {
    for (std::int32_t i = 0; i < count; ++i) physics_->geometries.PushLoaded(std::make_unique<GeometryRecord>());
  }
  for (auto& geometry : physics_->geometries) {
    SerializeGeometry(stream, *geometry);
    if (writing) continue;
    geometry->owner = this;
    NormalizeLoadedRotation(geometry->rotation);
    if (stream.GetVersion() <= kLastVersionWithoutMassFlag) geometry->info |= kGeometryMassByDensity;
  }
  return !stream.Failed();
}

bool Object::SerializeScripts(SerializeStream& stream) {
  const bool writing = stream.IsWriting();
  if (!HasFlag(kFlagUseScript)) {
    if (!writing) scripts_.reset();
    return true;
  }
  if (!writing || !scripts_) scripts_ = std::make_unique<ScriptRecords>();
  std::int32_t count = static_cast<std::int32_t>(scripts_->size());
  stream.Serialize(count);
  if (stream.Failed() || !CountFits(stream, count, kMinScriptBytes)) return false;
  std::vector<ObjectScript>& records = scripts_->Edit();
  if (!writing) records.resize(static_cast<std::size_t>(count));
  for (ObjectScript& script : records) {
    stream.Serialize(script.flags);
    stream.SerializeString(script.name);
    // A write only reads the text; a read replaces it, which stamps it
    // anew, with the characters every record of the same text shares.
    std::shared_ptr<std::string> text = script.text.Held();
    stream.SerializeSharedString(text);
    if (!writing) script.text.Share(std::move(text));
    if (stream.Failed()) return false;
    if (writing) continue;
    CompileStoredScript(script);
    CountLoadedScript(script);
  }
  return true;
}

// A loaded object joins the global-access list when the record asks for it
// (under the name it read, if it was listed under another), and leaves it
// when the record says so.
void Object::FinishLoad(bool wasGlobal) {
  const bool isGlobal = HasFlag(kFlagGlobalScriptAccess);
  if (ObjectHooks* hooks = GetObjectHooks(); hooks && (isGlobal || wasGlobal)) {
    if (isGlobal) hooks->AddGlobalAccessObject(*this);
    else hooks->RemoveGlobalAccessObject(*this);
  }
  if (scripts_) {
    for (ObjectScript& script : scripts_->Edit()) script.eventId = FindCommandId(this, script.name);
  }
}

Object::Object(const Object& source)
    : CommandTarget(source),
      classId_(source.classId_),
      name_(source.name_),
      world_(source.world_),
      started_(source.started_),
      flags_(source.flags_),
      runTimeOnly_(source.runTimeOnly_),
      ownBytes_(source.ownBytes_) {
  ++liveObjects_;
  if (source.transform_) transform_ = std::make_unique<TransformRecord>(*source.transform_);
  if (source.action_) action_ = std::make_unique<ActionRecord>(*source.action_);
  if (source.scripts_) scripts_ = std::make_unique<ScriptRecords>(*source.scripts_);
  if (source.physics_) {
    physics_ = std::make_unique<ObjectPhysics>();
    physics_->flags = source.physics_->flags;
    physics_->currentGeometry = source.physics_->currentGeometry;
    for (const auto& geometry : source.physics_->geometries) {
      physics_->geometries.PushLoaded(std::make_unique<GeometryRecord>(CopyWithoutHandles(*geometry, this)));
    }
  }
}

// The copy constructor already gave the copy records of its own and left it
// detached; what remains is the state a fresh copy must not inherit.
void Object::CopyFrom(const Object&) {
  SetFlag(kLiveOnlyFlags, false);
  started_ = 0;
}

}  // namespace tge
