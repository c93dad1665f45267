// Fuzz target: the XML property-list reader. A list that reads must also write, what it writes
// must read back and write the same bytes again, and its deep copy must write the same bytes.
// (Texts are compared rather than objects: a NaN number is not equal to itself.)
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
    ScopedCF<CFDataRef> rewritten(
        again ? CFPropertyListCreateXMLData(kCFAllocatorDefault, again.get()) : nullptr);
    if (!rewritten || !CFEqual(written.get(), rewritten.get())) {
      std::fputs("a written property list does not read back as it was\n", stderr);
      std::abort();
    }
    ScopedCF<CFPropertyListRef> copy(
        CFPropertyListCreateDeepCopy(kCFAllocatorDefault, list.get(), mutability));
    ScopedCF<CFDataRef> copy_written(
        copy ? CFPropertyListCreateXMLData(kCFAllocatorDefault, copy.get()) : nullptr);
    if (!copy_written || !CFEqual(written.get(), copy_written.get())) {
      std::fputs("a deep copy differs from its original\n", stderr);
      std::abort();
    }
  }
  return 0;
}
