// Reads a property list file and writes it back with this layer's writer; the Python
// plistlib check (plist-oracle.py) compares the two files' values.
#include <cstdio>
#include <cstring>

#include "platform/cf/cf.h"

// Copies a property list by value, not byte for byte: argv[1] is loaded as data, parsed into an
// immutable value, serialised again and stored at argv[2]. The exit status is 2 for wrong usage, 1
// when loading, serialising or storing fails, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  using vq::ScopedCF;
  ScopedCF<CFURLRef> in(
      CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(argv[1]),
                                              static_cast<CFIndex>(std::strlen(argv[1])), false));
  ScopedCF<CFURLRef> out(
      CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(argv[2]),
                                              static_cast<CFIndex>(std::strlen(argv[2])), false));
  ScopedCF<CFDataRef> data;
  // data.out() lets the call fill the empty holder, which then releases the data at exit.
  if (!CFURLCreateDataAndPropertiesFromResource(nullptr, in.get(), data.out(), nullptr, nullptr,
                                                nullptr)) {
    return 1;
  }
  ScopedCF<CFPropertyListRef> plist(
      CFPropertyListCreateFromXMLData(nullptr, data.get(), kCFPropertyListImmutable, nullptr));
  ScopedCF<CFDataRef> xml(CFPropertyListCreateXMLData(nullptr, plist.get()));
  // The null test comes first, so a failed serialisation never reaches the write.
  if (!xml || !CFURLWriteDataAndPropertiesToResource(out.get(), xml.get(), nullptr, nullptr)) {
    return 1;
  }
  return 0;
}
