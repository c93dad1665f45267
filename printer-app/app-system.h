// The app's PAPPL system: made from the server's options, with the listeners it was asked for
// (failing to listen is fatal), the web interface's footer, the driver, the authentication and
// event callbacks and the document filters.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

// papplMainloop's system callback; context is the AppContext.
pappl_system_t* MakeSystem(int num_options, cups_option_t* options, void* context);

// The one driver.
inline constexpr char kDriverName[] = "orvane-t4410";

}  // namespace vqapp
