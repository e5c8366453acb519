// The object services as the engine installs them: the tree services and
// object files of the core, with the physics of objects built and released
// through the physics wrapper, and every object file opened (the engine's
// Open, a File's load or reload, the first scene) ending with the input that
// waited dropped.
#pragma once
#include "core/trees/ObjectServices.h"

namespace tge {

class EngineObjectServices : public ObjectServices {
 public:
  // Keys pressed or held while the file loaded do not act on what it
  // brought: they count as up until pressed again.
  bool OpenObjectFile(Object& parent, const std::string& name, const std::function<void()>& makeRoom) override;
  bool CreateObjectPhysics(Object& object) override;
  void DestroyObjectPhysics(Object& object) override;
  // Through the engine's global hit-effect pools.
  void SpawnGlobalHitEffects(std::uint32_t mask, Object& parent, const Matrix4& placement, const Vector3* direction,
                             float value) override;
};

}  // namespace tge
