// Reading of a key-material file: an XML property list that replaces the built-in key material
// of the password envelope (format in docs/credentials.md).
#pragma once

#include <cstddef>
#include <string>

#include "credentials/key-material.h"

// Largest key-material file taken; a complete file of fresh material is about 10 KiB.
inline constexpr size_t kVQKeyMaterialFileMaxSize = 64 * 1024;

enum VQKeyMaterialFileResult {
  kVQKeyMaterialFileRead,       // material holds the file's key material
  kVQKeyMaterialFileMissing,    // no file at that path; material untouched
  kVQKeyMaterialFileMalformed,  // refused; material untouched, message says why
};

// Reads the key-material file at path into material (output). Only a complete, valid file is
// taken: a regular file of at most kVQKeyMaterialFileMaxSize bytes of UTF-8 XML. Anything else
// leaves material as it was and describes the fault in message (output). The file's text and
// the material decoded from it are wiped after use.
VQKeyMaterialFileResult VQReadKeyMaterialFile(const char* path, VQKeyMaterial* material,
                                              std::string* message);
