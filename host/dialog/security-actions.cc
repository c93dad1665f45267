// The dialog's actions on the Security pane: its user type, its fields and why a field is not
// available, made as the user makes them (host/dialog/field-input.h).
#include <optional>

#include "host/core/security-fields.h"
#include "host/dialog/field-input.h"
#include "host/dialog/print-dialog.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {

// Plays a user's actions on the Security pane as clicks and strokes in the dialog's window.
// ChooseUserType and ActOnField turn a name into a control id, have ShowSecurityControl find that
// control and bring its pane forward, and only then act on it. A failure returns false with a
// message in *error that starts with the option as typed; success leaves *error alone. When a
// field refuses the focus, WhyFieldIsOff reads the feature's control and the user type radio to
// say what to choose first.
bool PrintDialog::ShowSecurityControl(SInt32 id, const std::string& what, ControlRef* control,
                                      std::string* error) {
  const ControlID controlID{kSecurityFieldSignature, id};
  DialogPane* pane = nullptr;
  // The order matters: PaneOf may read *control only once the lookup has succeeded and filled it.
  if (GetControlByID(window_.get(), &controlID, control) != 0 || !(pane = PaneOf(*control))) {
    *error = what + ": no pane shows it (is the Security pane loaded?)";
    return false;
  }
  // The pane comes forward before the caller clicks or focuses, since a hidden control would
  // refuse both.
  SwitchTo(pane);
  return true;
}

bool PrintDialog::ChooseUserType(const std::string& type, std::string* error) {
  const std::string named = "--user-type " + type;
  const std::optional<SInt16> item = UserTypeItem(type);
  if (!item) {
    *error = named + ": not a user type";
    return false;
  }
  ControlRef radio = nullptr;
  if (!ShowSecurityControl(kUserTypeRadioID, named, &radio, error)) return false;
  // An item already chosen succeeds without a click, even when the radio group is disabled.
  if (GetControlValue(radio) == *item) return true;
  const OSStatus status = vq::toolkit::ChooseRadioItem(radio, static_cast<MenuItemIndex>(*item));
  if (status == errControlHiddenOrDisabled) {
    *error = named + ": the user type is not available (user authentication is off)";
    return false;
  }
  if (status != 0) {
    *error = named + ": the click failed with status " + std::to_string(status);
    return false;
  }
  return true;
}

bool PrintDialog::ActOnField(const DialogAction& action, std::string* error) {
  // Indexed by the numeric value of ActionKind, so the entries must stay in the enum's order and a
  // new kind needs its own entry.
  static const char* const kOptionNames[] = {"--choose", "--user-type", "--type",
                                             "--paste",  "--commit",    "--clear"};
  const std::string named =
      std::string(kOptionNames[static_cast<int>(action.kind)]) + " " + action.name;
  const std::optional<SInt32> id = SecurityFieldID(action.name);
  if (!id) {
    *error = named + ": no such field";
    return false;
  }
  ControlRef field = nullptr;
  if (!ShowSecurityControl(*id, named, &field, error)) return false;
  // Each action adds to what the field holds: the caret goes after its text.
  OSStatus status = FocusForInput(window_.get(), field, FocusCaret::kAtEnd);
  if (status == errCouldntSetFocus) {
    *error = named + ": the field is not available (" + WhyFieldIsOff(action.name) + ")";
    return false;
  }
  FieldStroke stroke;
  stroke.text = action.text;
  switch (action.kind) {
    case ActionKind::kPaste:
      stroke.kind = FieldStroke::Kind::kPaste;
      break;
    case ActionKind::kCommit:
      stroke.kind = FieldStroke::Kind::kCommitJapanese;
      break;
    case ActionKind::kClear:
      stroke.kind = FieldStroke::Kind::kClear;
      break;
    // Typing keeps the kind a new FieldStroke starts with.
    default:
      break;
  }
  // Any other focus failure skips the stroke and keeps its status for the checks below.
  if (status == 0) status = MakeStroke(window_.get(), field, stroke);
  if (action.kind == ActionKind::kCommit && status == errTextNotInScript) {
    *error = named + ": the field takes no Japanese input, or the text is not Japanese text";
    return false;
  }
  if (status == paramErr) {
    *error = named + ": the text is not valid UTF-8";
    return false;
  }
  if (status != 0) {
    *error = named + ": failed with status " + std::to_string(status);
    return false;
  }
  return true;
}

std::string PrintDialog::WhyFieldIsOff(const std::string& name) {
  const SecurityField* field = FindSecurityField(name);
  if (!field) return "no such field";
  DialogPane* pane = nullptr;
  ControlRef feature = nullptr;
  const SInt16 main = ppd_.MainIndex(field->feature);
  // A feature the PPD lacks or no pane shows counts as off; FindControl must run first because it
  // fills the control whose value is read.
  const bool on = main != 0 && FindControl(main, &pane, &feature) && GetControlValue(feature) == 1;
  if (!on) {
    return std::string("its feature is off: --choose ") + field->feature + "=True first";
  }
  // User authentication on: the user's name and password are a private user's.
  const ControlID radioID{kSecurityFieldSignature, kUserTypeRadioID};
  ControlRef radio = nullptr;
  // Only userName and userKey depend on the user type: with the feature on and public chosen,
  // userName gets the advice to choose private.
  if (GetControlByID(window_.get(), &radioID, &radio) == 0 &&
      GetControlValue(radio) != *UserTypeItem("private") &&
      (name == "userName" || name == "userKey")) {
    return "a public user has no " + std::string(field->label) + ": --user-type private first";
  }
  return "its feature is off";
}

bool PrintDialog::IsSecurityAction(const DialogAction& action) {
  if (action.kind != ActionKind::kChoose) return true;
  DialogPane* pane = nullptr;
  ControlRef control = nullptr;
  const SInt16 main = ppd_.MainIndex(action.name);
  if (main == 0 || !FindControl(main, &pane, &control)) return false;
  const ControlID radioID{kSecurityFieldSignature, kUserTypeRadioID};
  ControlRef radio = nullptr;
  // The pane holding the user type radio is taken as the Security pane, so without that radio no
  // choice counts as a security action.
  return GetControlByID(window_.get(), &radioID, &radio) == 0 && PaneOf(radio) == pane;
}

std::string PrintDialog::SecurityFieldText(const std::string& name) {
  // A missing field and an empty one both give an empty string.
  ControlRef field = SecurityFieldIn(window_.get(), name);
  return field ? vq::toolkit::FieldText(field) : std::string();
}

void PrintDialog::LeaveFields() {
  // Does nothing while there is no window.
  if (window_) ClearKeyboardFocus(window_.get());
}

}  // namespace vq::host
