// ParticleSystem's command tables, file record and life cycle: the pool,
// the held end of the action and the trail system.
#include "objects/scene/effects/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "core/registry/TypeRegistration.h"

namespace tge {
namespace {

using PS = ParticleSystem;
// Files of this version or later carry boxSize_ after the material; files older than it load with
// the distance fade forced on.
constexpr int kFirstVersionWithBox = 67;
// Files of this version or older load with sphere culling forced on. A file of version 67 to 80
// gets the box size read but still has the cull bit added.
constexpr int kLastVersionWithoutCullFlag = 80;
// The table block of the file: 17 words after the curves, written as 0.
constexpr int kTableReservedWords = 17;

}  // namespace

// Plain "Set" and "Get" commands (flags 0), not properties: EmitOnActionStart's
// setter and getter both carry "GetEmitOnActionStart", so a script call by
// that name sets it.
// clang-format off
constexpr CommandEntry<ParticleSystem> ParticleSystem::kCommands[] = {
    {kSetPreset, "SetPreset", C, 0, {kValueDword}, Member<&PS::NothingCommand>},
    {kGetPreset, "GetPreset", C, 0, {kValueDword}, Member<&PS::GetPresetCommand>},
    {kSetSavePreset, "SetSavePreset", C, 0, {kValueString}, Member<&PS::NothingCommand>},
    {kGetSavePreset, "GetSavePreset", C, 0, {kValueString}, Member<&PS::GetSavePresetCommand>},
    {kSetEmissionResidue, "SetEmissionResidue", C, 0, {kValueFloat}, FieldSetter<&PS::emissionResidue_>},
    {kGetEmissionResidue, "GetEmissionResidue", C, 0, {kValueFloat}, FieldGetter<&PS::emissionResidue_>},
    {kSetParticlesPerSec, "SetParticlesPerSec", C, 0, {kValueFloat}, FieldSetter<&PS::particlesPerSec_>},
    {kGetParticlesPerSec, "GetParticlesPerSec", C, 0, {kValueFloat}, FieldGetter<&PS::particlesPerSec_>},
    {kSetUseSpawntrail, "SetUseSpawntrail", C, 0, {kValueBool}, Member<&PS::SetUseSpawnTrailCommand>},
    {kGetUseSpawntrail, "GetUseSpawntrail", C, 0, {kValueBool}, FlagGetter<&PS::particleFlags_, kParticleUseSpawnTrail>},
    {kSetEmitOnActionStart, "GetEmitOnActionStart", C, 0, {kValueDword}, FieldSetter<&PS::emitOnActionStart_>},
    {kGetEmitOnActionStart, "GetEmitOnActionStart", C, 0, {kValueDword}, FieldGetter<&PS::emitOnActionStart_>},
    {kSetSpawnTrailDelayStart, "SetSpawnTrailDelayStart", C, 0, {kValueFloat}, FieldSetter<&PS::spawnTrailDelayStart_>},
    {kGetSpawnTrailDelayStart, "GetSpawnTrailDelayStart", C, 0, {kValueFloat}, FieldGetter<&PS::spawnTrailDelayStart_>},
    {kSetSpawnTrailDelayEnd, "SetSpawnTrailDelayEnd", C, 0, {kValueFloat}, FieldSetter<&PS::spawnTrailDelayEnd_>},
    {kGetSpawnTrailDelayEnd, "GetSpawnTrailDelayEnd", C, 0, {kValueFloat}, FieldGetter<&PS::spawnTrailDelayEnd_>},
    {kSetSpawnTrailInheritSpeed, "SetSpawnTrailInheritSpeed", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<0>>},
    {kGetSpawnTrailInheritSpeed, "GetSpawnTrailInheritSpeed", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<0>>},
    {kSetSpawnTrailInheritSize, "SetSpawnTrailInheritSize", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<4>>},
    {kGetSpawnTrailInheritSize, "GetSpawnTrailInheritSize", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<4>>},
    {kSetSpawnTrailInheritLife, "SetSpawnTrailInheritLife", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<8>>},
    {kGetSpawnTrailInheritLife, "GetSpawnTrailInheritLife", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<8>>},
    {kSetSpawnTrailInheritSpin, "SetSpawnTrailInheritSpin", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<12>>},
    {kGetSpawnTrailInheritSpin, "GetSpawnTrailInheritSpin", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<12>>},
    {kSetSpawnTrailInheritColor, "SetSpawnTrailInheritColor", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<16>>},
    {kGetSpawnTrailInheritColor, "GetSpawnTrailInheritColor", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<16>>},
    {kSetSpawnTrailInheritMap, "SetSpawnTrailInheritMap", C, 0, {kValueDword}, Member<&PS::SetInheritCommand<20>>},
    {kGetSpawnTrailInheritMap, "GetSpawnTrailInheritMap", C, 0, {kValueDword}, Member<&PS::GetInheritCommand<20>>},
    {kSetUseParticleTBL, "SetUseParticleTBL", C, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleUseTable>},
    {kGetUseParticleTBL, "GetUseParticleTBL", C, 0, {kValueBool}, FlagGetter<&PS::particleFlags_, kParticleUseTable>},
    {kSetParticleTBLCommand, "SetParticleTBLCommand", C, 0, {kValueDword}, Member<&PS::SetTableCommand>},
    {kGetParticleTBLCommand, "GetParticleTBLCommand", C, 0, {kValueDword}, Member<&PS::NothingCommand>},
    {kSetParticleTBLReg1, "SetParticleTBLReg1", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<0>>},
    {kGetParticleTBLReg1, "GetParticleTBLReg1", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<0>>},
    {kSetParticleTBLReg2, "SetParticleTBLReg2", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<1>>},
    {kGetParticleTBLReg2, "GetParticleTBLReg2", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<1>>},
    {kSetParticleTBLReg3, "SetParticleTBLReg3", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<2>>},
    {kGetParticleTBLReg3, "GetParticleTBLReg3", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<2>>},
    {kSetParticleTBLReg4, "SetParticleTBLReg4", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<3>>},
    {kGetParticleTBLReg4, "GetParticleTBLReg4", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<3>>},
    {kSetParticleTBLReg5, "SetParticleTBLReg5", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<4>>},
    {kGetParticleTBLReg5, "GetParticleTBLReg5", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<4>>},
    {kSetParticleTBLReg6, "SetParticleTBLReg6", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<5>>},
    {kGetParticleTBLReg6, "GetParticleTBLReg6", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<5>>},
    {kSetParticleTBLReg7, "SetParticleTBLReg7", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<6>>},
    {kGetParticleTBLReg7, "GetParticleTBLReg7", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<6>>},
    {kSetParticleTBLReg8, "SetParticleTBLReg8", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<7>>},
    {kGetParticleTBLReg8, "GetParticleTBLReg8", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<7>>},
    {kSetParticleTBLReg9, "SetParticleTBLReg9", C, 0, {kValueFloat}, Member<&PS::SetRegisterCommand<8>>},
    {kGetParticleTBLReg9, "GetParticleTBLReg9", C, 0, {kValueFloat}, Member<&PS::GetRegisterCommand<8>>},
    {kSetParticleTBLSpeedOffest, "SetParticleTBLSpeedOffest", C, 0, {kValueFloat}, Member<&PS::SetClampedCommand<&PS::tableSpeedOffset_, 900>>},
    {kGetParticleTBLSpeedOffest, "GetParticleTBLSpeedOffest", C, 0, {kValueFloat}, FieldGetter<&PS::tableSpeedOffset_>},
    {kSetParticleTBLSpeedMul, "SetParticleTBLSpeedMul", C, 0, {kValueFloat}, Member<&PS::SetClampedCommand<&PS::tableSpeedMul_, 99>>},
    {kGetParticleTBLSpeedMul, "GetParticleTBLSpeedMul", C, 0, {kValueFloat}, FieldGetter<&PS::tableSpeedMul_>},
    {kSetParticleTBLSizeOffest, "SetParticleTBLSizeOffest", C, 0, {kValueFloat}, Member<&PS::SetClampedCommand<&PS::tableSizeOffset_, 900>>},
    {kGetParticleTBLSizeOffest, "GetParticleTBLSizeOffest", C, 0, {kValueFloat}, FieldGetter<&PS::tableSizeOffset_>},
    {kSetParticleTBLSizeMul, "SetParticleTBLSizeMul", C, 0, {kValueFloat}, Member<&PS::SetClampedCommand<&PS::tableSizeMul_, 99>>},
    {kGetParticleTBLSizeMul, "GetParticleTBLSizeMul", C, 0, {kValueFloat}, FieldGetter<&PS::tableSizeMul_>},
    {kSetGravityStart, "SetGravityStart", C, 0, {kValueFloat}, FieldSetter<&PS::gravityStart_>},
    {kGetGravityStart, "GetGravityStart", C, 0, {kValueFloat}, FieldGetter<&PS::gravityStart_>},
    {kSetGravityVar, "SetGravityVar", C, 0, {kValueFloat}, FieldSetter<&PS::gravityVar_>},
    {kGetGravityVar, "GetGravityVar", C, 0, {kValueFloat}, FieldGetter<&PS::gravityVar_>},
    {kSetGravityEnd, "SetGravityEnd", C, 0, {kValueFloat}, FieldSetter<&PS::gravityEnd_>},
    {kGetGravityEnd, "GetGravityEnd", C, 0, {kValueFloat}, FieldGetter<&PS::gravityEnd_>},
    {kSetSizeStart, "SetSizeStart", C, 0, {kValueFloat}, FieldSetter<&PS::sizeStart_>},
    {kGetSizeStart, "GetSizeStart", C, 0, {kValueFloat}, FieldGetter<&PS::sizeStart_>},
    {kSetSizeVar, "SetSizeVar", C, 0, {kValueFloat}, FieldSetter<&PS::sizeVar_>},
    {kGetSizeVar, "GetSizeVar", C, 0, {kValueFloat}, FieldGetter<&PS::sizeVar_>},
    {kSetSizeEnd, "SetSizeEnd", C, 0, {kValueFloat}, FieldSetter<&PS::sizeEnd_>},
    {kGetSizeEnd, "GetSizeEnd", C, 0, {kValueFloat}, FieldGetter<&PS::sizeEnd_>},
    {kSetAlphaStart, "SetAlphaStart", C, 0, {kValueFloat}, FieldSetter<&PS::alphaStart_>},
    {kGetAlphaStart, "GetAlphaStart", C, 0, {kValueFloat}, FieldGetter<&PS::alphaStart_>},
    {kSetAlphaVar, "SetAlphaVar", C, 0, {kValueFloat}, FieldSetter<&PS::alphaVar_>},
    {kGetAlphaVar, "GetAlphaVar", C, 0, {kValueFloat}, FieldGetter<&PS::alphaVar_>},
    {kSetAlphaEnd, "SetAlphaEnd", C, 0, {kValueFloat}, FieldSetter<&PS::alphaEnd_>},
    {kGetAlphaEnd, "GetAlphaEnd", C, 0, {kValueFloat}, FieldGetter<&PS::alphaEnd_>},
    {kSetMaxParticles, "SetMaxParticles", C, 0, {kValueDword}, Member<&PS::SetMaxParticlesCommand>},
    {kGetMaxParticles, "GetMaxParticles", C, 0, {kValueDword}, FieldGetter<&PS::maxParticles_>},
    {kSetMapStyle, "SetMapStyle", C, 0, {kValueDword}, FieldSetter<&PS::mapStyle_>},
    {kGetMapStyle, "GetMapStyle", C, 0, {kValueDword}, FieldGetter<&PS::mapStyle_>},
    {kSetMapOffset, "SetMapOffset", C, 0, {kValueDword}, FieldSetter<&PS::mapOffset_>},
    {kGetMapOffset, "GetMapOffset", C, 0, {kValueDword}, FieldGetter<&PS::mapOffset_>},
    {kSetMapCount, "SetMapCount", C, 0, {kValueDword}, FieldSetter<&PS::mapCount_>},
    {kGetMapCount, "GetMapCount", C, 0, {kValueDword}, FieldGetter<&PS::mapCount_>},
    {kSetSpeedMulStart, "SetSpeedMulStart", C, 0, {kValueFloat}, FieldSetter<&PS::speedMulStart_>},
    {kGetSpeedMulStart, "GetSpeedMulStart", C, 0, {kValueFloat}, FieldGetter<&PS::speedMulStart_>},
    {kSetSpeedMulVar, "SetSpeedMulVar", C, 0, {kValueFloat}, FieldSetter<&PS::speedMulVar_>},
    {kGetSpeedMulVar, "GetSpeedMulVar", C, 0, {kValueFloat}, FieldGetter<&PS::speedMulVar_>},
    {kSetSpeedMulEnd, "SetSpeedMulEnd", C, 0, {kValueFloat}, FieldSetter<&PS::speedMulEnd_>},
    {kGetSpeedMulEnd, "GetSpeedMulEnd", C, 0, {kValueFloat}, FieldGetter<&PS::speedMulEnd_>},
    {kSetPositionVar, "SetPositionVar", C, 0, {kValueFloat}, FieldSetter<&PS::positionVar_>},
    {kGetPositionVar, "GetPositionVar", C, 0, {kValueFloat}, FieldGetter<&PS::positionVar_>},
    {kSetDirectionVar, "SetDirectionVar", C, 0, {kValueFloat}, FieldSetter<&PS::directionVar_>},
    {kGetDirectionVar, "GetDirectionVar", C, 0, {kValueFloat}, FieldGetter<&PS::directionVar_>},
    {kSetRotStart, "SetRotStart", C, 0, {kValueFloat}, FieldSetter<&PS::rotStart_>},
    {kGetRotStart, "GetRotStart", C, 0, {kValueFloat}, FieldGetter<&PS::rotStart_>},
    {kSetRotVar, "SetRotVar", C, 0, {kValueFloat}, FieldSetter<&PS::rotVar_>},
    {kGetRotVar, "GetRotVar", C, 0, {kValueFloat}, FieldGetter<&PS::rotVar_>},
    {kSetSpinStart, "SetSpinStart", C, 0, {kValueFloat}, FieldSetter<&PS::spinStart_>},
    {kGetSpinStart, "GetSpinStart", C, 0, {kValueFloat}, FieldGetter<&PS::spinStart_>},
    {kSetSpinVar, "SetSpinVar", C, 0, {kValueFloat}, FieldSetter<&PS::spinVar_>},
    {kGetSpinVar, "GetSpinVar", C, 0, {kValueFloat}, FieldGetter<&PS::spinVar_>},
    {kSetSpinEnd, "SetSpinEnd", C, 0, {kValueFloat}, FieldSetter<&PS::spinEnd_>},
    {kGetSpinEnd, "GetSpinEnd", C, 0, {kValueFloat}, FieldGetter<&PS::spinEnd_>},
    {kSetColorStart, "SetColorStart", C, 0, {kValueColor}, FieldSetter<&PS::colorStart_>},
    {kGetColorStart, "GetColorStart", C, 0, {kValueColor}, FieldGetter<&PS::colorStart_>},
    {kSetColorADDVar, "SetColorADDVar", C, 0, {kValueColor}, FieldSetter<&PS::colorAddVar_>},
    {kGetColorADDVar, "GetColorADDVar", C, 0, {kValueColor}, FieldGetter<&PS::colorAddVar_>},
    {kSetColorVar, "SetColorVar", C, 0, {kValueColor}, Member<&PS::SetColorVarCommand>},
    {kGetColorVar, "GetColorVar", C, 0, {kValueColor}, Member<&PS::GetColorVarCommand>},
    {kSetColorEnd, "SetColorEnd", C, 0, {kValueColor}, FieldSetter<&PS::colorEnd_>},
    {kGetColorEnd, "GetColorEnd", C, 0, {kValueColor}, FieldGetter<&PS::colorEnd_>},
    {kSetSpeed, "SetSpeed", C, 0, {kValueFloat}, FieldSetter<&PS::speed_>},
    {kGetSpeed, "GetSpeed", C, 0, {kValueFloat}, FieldGetter<&PS::speed_>},
    {kSetSpeedVar, "SetSpeedVar", C, 0, {kValueFloat}, FieldSetter<&PS::speedVar_>},
    {kGetSpeedVar, "GetSpeedVar", C, 0, {kValueFloat}, FieldGetter<&PS::speedVar_>},
    {kSetLife, "SetLife", C, 0, {kValueFloat}, FieldSetter<&PS::life_>},
    {kGetLife, "GetLife", C, 0, {kValueFloat}, FieldGetter<&PS::life_>},
    {kSetLifeVar, "SetLifeVar", C, 0, {kValueFloat}, FieldSetter<&PS::lifeVar_>},
    {kGetLifeVar, "GetLifeVar", C, 0, {kValueFloat}, FieldGetter<&PS::lifeVar_>},
    {kSetTheta, "SetTheta", C, 0, {kValueFloat}, FieldSetter<&PS::theta_>},
    {kGetTheta, "GetTheta", C, 0, {kValueFloat}, FieldGetter<&PS::theta_>},
    {kAnimatedTexture, "AnimatedTexture", C, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleAnimatedTexture>},
    {kNodeAnimated, "NodeAnimated", C, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleNodeAnimated>},
    {kSetMaterial, "SetMaterial", C, 0, {kValueString}, Member<&PS::SetMaterialCommand>},
    {kGetMaterial, "GetMaterial", C, 0, {kValueString}, Member<&PS::GetMaterialCommand>},
};

// The by-name table. RegisterParticleSystemCommands registers it, and ExecuteCommand answers from
// it.
std::span<const CommandEntry<ParticleSystem>> ParticleSystem::Commands() { return kCommands; }

// Nine float arguments each: more than a table entry lists, so they are
// registered on their own.
constexpr CommandEntry<ParticleSystem> ParticleSystem::kCurveCommands[] = {
    {kSetParticleTBLSpeed, "SetParticleTBLSpeed", C, 0, {kValueFloat}, Member<&PS::SetCurveCommand<&PS::speedTable_>>},
    {kGetParticleTBLSpeed, "GetParticleTBLSpeed", C, 0, {kValueFloat}, Member<&PS::GetCurveCommand<&PS::speedTable_>>},
    {kSetParticleTBLSize, "SetParticleTBLSize", C, 0, {kValueFloat}, Member<&PS::SetCurveCommand<&PS::sizeTable_>>},
    {kGetParticleTBLSize, "GetParticleTBLSize", C, 0, {kValueFloat}, Member<&PS::GetCurveCommand<&PS::sizeTable_>>},
    {kSetParticleTBLFade, "SetParticleTBLFade", C, 0, {kValueFloat}, Member<&PS::SetCurveCommand<&PS::fadeTable_>>},
    {kGetParticleTBLFade, "GetParticleTBLFade", C, 0, {kValueFloat}, Member<&PS::GetCurveCommand<&PS::fadeTable_>>},
};

// These entries are registered one by one, each with nine float argument types. ExecuteCommand
// answers them through the same handlers as the main table.
std::span<const CommandEntry<ParticleSystem>> ParticleSystem::CurveCommands() { return kCurveCommands; }

// Answered but never registered: reachable by number only.
constexpr CommandEntry<ParticleSystem> ParticleSystem::kHiddenCommands[] = {
    {kGetAnimatedTexture, "", C, 0, {kValueBool}, FlagGetter<&PS::particleFlags_, kParticleAnimatedTexture>},
    {kGetNodeAnimated, "", C, 0, {kValueBool}, FlagGetter<&PS::particleFlags_, kParticleNodeAnimated>},
    {kSetLocalSpace, "", P, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleLocalSpace>, FlagGetter<&PS::particleFlags_, kParticleLocalSpace>},
    {kSetDistanceFade, "", P, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleDistanceFade>, FlagGetter<&PS::particleFlags_, kParticleDistanceFade>},
    {kSetSphereCull, "", P, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleSphereCull>, FlagGetter<&PS::particleFlags_, kParticleSphereCull>},
    {kSetBoxEmission, "", P, 0, {kValueBool}, LowBitFlagSetter<&PS::particleFlags_, kParticleBoxEmission>, FlagGetter<&PS::particleFlags_, kParticleBoxEmission>},
    {kSetBoxSize, "", P, 0, {kValueVector3}, FieldSetter<&PS::boxSize_>, FieldGetter<&PS::boxSize_>},
};

// ExecuteCommand searches this table together with the other two. Registration never sees it, so
// its empty names are never looked up.
std::span<const CommandEntry<ParticleSystem>> ParticleSystem::HiddenCommands() { return kHiddenCommands; }
// clang-format on

ParticleSystem::ParticleSystem() : Object(kClassParticleSystem) {
  // The default speed curve has knots at 0.98 to the power k: 1, 0.98, 0.9604 and so on, down to
  // about 0.868 at knot 7.
  for (std::size_t k = 0; k < 8; ++k) speedTable_[k] = std::pow(0.98f, static_cast<float>(k));
  // Knot 8 repeats knot 7, so the last segment is flat. ReadParticleCurve never reads past just
  // below knot 8 anyway.
  speedTable_[8] = speedTable_[7];
}

ParticleSystem::~ParticleSystem() = default;

// The copy starts without pool, buffer, particles or pending posts: its
// Runtime starts fresh, and it acquires its own material and finds its own
// trail system.
ParticleSystem::ParticleSystem(const ParticleSystem&) = default;

// Commands from the three tables are answered and returned here, so Object never sees them. Every
// other id runs its case below and is then passed to Object, except a held stop or kill post,
// which returns 1 without being passed on.
int ParticleSystem::ExecuteCommand(std::uint32_t id, void* args) {
  // The handler lookup is built once from the class id and the three tables, in that order.
  static constexpr CommandHandlers<ParticleSystem> handlers(kClassParticleSystem,
                                                        {kCommands, kCurveCommands, kHiddenCommands});
  // A value here means the id belonged to one of the tables, and that handler's result is final.
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  switch (id) {
    case kCommandCollectResources:
      // A null set is ignored, but the command still reaches Object.
      if (args == nullptr) break;
      // The material's resource goes into the caller's set before Object collects its own.
      material_.Collect(*static_cast<ResourceSet*>(args));
      break;
    case kCommandActionStartStep:
      // StartEmitting places the emitter and sends out the burst.
      StartEmitting();
      break;
    case kCommandActionStopPost:
      // While particles live, the post stops here: HoldActionPost marks it pending, and EndDrawing
      // sends it again once the pool is empty.
      if (HoldActionPost(kParticleStopPending)) return 1;
      break;
    case kCommandActionKillPost:
      // This is the same as the stop post, but with its own pending bit. EndDrawing gives the kill
      // bit precedence when both are set.
      if (HoldActionPost(kParticleKillPending)) return 1;
      break;
    case kCommandChildDeleted:
      // If the deleted child is the held trail system, the reference is dropped so the deleted
      // object is never followed. Any other deleted child leaves it alone.
      if (args != nullptr && CommandArgs(args).GetPointer<Object>() == run_.trailSystem.Get()) run_.trailSystem.Reset();
      break;
    case kEventOnStopDraw:
      // Update sends this event when a frame passes without an update, and it ends any held post.
      EndDrawing();
      break;
    default:
      break;
  }
  return Object::ExecuteCommand(id, args);
}

// As many as the pool has room for: the rest could find no record.
void ParticleSystem::StartEmitting() {
  // The local matrix is invalidated before reading the position, so the emitter's place reflects
  // the latest transform.
  InvalidateLocalMatrix();
  // Both the previous and current positions are set to the same point, so the first update sees no
  // movement from a stale place.
  run_.previousPosition = run_.currentPosition = EmitterPosition();
  const Vector3 direction = EmitterDirection();
  // The burst is capped by the room left in the pool. For example, with maxParticles_ 100, 90
  // alive and emitOnActionStart_ 25, the count is min(25, 100 - 90) = 10. The inner min keeps the
  // subtraction from wrapping when liveCount is above the maximum.
  const std::uint32_t count = std::min(emitOnActionStart_, maxParticles_ - std::min(run_.pool.liveCount, maxParticles_));
  // Each particle is spawned with this system as its source, the same point for now and before,
  // and no parent record.
  for (std::uint32_t i = 0; i < count; ++i) Spawn(*this, run_.currentPosition, run_.currentPosition, direction, nullptr);
}

bool ParticleSystem::HoldActionPost(std::uint32_t pendingBit) {
  // With no particle alive there is nothing to wait for, so the caller passes the post on at once.
  if (run_.pool.liveCount == 0) return false;
  ResetAction();
  // The pending bit lives in the running flags, not the saved settings.
  run_.flags |= pendingBit;
  // Counting this as an update means the first Update tick does not end the post at once. A whole
  // frame must pass without an update.
  run_.updatedSinceTick = true;
  // Update stays on while a post is pending, and switches itself off once neither bit is set.
  EnableUpdate();
  return true;
}

// While a post is held back, a whole frame without an update ends it.
void ParticleSystem::Update() {
  // With no pending post there is nothing to watch, so updates stop until HoldActionPost enables
  // them again.
  if ((run_.flags & (kParticleStopPending | kParticleKillPending)) == 0) {
    DisableUpdate();
    return;
  }
  if (!run_.updatedSinceTick) {
    // The event goes through ExecuteCommand, so EndDrawing runs and Object also receives the
    // event.
    ExecuteCommand(kEventOnStopDraw, nullptr);
    return;
  }
  // The flag is cleared each tick. The next particle update sets it again, keeping the post held
  // for one more frame.
  run_.updatedSinceTick = false;
}

void ParticleSystem::EndDrawing() {
  // The live count is zeroed before the post is sent again, so HoldActionPost sees an empty pool
  // and lets it through instead of holding it a second time.
  run_.pool.liveCount = 0;
  if ((run_.flags & kParticleKillPending) != 0) {
    // The pending bit is cleared before the post is sent again, so Update finds nothing pending
    // and switches itself off.
    run_.flags &= ~kParticleKillPending;
    // Storage is freed before the post because the post may run script that acts on this system.
    FreeStorage();
    // Sending through ExecuteCommand passes the kill post on to Object now that no particle lives.
    ExecuteCommand(kCommandActionKillPost, nullptr);
  } else if ((run_.flags & kParticleStopPending) != 0) {
    run_.flags &= ~kParticleStopPending;
    FreeStorage();
    // The stop post is sent again, this time passed on to Object.
    ExecuteCommand(kCommandActionStopPost, nullptr);
  } else {
    // With nothing pending, the event only drops the pool.
    FreeStorage();
  }
}

// Assigning an empty Pool releases the records, blocks, extras and free bits. It also resets
// firstFree, liveCount, stepParts and strangers together.
void ParticleSystem::FreeStorage() { run_.pool = {}; }

std::uint32_t ParticleSystem::ClampPoolSize(std::uint32_t count) const {
  return ClampParticlePool(count, *this);
}

void ParticleSystem::SetPoolSize(std::uint32_t count) {
  // The stored maximum is always the clamped value.
  maxParticles_ = ClampPoolSize(count);
  // Every particle and every record is dropped. The next spawn grows the pool from nothing up to
  // the new maximum.
  FreeStorage();
}

// Twice the records, a word of free bits at least, and never past the
// pool's size: the new records are free, and lie above every taken one, so
// the lowest free record is the one a whole pool would give.
bool ParticleSystem::GrowPool() {
  Pool& pool = run_.pool;
  const std::size_t have = pool.records.size();
  // Once the records reach maxParticles_ there is no room to grow, and TakeFreeRecord reports no
  // free record.
  if (have >= maxParticles_) return false;
  // For example, with maxParticles_ 100: zero records grow to min(max(0, 64), 100) = 64, then 64
  // grow to min(128, 100) = 100, and then growth stops.
  const std::size_t size = std::min<std::size_t>(std::max(have * 2, kRecordsPerWord), maxParticles_);
  pool.records.resize(size);
  // Blocks are resized to the records divided by kParticleLanes, rounded up, so a partial last
  // block still has its frame state.
  pool.blocks.resize((size + kParticleLanes - 1) / kParticleLanes);
  pool.extras.resize(size);
  // New words start at zero (taken), and the loop below sets only the bits of the new records.
  // Bits past the pool's size stay clear, so they are never handed out.
  pool.freeRecords.resize((size + kRecordsPerWord - 1) / kRecordsPerWord, 0);
  for (std::size_t index = have; index < size; ++index) {
    // The new records start at the old size, and TakeFreeRecord has already moved firstFree there
    // before growing.
    pool.freeRecords[index / kRecordsPerWord] |= std::uint64_t{1} << (index % kRecordsPerWord);
  }
  return true;
}

void ParticleSystem::FreeRecord(std::size_t index) {
  // The record's free bit is set again. The live count is not touched here.
  run_.pool.freeRecords[index / kRecordsPerWord] |= std::uint64_t{1} << (index % kRecordsPerWord);
  // firstFree is lowered when needed, keeping the rule that every record below firstFree is taken.
  run_.pool.firstFree = std::min(run_.pool.firstFree, index);
}

std::size_t ParticleSystem::TakenRecordCount() const {
  std::size_t free = 0;
  // Free records are counted by the set bits across all words.
  for (const std::uint64_t bits : run_.pool.freeRecords) free += static_cast<std::size_t>(std::popcount(bits));
  // The min keeps the subtraction from wrapping below zero.
  return run_.pool.records.size() - std::min(free, run_.pool.records.size());
}

std::size_t ParticleSystem::TakeFreeRecord() {
  do {
    // The search starts at firstFree's word. Bits below firstFree are all clear by the pool's
    // rule, so the first set bit found is the lowest free record overall.
    for (std::size_t word = run_.pool.firstFree / kRecordsPerWord; word < run_.pool.freeRecords.size(); ++word) {
      std::uint64_t& bits = run_.pool.freeRecords[word];
      if (bits == 0) continue;
      // For example, if word 0 is 0b1000 with firstFree 0, countr_zero gives 3, so record 3 is
      // taken.
      const std::size_t index = word * kRecordsPerWord + static_cast<std::size_t>(std::countr_zero(bits));
      // This clears the lowest set bit, marking the found record as taken.
      bits &= bits - 1;
      // Every record up to the found one is now taken, so firstFree can move just past it.
      run_.pool.firstFree = index + 1;
      return index;
    }
    // No free bit was found, so every record is taken. firstFree moves to the end, where
    // GrowPool's new free records begin, and the search runs again.
    run_.pool.firstFree = run_.pool.records.size();
  } while (GrowPool());
  // The pool is at its maximum and full. The pool's size is returned as the "none" value, which
  // callers must test for.
  return run_.pool.records.size();
}

void ParticleSystem::FindTrailSystem() {
  // The reference is reset first, so clearing the trail flag also drops a trail system found
  // earlier.
  run_.trailSystem.Reset();
  if ((particleFlags_ & kParticleUseSpawnTrail) == 0) return;
  // The trail system is the first child of the particle system class that FindChildByClass
  // returns.
  run_.trailSystem.Set(static_cast<ParticleSystem*>(FindChildByClass(kClassParticleSystem)));
}

Vector3 ParticleSystem::EmitterPosition() {
  // In local space the emitter uses its own position; otherwise it uses its world position.
  return (particleFlags_ & kParticleLocalSpace) != 0 ? GetPosition() : GetPositionWS();
}

Vector3 ParticleSystem::EmitterDirection() {
  const Matrix4& m = (particleFlags_ & kParticleLocalSpace) != 0 ? GetCachedWorldMatrix() : GetWorldMatrix();
  // The direction is elements 8 to 10 of the matrix: the cached world matrix in local space,
  // otherwise the world matrix.
  return {m.m[8], m.m[9], m.m[10]};
}

template <int Shift>
int ParticleSystem::SetInheritCommand(CommandArgs args) {
  // inheritModes_ holds six 4-bit fields: speed at shift 0, size at 4, life at 8, spin at 12,
  // colour at 16 and map at 20. For example, setting size to 3 in an empty word gives 0x30. A
  // value of 17 is masked to 1, and the other fields are kept.
  inheritModes_ = (inheritModes_ & ~(15u << Shift)) | ((args.Get<std::uint32_t>() & 15u) << Shift);
  return 1;
}

template <int Shift>
int ParticleSystem::GetInheritCommand(CommandArgs args) {
  // The field is shifted down and masked to its four bits.
  args.Set<std::uint32_t>((inheritModes_ >> Shift) & 15u);
  return 1;
}

template <ParticleCurve ParticleSystem::*Table>
int ParticleSystem::SetCurveCommand(CommandArgs args) {
  // The argument block holds nine floats, four bytes apart, at offsets 0 to 32. They are read into
  // the knots in order.
  for (std::size_t k = 0; k < 9; ++k) (this->*Table)[k] = args.Get<float>(k * 4);
  return 1;
}

template <ParticleCurve ParticleSystem::*Table>
int ParticleSystem::GetCurveCommand(CommandArgs args) {
  // The nine knots are written back at the same offsets.
  for (std::size_t k = 0; k < 9; ++k) args.Set((this->*Table)[k], k * 4);
  return 1;
}

template <int Register>
int ParticleSystem::SetRegisterCommand(CommandArgs args) {
  // Register indexes 0 to 8 serve the Reg1 to Reg9 commands. SetTableCommand copies them into a
  // curve, or a curve into them.
  registers_[Register] = args.Get<float>();
  return 1;
}

template <int Register>
int ParticleSystem::GetRegisterCommand(CommandArgs args) {
  args.Set(registers_[Register]);
  return 1;
}

// Max100 is the upper bound in hundredths.
template <float ParticleSystem::*Field, int Max100>
int ParticleSystem::SetClampedCommand(CommandArgs args) {
  // For example, Max100 900 allows 0 to 9.0 and Max100 99 allows 0 to 0.99. A value of 12 under
  // the 900 bound is stored as 9.
  this->*Field = std::clamp(args.Get<float>(), 0.0f, static_cast<float>(Max100) / 100.0f);
  return 1;
}

// This is the handler for SetPreset, SetSavePreset and GetParticleTBLCommand. It accepts the call
// and changes nothing.
int ParticleSystem::NothingCommand(CommandArgs) { return 1; }

int ParticleSystem::GetPresetCommand(CommandArgs args) {
  // The preset always reads back as 0.
  args.Set<std::uint32_t>(0);
  return 1;
}

int ParticleSystem::GetSavePresetCommand(CommandArgs args) {
  // The saved preset always reads back as an empty string.
  args.AsString().clear();
  return 1;
}

int ParticleSystem::SetUseSpawnTrailCommand(CommandArgs args) {
  // The flag is written first so that FindTrailSystem sees the new setting.
  LowBitFlagSetter<&ParticleSystem::particleFlags_, kParticleUseSpawnTrail>(*this, args);
  // The trail system is looked up now. Turning the flag on takes effect without waiting for
  // Precalculate, and turning it off drops the reference.
  FindTrailSystem();
  return 1;
}

// Bit 1 enables; bits 3-4 pick the table, bit 0 the direction.
int ParticleSystem::SetTableCommand(CommandArgs args) {
  const std::uint32_t command = args.Get<std::uint32_t>();
  // Without the enable bit the command does nothing but still returns 1.
  if ((command & 2) == 0) return 1;
  ParticleCurve* table = nullptr;
  // 0 picks the size table, 8 the speed table and 0x10 the fade table. 0x18 matches no table, so
  // the command does nothing.
  switch (command & 0x18) {
    case 0: table = &sizeTable_; break;
    case 0x10: table = &fadeTable_; break;
    case 8: table = &speedTable_; break;
    default: return 1;
  }
  // For example, 0x0B (enable, speed, bit 0 set) copies the registers into the speed curve. 0x12
  // (enable, fade, bit 0 clear) copies the fade curve into the registers. Both sides hold nine
  // floats, so the copy is exact.
  if ((command & 1) != 0) {
    std::copy(registers_.begin(), registers_.end(), table->begin());
  } else {
    std::copy(table->begin(), table->end(), registers_.begin());
  }
  return 1;
}

// Dropping the particles ends a held post: none is left to wait for.
int ParticleSystem::SetMaxParticlesCommand(CommandArgs args) {
  SetPoolSize(args.Get<std::uint32_t>());
  // Since SetPoolSize dropped every particle, a held stop or kill post is sent now instead of
  // waiting on a frame.
  if ((run_.flags & (kParticleStopPending | kParticleKillPending)) != 0) EndDrawing();
  return 1;
}

int ParticleSystem::SetColorVarCommand(CommandArgs args) {
  colorVar_ = args.Get<Color>().r;
  return 1;
}

int ParticleSystem::GetColorVarCommand(CommandArgs args) {
  args.Set(colorVar_);
  return 1;
}

int ParticleSystem::SetMaterialCommand(CommandArgs args) {
  // The material is found by this name. CollectResources passes it on through material_.Collect.
  material_.SetName(args.AsString());
  return 1;
}

int ParticleSystem::GetMaterialCommand(CommandArgs args) {
  // The getter writes into the caller's string.
  args.AsString() = material_.GetName();
  return 1;
}

void ParticleSystem::Precalculate() {
  // The trail system is looked up again, since children may have changed since the last lookup.
  FindTrailSystem();
  // The node walk starts only for node-animated systems.
  if ((particleFlags_ & kParticleNodeAnimated) != 0) StartNodeWalk();
  // Both positions are set to the same point, so the first update sees no movement.
  run_.previousPosition = run_.currentPosition = EmitterPosition();
  // The bounds start as a 20-unit sphere around the world position.
  run_.boundsCentre = GetPositionWS();
  run_.boundsRadius = 20.0f;
  // Object's precalculation runs last, after this system's own state is in place.
  Object::Precalculate();
}

// The running bits are never saved: a loaded system has no particles to wait
// for and no node walk under way.
bool ParticleSystem::Serialize(SerializeStream& stream) {
  // A failure in Object's part ends the read or write with nothing more touched.
  if (!Object::Serialize(stream)) return false;
  const int version = stream.GetVersion();
  // Version 0 records hold only Object's data.
  if (version < 1) return !stream.Failed();
  std::uint32_t flags = particleFlags_;
  // The flags come first because they decide below whether the tables and the trail block are
  // present.
  stream.Serialize(flags);
  // The running bits are masked off on load.
  if (!stream.IsWriting()) particleFlags_ = flags & ~kParticleRunningFlags;
  stream.Serialize(emitOnActionStart_);
  // These ten floats follow in this fixed order, on both read and write.
  for (float* value : {&particlesPerSec_, &gravityStart_, &gravityVar_, &gravityEnd_, &sizeStart_, &sizeVar_,
                       &sizeEnd_, &alphaStart_, &alphaVar_, &alphaEnd_}) {
    stream.Serialize(*value);
  }
  if (version > 2) {
    std::uint32_t poolSize = maxParticles_;
    stream.Serialize(poolSize);
    // The pool size is set only when it differs, because SetPoolSize drops every particle and the
    // pool's storage.
    if (!stream.IsWriting() && poolSize != maxParticles_) SetPoolSize(poolSize);
    // The three map values follow the pool size.
    for (std::uint32_t* value : {&mapStyle_, &mapOffset_, &mapCount_}) stream.Serialize(*value);
    for (float* value : {&speedMulStart_, &speedMulVar_, &speedMulEnd_, &positionVar_, &directionVar_, &rotStart_,
                         &rotVar_, &spinStart_, &spinVar_, &spinEnd_}) {
      stream.Serialize(*value);
    }
  }
  // The tables are present only when the loaded (or saved) flags use them and the version is 3 or
  // later. Toggling the flag changes the record's layout.
  if ((particleFlags_ & kParticleUseTable) != 0 && version > 2) SerializeTables(stream);
  // The trail block is present only when the flag is set and the version is 4 or later.
  if ((particleFlags_ & kParticleUseSpawnTrail) != 0 && version > 3) {
    stream.Serialize(spawnTrailDelayStart_);
    stream.Serialize(spawnTrailDelayEnd_);
    stream.Serialize(inheritModes_);
  }
  for (Color* colour : {&colorStart_, &colorAddVar_, &colorEnd_}) stream.Serialize(*colour);
  for (float* value : {&speed_, &speedVar_, &life_, &lifeVar_, &theta_}) stream.Serialize(*value);
  // The reserved word is written back as whatever was read.
  stream.Serialize(reserved_);
  material_.Serialize(stream);
  // The box size is read from and written to files of version 67 and later.
  if (version >= kFirstVersionWithBox) stream.Serialize(boxSize_);
  if (!stream.IsWriting()) {
    if (version < kFirstVersionWithBox) particleFlags_ |= kParticleDistanceFade;
    // Bits forced on here are added to the flags read from the file, never cleared.
    if (version <= kLastVersionWithoutCullFlag) particleFlags_ |= kParticleSphereCull;
  }
  return !stream.Failed();
}

void ParticleSystem::SerializeTables(SerializeStream& stream) {
  // The three curves are written in the order size, fade, speed.
  for (ParticleCurve* table : {&sizeTable_, &fadeTable_, &speedTable_}) stream.Serialize(*table);
  // The four table scalars follow, in the order speed offset, speed multiplier, size offset, size
  // multiplier.
  for (float* value : {&tableSpeedOffset_, &tableSpeedMul_, &tableSizeOffset_, &tableSizeMul_}) {
    stream.Serialize(*value);
  }
  std::uint32_t unused[kTableReservedWords] = {};
  // The reserved block is written as zeros. On load it is read into this local array and
  // discarded.
  stream.Serialize(unused);
}

void RegisterParticleSystemCommands() {
  // The main table is registered by name along with the type's describer.
  RegisterTableType<ParticleSystem>(kClassParticleSystem, ParticleSystem::Commands(), &DescribeParticleSystem);
  // Nine float argument types describe each curve command's argument block.
  const std::int32_t nineFloats[9] = {kValueFloat, kValueFloat, kValueFloat, kValueFloat, kValueFloat,
                                      kValueFloat, kValueFloat, kValueFloat, kValueFloat};
  for (const auto& entry : ParticleSystem::CurveCommands()) {
    // Each curve command is registered under the particle system class with its own id, name and
    // flags.
    BuildCommandRegistry().RegisterCommand(entry.id, entry.name, kClassParticleSystem, entry.flags, nineFloats);
  }
}

}  // namespace tge
