// The web dialog's view of the print dialog as JSON: every pane with the controls it shows at
// their places (relative to the pane), their texts, states and choices, and its summary; the
// field with the keyboard focus and its selection. Password fields carry one "*" per
// character, never their text.
#pragma once

#include <nlohmann/json.hpp>

#include "host/print-dialog.h"

namespace vq::host::web {

using Json = nlohmann::ordered_json;

// The dialog as it now stands.
Json DialogState(PrintDialog* dialog);

// Every PPD-bound control's choice, {KEYWORD: shown choice text}, to tell afterwards what an
// action changed besides what it chose (a pane that switched a feature off and reset another).
Json ChoiceTexts(PrintDialog* dialog);
// The choices of after that differ from before, except the keyword the action itself chose:
// [{"keyword", "text"}].
Json ChangedChoices(const Json& before, const Json& after, const std::string& chosen);

// The id a control has in the page: SIGNATURE-NUMBER ("vqst-101"), or empty for a control
// without an id.
std::string PageID(ControlRef control);

}  // namespace vq::host::web
