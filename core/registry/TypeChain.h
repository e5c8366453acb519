// Which commands an object's type answers: its own block of ids, the base
// object's, and the blocks of the types it is built on, as the types'
// descriptions in the command registry say. A name is found in any type's
// block (the look-up ends in a scan of every id), so a script can name a
// command that its target's type ignores; this tells that case apart.
#pragma once

namespace tge {

// True as well when no registry is built, or the class is not described.
bool ClassTakesCommand(int classId, int commandId);

}  // namespace tge
