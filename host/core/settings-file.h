// Saved print settings: the print-settings ticket's PPD dictionary (main keyword to option
// keyword) kept in an XML property list, so that a user's choices persist like a preset.
#pragma once

#include <string>

#include "platform/cf/cf-base.h"

namespace vq::host {

// Copies every string-to-string entry of the property list at path into ppdDict, replacing
// earlier values; entries of other types are skipped. False with a message when the file
// cannot be read or does not hold a dictionary.
bool LoadSettings(const std::string& path, CFMutableDictionaryRef ppdDict, std::string* error);

// Writes ppdDict to path as an XML property list, owner-only and replaced whole (the settings
// may hold password envelopes). False with a message on failure.
bool SaveSettings(const std::string& path, CFDictionaryRef ppdDict, std::string* error);

}  // namespace vq::host
