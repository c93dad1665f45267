// Fuzz target: the XML property-list reader. A list that reads must also write, and what it
// writes must read back equal to it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/cf/cf-data.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/scoped-cf.h"

using vq::ScopedCF;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScopedCF<CFDataRef> xml(CFDataCreate(kCFAllocatorDefault, data, static_cast<CFIndex>(size)));
  if (!xml) return 0;
  for (CFOptionFlags mutability : {kCFPropertyListImmutable, kCFPropertyListMutableContainers,
                                   kCFPropertyListMutableContainersAndLeaves}) {
    ScopedCF<CFStringRef> error;
    ScopedCF<CFPropertyListRef> list(
        CFPropertyListCreateFromXMLData(kCFAllocatorDefault, xml.get(), mutability, error.out()));
    if (!list) continue;
    ScopedCF<CFDataRef> written(CFPropertyListCreateXMLData(kCFAllocatorDefault, list.get()));
    if (!written) {
      std::fputs("a property list that was read cannot be written\n", stderr);
      std::abort();
    }
    ScopedCF<CFPropertyListRef> again(CFPropertyListCreateFromXMLData(
        kCFAllocatorDefault, written.get(), kCFPropertyListImmutable, nullptr));
    if (!again || !CFEqual(list.get(), again.get())) {
      std::fputs("a written property list does not read back equal\n", stderr);
      std::abort();
    }
    ScopedCF<CFPropertyListRef> copy(
        CFPropertyListCreateDeepCopy(kCFAllocatorDefault, list.get(), mutability));
    if (!copy || !CFEqual(list.get(), copy.get())) {
      std::fputs("a deep copy differs from its original\n", stderr);
      std::abort();
    }
  }
  return 0;
}
