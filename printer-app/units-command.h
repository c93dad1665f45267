// The "units" sub-command: shows or sets the installed units of a printer, for example
//   orvane-t4410-app units -d NAME -o OptionHardDisk=False -o OptionFinisher=BookletFinisher
// The running server applies them within a second.
#pragma once

#include <cups/cups.h>

namespace vqapp {

inline constexpr char kUnitsCommand[] = "units";

// papplMainloop's sub-command callback; context is the AppContext.
int RunUnitsCommand(const char* base_name, int num_options, cups_option_t* options, int num_files,
                    char** files, void* context);

}  // namespace vqapp
