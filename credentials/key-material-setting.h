// The key-material setting: which key material the password envelope uses in this process, the
// built-in one or an administrator's key-material file.
#pragma once

#include <string>

#include "credentials/key-material.h"

// Environment variable that names a key-material file.
inline constexpr char kVQKeyMaterialVariable[] = "VQ_T4410_KEY_MATERIAL";
// Name of the key-material file in the Security plug-in bundle's Resources folder.
inline constexpr char kVQKeyMaterialFileName[] = "KeyMaterial.plist";

enum VQKeyMaterialSource {
  kVQKeyMaterialBuiltIn,  // no key-material file: the built-in material
  kVQKeyMaterialFile,     // a key-material file was read
  kVQKeyMaterialRefused,  // a key-material file is malformed: no envelope is made or read
};

// Resolves the setting again, looking in resources_folder (the Security plug-in bundle's
// Resources; nullptr for none) after the environment variable. The first existing file of the
// two decides; with neither, the built-in material is in force. Writes one line to standard
// error when a file is refused. Returns the source now in force.
VQKeyMaterialSource VQKeyMaterialConfigure(const char* resources_folder);

// The key material in force, resolving the setting from the environment on first use; nothing
// while the setting is refused. Material once in force stays valid for the whole process.
const VQKeyMaterial* VQKeyMaterialInForce();

// The source in force and its description (output, may be nullptr): the file read, or why the
// file was refused; empty for the built-in material.
VQKeyMaterialSource VQKeyMaterialCurrentSource(std::string* description);
