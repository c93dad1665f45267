// The user's side of standard alerts: every alert run is recorded here instead of blocking,
// and answered with the button the host or test chose beforehand.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

namespace vq::toolkit {

// One alert as it was run.
struct AlertRecord {
  AlertType type = kAlertStopAlert;
  std::string message;      // the error text (UTF-8)
  std::string explanation;  // empty when none was given
  // Captions of buttons 1 (default position), 2 (cancel) and 3 (other); nothing for a button
  // the alert does not have.
  std::array<std::optional<std::string>, 3> buttons;
  DialogItemIndex defaultButton = kAlertStdAlertOKButton;
  DialogItemIndex cancelButton = 0;
  bool helpButton = false;
  DialogItemIndex answer = 0;  // the button "pressed"
};

// Every alert run since the last ClearAlertLog, oldest first.
VQ_API const std::vector<AlertRecord>& AlertLog();
VQ_API void ClearAlertLog();
// The button the next alerts answer with: 0 (the initial setting) presses each alert's default
// button; 1 to 3 press that button when the alert has it, else its default button.
VQ_API void SetAlertAnswer(DialogItemIndex button);
// The alert as one line: "stop alert: MESSAGE (EXPLANATION) [OK*] [Cancel] -> 1".
std::string DescribeAlert(const AlertRecord& alert);

}  // namespace vq::toolkit
