// vqdialog-cups's side of the hand-over: vqdialog hands it the commands that need libcups, and
// it runs whatever it is given itself (serve excepted: serve-elsewhere.cc).
#include "host/handover.h"

namespace vq::host {

bool HandOver(const std::vector<std::string>& /*args*/, const DialogOptions& /*options*/,
              int* /*status*/) {
  return false;
}

}  // namespace vq::host
