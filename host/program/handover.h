// Handing a command over to another of vqdialog's programs: vqdialog-serve (the web server's
// libraries) or vqdialog-cups (libcups), found in the folder of the running program.
#pragma once

#include <string>
#include <vector>

namespace vq::host {

// Runs program (a file name in this program's folder) with args (args[0] replaced) in place of
// this one. Returns only when that fails: 1, with the failure reported naming what (the command
// the program was run for).
int HandOver(const std::string& program, const std::vector<std::string>& args,
             const std::string& what);

}  // namespace vq::host
