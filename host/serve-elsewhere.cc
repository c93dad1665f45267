// Serve in the programs without the web dialog (vqdialog, vqdialog-cups): not reached from
// vqdialog, which hands serve over to vqdialog-serve.
#include <cstdio>

#include "host/serve-command.h"

namespace vq::host {

int Serve(PrintDialog& /*dialog*/, const DialogOptions& /*options*/, const JobPaths& /*paths*/,
          const DefaultPaths& /*defaults*/) {
  std::fputs("vqdialog: serve is vqdialog-serve's command\n", stderr);
  return 1;
}

}  // namespace vq::host
