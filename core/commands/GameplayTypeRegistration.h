// Registration functions of the gameplay types that register more than
// their command table, reference text and maker (engine/BuiltTypes.cpp
// names the rest by RegisterTableType): numbered group events, a second
// table, a pool's hook. Each is defined with its type.
#pragma once

namespace tge {

void RegisterSpawnPointCommands();
void RegisterTriggerCommands();
void RegisterObjectPoolCommands();
void RegisterAmmunitionPoolCommands();

}  // namespace tge
