// Fuzz target: the saved-settings loader, from a file of any content into a print-settings
// dictionary, and the dictionary written back and read again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/core/settings-file.h"
#include "platform/cf/cf.h"

namespace {

vq::ScopedCF<CFMutableDictionaryRef> NewDictionary() {
  return vq::ScopedCF<CFMutableDictionaryRef>(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("vq-fuzz-settings", 0);
  if (fd < 0) std::abort();
  if (write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  vq::ScopedCF<CFMutableDictionaryRef> loaded = NewDictionary();
  std::string error;
  if (vq::host::LoadSettings(path, loaded.get(), &error)) {
    // What was loaded is saved and loaded again to the same entries.
    char saved[] = "/tmp/vq-fuzz-settings-XXXXXX";
    const int out = mkstemp(saved);
    if (out < 0) std::abort();
    close(out);
    if (!vq::host::SaveSettings(saved, loaded.get(), &error)) std::abort();
    vq::ScopedCF<CFMutableDictionaryRef> again = NewDictionary();
    if (!vq::host::LoadSettings(saved, again.get(), &error)) std::abort();
    if (!CFEqual(loaded.get(), again.get())) std::abort();
    unlink(saved);
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  close(fd);
  return 0;
}
