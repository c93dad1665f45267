// Where vqdialog finds the PPD, the pane bundles and VQFilter when the command line does not
// say: next to the build that made it, or below the prefix it was installed into.
#pragma once

#include <string>

namespace vq::host {

struct DefaultPaths {
  std::string ppd;
  std::string plugins;
  std::string filter;
  std::string web;  // the web dialog's page files
};

// The build tree's paths, unless the running program sits in an installed prefix whose
// bundle folder exists; then that prefix's paths.
DefaultPaths FindDefaultPaths();

}  // namespace vq::host
