/*
 * Adds to a given space a single Dev2 object named Motes, configured by script with the material
 * kDemoGlowMaterial names, a MaxParticle of 80 and a spawn volume of 4, 1 and 2.5.
 */
#include "demo/places/DemoDevices.h"

#include <string>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"
#include "demo/assets/DemoParticles.h"
#include "tools/SceneWriter.h"

namespace tge {

void AddDeviceEffects(Object& space) {
  AddPlaced(space, kClassDev2, "Motes",
            std::string("this.SetPosition(0, 0.9, -1.8); this.SetDev2Type(1); this.SetDev2Material(") +
                kDemoGlowMaterial +
                "); this.SetDev2MaxParticle(80); this.SetDev2SpawnVolume(4, 1, 2.5); this.SetDev2MaxSize(0.4);");
}

}  // namespace tge
