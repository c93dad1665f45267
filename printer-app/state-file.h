// Saving the server's state: a new file (mode 0600) renamed over the old one once it is whole, at
// most once a second while the server runs. state-file.cc replaces libpappl's
// papplSystemSaveState with this.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

// Has write_state write system's state to a new file beside filename and renames it over
// filename when it is whole and on disk; false (filename left as it was) otherwise.
bool SaveStateAtomically(pappl_system_t* system, const char* filename,
                         bool (*write_state)(pappl_system_t*, const char*));

}  // namespace vqapp
