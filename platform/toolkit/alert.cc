// Standard alerts: parameters, creation, and the non-blocking run that records each alert in
// the log and answers with the configured button.
#include "platform/toolkit/alert.h"

#include <memory>
#include <unordered_set>

#include "platform/toolkit/toolkit-internal.h"
#include "platform/toolkit/user-alerts.h"

// An alert exists first as a heap object whose pointer sits in the live set, then only as a record
// in the log. CreateStandardAlert copies the caller's parameters into a record and hands out the
// pointer. RunStandardAlert accepts only a pointer still in that set, picks the answer, moves the
// record to the log and destroys the object. The functions in vq::toolkit read or clear the log
// and set the answer that later runs use.
struct VQAlert {
  vq::toolkit::AlertRecord record;
};

namespace {

// The process's alert state; never destroyed, like the registry.
struct AlertState {
  std::vector<vq::toolkit::AlertRecord> log;
  // 0 means no button is configured, so Answer falls back to the alert's own default.
  DialogItemIndex answer = 0;
  // Pointers held without ownership; membership is what allows a handle to be dereferenced.
  std::unordered_set<const VQAlert*> live;
};

AlertState& State() {
  static AlertState* state = new AlertState;
  return *state;
}

constexpr const char* kStandardCaptions[3] = {"OK", "Cancel", "Other"};

// Compares the reference itself, not the characters, so equal text in another string object counts
// as custom text.
bool IsStandardCaption(CFStringRef text) {
  return text == kAlertDefaultOKText;
}

// A button's caption from its parameter: the standard caption, the given text, or nothing.
bool Caption(CFStringRef text, int button, std::optional<std::string>* out) {
  out->reset();
  if (!text) return true;
  // The marker takes its caption from the button's position: passed as cancelText (button 2) it
  // gives "Cancel", not "OK".
  if (IsStandardCaption(text)) {
    *out = kStandardCaptions[button - 1];
    return true;
  }
  std::string caption;
  if (!VQCopyUtf8(text, &caption)) return false;
  *out = std::move(caption);
  return true;
}

// The button an alert answers with under the configured answer.
DialogItemIndex Answer(const vq::toolkit::AlertRecord& alert, DialogItemIndex configured) {
  auto has = [&](DialogItemIndex button) {
    return button >= 1 && button <= 3 && alert.buttons[static_cast<size_t>(button - 1)];
  };
  // A configured button counts only if this alert has it: with 3 configured and only OK and Cancel
  // present, a default of 1 gives 1.
  if (configured != 0 && has(configured)) return configured;
  if (has(alert.defaultButton)) return alert.defaultButton;
  return kAlertStdAlertOKButton;
}

}  // namespace

OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamPtr param, UInt32 version) {
  if (!param || version != kStdCFStringAlertVersionOne) return paramErr;
  *param = AlertStdCFStringAlertParamRec{};
  param->version = kStdCFStringAlertVersionOne;
  param->defaultText = kAlertDefaultOKText;
  param->defaultButton = kAlertStdAlertOKButton;
  return noErr;
}

OSStatus CreateStandardAlert(AlertType type, CFStringRef error, CFStringRef explanation,
                             const AlertStdCFStringAlertParamRec* param, DialogRef* outAlert) {
  if (!outAlert) return paramErr;
  *outAlert = nullptr;
  AlertStdCFStringAlertParamRec defaults;
  if (!param) {
    GetStandardAlertDefaultParams(&defaults, kStdCFStringAlertVersionOne);
    param = &defaults;
  }
  // Checked before any other field of the caller's record is read.
  if (param->version != kStdCFStringAlertVersionOne) return paramErr;
  // Owned here until the end, so every early return below frees the half-built alert.
  auto alert = std::make_unique<VQAlert>();
  vq::toolkit::AlertRecord& record = alert->record;
  record.type = type;
  if (error && !VQCopyUtf8(error, &record.message)) return paramErr;
  if (explanation && !VQCopyUtf8(explanation, &record.explanation)) return paramErr;
  if (!Caption(param->defaultText, 1, &record.buttons[0]) ||
      !Caption(param->cancelText, 2, &record.buttons[1]) ||
      !Caption(param->otherText, 3, &record.buttons[2])) {
    return paramErr;
  }
  record.defaultButton = param->defaultButton;
  record.cancelButton = param->cancelButton;
  record.helpButton = param->helpButton != 0;
  // Registered while still owned, so a failed insertion cannot leak the alert.
  State().live.insert(alert.get());
  *outAlert = alert.release();
  return noErr;
}

OSStatus RunStandardAlert(DialogRef alert, ModalFilterUPP /*filter*/, DialogItemIndex* outItemHit) {
  AlertState& state = State();
  // The lookup uses only the pointer's value, so an alert that has already run is refused without
  // being touched.
  if (!alert || state.live.count(alert) == 0) return paramErr;
  std::unique_ptr<VQAlert> owned(alert);
  state.live.erase(alert);
  owned->record.answer = Answer(owned->record, state.answer);
  if (outItemHit) *outItemHit = owned->record.answer;
  state.log.push_back(std::move(owned->record));
  return noErr;
}

namespace vq::toolkit {

// The reference follows the live log; running or clearing alerts can invalidate references to its
// records.
const std::vector<AlertRecord>& AlertLog() {
  return State().log;
}

void ClearAlertLog() {
  State().log.clear();
}

void SetAlertAnswer(DialogItemIndex button) {
  State().answer = button;
}

// Type 1 with message "Saved", no explanation, a default OK button and answer 1 gives "note alert:
// Saved [OK*] -> 1".
std::string DescribeAlert(const AlertRecord& alert) {
  static constexpr const char* kTypes[] = {"stop", "note", "caution", "plain"};
  std::string text = alert.type >= 0 && alert.type <= 3 ? kTypes[alert.type] : "unknown";
  text += " alert: " + alert.message;
  if (!alert.explanation.empty()) text += " (" + alert.explanation + ")";
  for (size_t i = 0; i < alert.buttons.size(); ++i) {
    if (!alert.buttons[i]) continue;
    text += " [" + *alert.buttons[i];
    if (static_cast<DialogItemIndex>(i + 1) == alert.defaultButton) text += "*";
    text += "]";
  }
  text += " -> " + std::to_string(alert.answer);
  return text;
}

}  // namespace vq::toolkit
