// Nib references from a bundle: the window description Resources/NAME.nib of the bundle.
#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/cf-url.h"
#include "platform/cf/scoped-cf.h"
#include "platform/toolkit/nib-description.h"
#include "platform/toolkit/nib.h"
#include "platform/toolkit/toolkit-internal.h"

// Finds the description as a bundle resource, turns its URL into a file path and hands that to
// CreateNibReferenceWithPath, whose status comes back as it is. The result is nulled before the
// other arguments are checked, so every early failure leaves a null reference.
OSStatus CreateNibReferenceWithCFBundle(CFBundleRef bundle, CFStringRef nibName,
                                        IBNibRef* outNibRef) {
  if (!outNibRef) return paramErr;
  *outNibRef = nullptr;
  if (!bundle || !nibName) return paramErr;
  vq::ScopedCF<CFURLRef> url(CFBundleCopyResourceURL(bundle, nibName, CFSTR("nib"), nullptr));
  if (!url) {
    std::string name;
    VQCopyUtf8(nibName, &name);
    VQSetNibError(name + ".nib: no such window description in the bundle");
    return nibFileNotFoundErr;
  }
  char path[4096];
  // Passing true resolves the URL against its base, giving an absolute path.
  if (!CFURLGetFileSystemRepresentation(url.get(), true, reinterpret_cast<UInt8*>(path),
                                        sizeof path)) {
    return paramErr;
  }
  return CreateNibReferenceWithPath(path, outNibRef);
}
