// CompileWithCups in the platform archive that the tests, benchmarks and fuzz targets link:
// the libcups part is linked in rather than loaded.
#include "platform/ppd/ppd-compile-internal.h"

namespace vq::ppd {

bool CompileWithCups(const std::string& path, std::string* bytes) {
  return RunCompiler(VQCompilePPDFile, path, bytes);
}

}  // namespace vq::ppd
