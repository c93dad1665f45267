// Reading of a key-material file: an XML property list that replaces the built-in key material
// of the password envelope (format in docs/credentials.md).
#pragma once

#include <string>

#include "credentials/key-material.h"

enum VQKeyMaterialFileResult {
  kVQKeyMaterialFileRead,       // material holds the file's key material
  kVQKeyMaterialFileMissing,    // no file at that path; material untouched
  kVQKeyMaterialFileMalformed,  // refused; material untouched, message says why
};

// Reads the key-material file at path into material (output). Only a complete, valid file is
// taken; anything else leaves material as it was and describes the fault in message (output).
VQKeyMaterialFileResult VQReadKeyMaterialFile(const char* path, VQKeyMaterial* material,
                                              std::string* message);
