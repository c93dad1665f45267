// Pieces shared by the text and JSON descriptions of a window.
#pragma once

#include <string>

#include "platform/toolkit/toolkit-internal.h"

// A signature as text: its four characters, non-printable bytes as \xNN.
std::string VQSignatureText(OSType signature);
// The text a description shows for the control: its title, or one "*" per character of a
// password field.
std::string VQShownTitle(const VQControl& control);
