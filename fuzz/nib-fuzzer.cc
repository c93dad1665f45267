// Fuzz target: the window-description (nib) loader, from the file through the parser and its
// checks to every window built from it and described as the host describes it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "owners/unique-fd.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/describe.h"
#include "platform/toolkit/nib-description.h"
#include "platform/toolkit/nib.h"
#include "platform/toolkit/toolkit-owners.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  VQNibDescription description;
  std::string error;
  if (VQParseNib(xml, &description, &error) != noErr) return 0;

  // The same text through the file loader, then each window it names.
  const vq::UniqueFd file(memfd_create("vq-fuzz-nib", 0));
  if (!file) std::abort();
  if (write(file.get(), data, size) != static_cast<ssize_t>(size)) std::abort();
  const std::string path = "/proc/self/fd/" + std::to_string(file.get());
  IBNibRef nibRef = nullptr;
  if (CreateNibReferenceWithPath(path.c_str(), &nibRef) != noErr) std::abort();
  const vq::toolkit::UniqueNib nib(nibRef);
  for (const VQNibWindow& described : description.windows) {
    vq::ScopedCF<CFStringRef> name(CFStringCreateWithBytes(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(described.name.data()),
        static_cast<CFIndex>(described.name.size()), kCFStringEncodingUTF8, false));
    if (!name) continue;
    WindowRef windowRef = nullptr;
    if (CreateWindowFromNib(nib.get(), name.get(), &windowRef) != noErr) std::abort();
    const vq::toolkit::UniqueWindow window(windowRef);
    (void)vq::toolkit::DescribeWindow(window.get());
    (void)vq::toolkit::DescribeWindowJson(window.get());
  }
  return 0;
}
