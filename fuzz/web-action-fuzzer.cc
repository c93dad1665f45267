// Fuzz target: the web dialog's actions, any request body applied to one dialog with the real
// pane bundles and the dialog described back; every input must end in an answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/dialog/print-dialog.h"
#include "host/web/dialog-state.h"
#include "host/web/web-actions.h"

namespace {

vq::host::PrintDialog* Dialog() {
  static vq::host::PrintDialog* dialog = [] {
    auto* made = new vq::host::PrintDialog;
    vq::host::DialogOptions options;
    std::string error;
    if (!made->Open(options, VQ_FUZZ_PPD, VQ_FUZZ_PLUGINS, &error)) std::abort();
    return made;
  }();
  return dialog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const vq::host::web::Json action = vq::host::web::Json::parse(body, nullptr, false);
  if (action.is_discarded()) return 0;
  static vq::host::web::PageSettings page{true, 1};
  const vq::host::web::ActionResult result = vq::host::web::ApplyAction(Dialog(), action, &page);
  if (result.status != 200 && result.status != 400) std::abort();
  if (result.status == 400 && result.refusal.empty()) std::abort();  // a 400 says why
  const std::string state = vq::host::web::DialogState(Dialog()).dump(
      -1, ' ', false, vq::host::web::Json::error_handler_t::replace);
  if (state.empty()) std::abort();
  return 0;
}
