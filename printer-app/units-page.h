// The web interface's page of installed units, for administrators: /units lists the printers,
// /units?printer=NAME shows each unit of that printer as a choice with the PPD's texts, and a POST
// of its form sets them as the units sub-command does (the server applies them within a second).
// One page for the whole system, registered before the main loop runs: PAPPL holds its system lock
// while it makes printers and runs timers, so no page can be added from there.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

inline constexpr char kUnitsPagePath[] = "/units";

// Adds the page and its link on the home page; context is the AppContext.
void AddUnitsPage(pappl_system_t* system, void* context);

}  // namespace vqapp
