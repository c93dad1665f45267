// Nib loading: window descriptions are XML files NAME.nib in a bundle's Resources folder (the
// format is described in docs/platform.md). A nib reference parses and checks the whole file;
// each CreateWindowFromNib builds a fresh window from it.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// Opens Resources/NAME.nib of the bundle. nibFileNotFoundErr when there is no such file,
// nibMalformedErr or nibUnknownControlKindErr when its description is not valid.
VQ_API OSStatus CreateNibReferenceWithCFBundle(CFBundleRef bundle, CFStringRef nibName,
                                               IBNibRef* outNibRef);
// Opens the window-description file at path. nibFileNotFoundErr when there is no such file,
// nibMalformedErr or nibUnknownControlKindErr when its description is not valid.
VQ_API OSStatus CreateNibReferenceWithPath(const char* path, IBNibRef* outNibRef);
// A new window built from the description's window of that name, or nibWindowNotFoundErr.
// The window belongs to the caller (DisposeWindow).
VQ_API OSStatus CreateWindowFromNib(IBNibRef nibRef, CFStringRef windowName, WindowRef* outWindow);
// Releases the reference; windows made from it live on.
VQ_API void DisposeNibReference(IBNibRef nibRef);

}  // extern "C"
