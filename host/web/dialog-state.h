// The web dialog's view of the print dialog as JSON: every pane with the controls it shows at
// their places (relative to the pane), their texts, states and choices, and its summary; the
// field with the keyboard focus and its selection. Password fields carry one "*" per
// character, never their text.
#pragma once

#include <nlohmann/json.hpp>

#include "host/dialog/choice-changes.h"
#include "host/dialog/print-dialog.h"

namespace vq::host::web {

using Json = nlohmann::ordered_json;

// The dialog as it now stands.
Json DialogState(PrintDialog* dialog);

// The id a control has in the page: SIGNATURE-NUMBER ("vqst-101"), or empty for a control
// without an id.
std::string PageID(ControlRef control);

}  // namespace vq::host::web
