// Bundles: folders NAME.plugin/Contents/ holding Info.plist, the executable
// Linux/NAME.so and Resources/ (with en.lproj/Localizable.strings), kept in one
// process-wide registry so that a bundle can be found again by its identifier.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

extern "C" {

CFTypeID CFBundleGetTypeID(void);

// Opens the bundle at the folder url and registers it (with its plug-in factories, if its
// Info.plist declares some). Opening the same folder again gives the registered bundle with
// one more reference. NULL when the folder has no readable Contents/Info.plist.
VQ_API CFBundleRef CFBundleCreate(CFAllocatorRef alloc, CFURLRef bundleURL);
// Opens and registers every bundle directly inside directoryURL whose folder name ends in
// "." + bundleType ("plugin"; NULL accepts any extension). Returns a new array of the
// bundles, in name order; folders that are not bundles are skipped.
VQ_API CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef alloc, CFURLRef directoryURL,
                                                     CFStringRef bundleType);
// The registered bundle with that CFBundleIdentifier (borrowed), or NULL.
VQ_API CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID);
// Every registered bundle (a new array).
CFArrayRef CFBundleCreateAllRegisteredBundles(void);

VQ_API CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
// The parsed Info.plist (borrowed).
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
// The Info.plist value for key (borrowed), or NULL.
VQ_API CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
VQ_API CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
VQ_API CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
// The URL of Resources/[subDirName/]NAME.TYPE, looked for first in the localisation folder
// (en.lproj) and then in Resources itself; NULL when no such file exists.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                 CFStringRef resourceType, CFStringRef subDirName);
// The localized text for key from tableName.strings (NULL: "Localizable"). When the key is
// absent, returns value, or key itself when value is NULL or empty. Always a new reference.
VQ_API CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key,
                                               CFStringRef value, CFStringRef tableName);

// Loads the executable with local symbol scope; true when it is (or already was) loaded.
Boolean CFBundleLoadExecutable(CFBundleRef bundle);
VQ_API Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
// Loads the executable if needed and looks up an exported function; NULL when absent.
VQ_API void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);
// Why the executable could not be loaded (a new string), or NULL when nothing failed.
CFStringRef VQBundleCopyLoadError(CFBundleRef bundle);

}  // extern "C"
