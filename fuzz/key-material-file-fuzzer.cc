// Fuzz target: the key-material file reader. A file that reads must give material that seals
// and opens an envelope; a refused file must leave the material untouched.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "credentials/envelope.h"
#include "credentials/key-material-file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("vq-fuzz-key-material", 0);
  if (fd < 0) std::abort();
  if (write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  VQKeyMaterial material = VQBuiltInKeyMaterial();
  const VQKeyMaterial before = material;
  std::string message;
  const VQKeyMaterialFileResult result = VQReadKeyMaterialFile(path.c_str(), &material, &message);
  close(fd);
  if (result != kVQKeyMaterialFileRead) {
    if (result != kVQKeyMaterialFileMalformed || message.empty()) std::abort();
    if (std::memcmp(&before, &material, sizeof material) != 0) std::abort();
    return 0;
  }
  // Seal and open a short text under a few selector pairs of the material read.
  static const uint8_t kKeyWord[20] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  for (uint32_t first : {0u, 1u, 0xFFFFFFFFu}) {
    uint8_t text[32] = "fuzzing";
    uint32_t sealed = 0;
    if (AesEncryption(material, text, 7, 0, kKeyWord, &sealed, first, 1) != kVQEnvelopeDone) {
      std::abort();
    }
    uint32_t opened = 0;
    if (AesDecryption(material, text, sealed, kKeyWord, &opened, first, 1) != kVQEnvelopeDone ||
        opened != 7 || std::memcmp(text, "fuzzing", 7) != 0) {
      std::abort();
    }
  }
  return 0;
}
