// The driver's machine-wide preferences file: an XML property list whose root dictionary keeps
// string values under string keys across jobs and users.
#pragma once

#include <string>

#include "platform/cf/cf-base.h"

// Where the file is: the environment variable VQ_T4410_PREFERENCES when set, else
// /etc/orvane-t4410/orvane.printers.T4410.plist.
std::string VQPreferencesPath();

// Whether the file can be opened for writing, or, when it does not exist, created in its
// folder: what a write needs. Nothing is created, and the process's file-creation mask is not
// touched.
Boolean VQPropertyIsWritable();
// The string under key (a new reference the caller releases); false when the file cannot be
// read or parsed as a dictionary, or the key holds no string.
Boolean VQPropertyGetString(CFStringRef key, CFStringRef* value);
// Sets key to value in the file, keeping every other entry. The file is rewritten in place
// under an exclusive lock (readers take a shared one), so that two writers never lose each
// other's keys and no reader sees half a file; it keeps its owner, group and mode (0664 for a
// new one). False, with the file as it was, when it cannot be opened for writing (or created)
// or exists but is no dictionary.
Boolean VQPropertySetStirng(CFStringRef key, CFStringRef value);
