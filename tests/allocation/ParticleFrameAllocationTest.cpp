// Steady particle frames allocate nothing: a particle system whose particles
// die and are born every frame, a trail sweeping a circle and a Dev2 swarm,
// each drawn and queued for 100 frames once warm.
#include <cmath>

#include "tests/support/AllocationCount.h"
#include "objects/scene/effects/Dev2.h"
#include "objects/scene/effects/ParticleSystem.h"
#include "objects/scene/effects/Trail.h"
#include "services/render/RenderQueue.h"
#include "tests/objects/scene/SceneFixture.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

class ParticleFrameAllocationTest : public SceneFixture {};

TEST_F(ParticleFrameAllocationTest, HundredSteadyFramesAllocateNothing) {
  AddMaterial("Smoke");
  View().SetCameraLookAt({0, 0, 0}, {0, 0, 1});
  std::string material = "Smoke";
  auto& system = Add<ParticleSystem>(kClassParticleSystem, "Smoke");
  system.SetPosition({0, 0, 10}, false);
  Send(system, ParticleSystem::kSetMaxParticles, 1000u);
  Send(system, ParticleSystem::kSetParticlesPerSec, 6000.0f);
  Send(system, ParticleSystem::kSetLife, 0.15f);
  system.ExecuteCommand(ParticleSystem::kSetMaterial, &material);
  auto& trail = Add<Trail>(kClassTrail, "Ribbon");
  trail.ExecuteCommand(Trail::kSetTrailMaterial, &material);
  Send(trail, Trail::kSetTrailMinSampleDistance, 0.0f);
  auto& swarm = Add<Dev2>(kClassDev2, "Swarm");
  Send(swarm, Dev2::kSetDev2Type, 1u);  // Dev2Type
  // Few enough that the swarm is whole, its pool grown, once warm.
  Send(swarm, Dev2::kSetDev2MaxParticle, 20u);
  swarm.SetPosition({0, 0, 10}, false);
  swarm.ExecuteCommand(Dev2::kSetDev2Material, &material);
  swarm.Precalculate();
  system.Start();
  trail.Start();

  int frame = 0;
  const auto step = [&] {
    const float angle = 0.1f * static_cast<float>(frame++);
    trail.SetPosition({std::cos(angle), std::sin(angle), 10}, true);
    for (Object* drawn : {static_cast<Object*>(&system), static_cast<Object*>(&trail), static_cast<Object*>(&swarm)}) {
      drawn->Draw();
    }
    Queue().Reset();
  };
  // Warm: the pools are full, the trail wraps round and the queue has grown.
  for (int i = 0; i < 300; ++i) step();
  ASSERT_GT(system.GetLiveCount(), 500u);
  ASSERT_EQ(trail.GetLiveSamples().size(), static_cast<std::size_t>(trail.GetMaxSamples()));
  ASSERT_EQ(swarm.GetLiveParticles().size(), 20u);

  const long before = AllocationCount();
  ASSERT_GT(before, 0) << "the counting operator new is not in effect";
  for (int i = 0; i < 100; ++i) step();
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace tge::test
