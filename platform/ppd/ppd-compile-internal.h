// The call that compiles a PPD with libcups. It lives in the module libvqplatform-cups.so, which
// the platform loads only when a PPD has no usable compiled copy in the cache, so that a
// dialog on a cached PPD never loads libcups; the platform archive of the tests links it in.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" {
// Parses the PPD at path with libcups and writes its model's parts in their byte form
// (EncodeModelParts) to *bytes (malloc'd; the caller frees it) and their number to *size.
// Returns 0, or -1 when libcups cannot read the file or memory runs out.
int VQCompilePPDFile(const char* path, char** bytes, size_t* size);
typedef int (*VQCompilePPDFileCall)(const char* path, char** bytes, size_t* size);
}

namespace vq::ppd {

// The module's file name, looked for beside the library that holds the platform.
inline constexpr char kCompilerModule[] = "libvqplatform-cups.so";

// Compiles the PPD at path into the byte form of its parts, through VQCompilePPDFile; false
// when the PPD cannot be read or the module cannot be loaded.
bool CompileWithCups(const std::string& path, std::string* bytes);

// Runs a VQCompilePPDFile and takes its bytes into *bytes, freeing the module's copy.
inline bool RunCompiler(VQCompilePPDFileCall compile, const std::string& path, std::string* bytes) {
  struct FreeBytes {
    void operator()(char* data) const { std::free(data); }
  };
  char* data = nullptr;
  size_t size = 0;
  if (compile(path.c_str(), &data, &size) != 0) return false;
  const std::unique_ptr<char, FreeBytes> owned(data);
  bytes->assign(data, size);
  return true;
}

}  // namespace vq::ppd
