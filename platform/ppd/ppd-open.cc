// Opening and closing compiled-PPD contexts from the printer-info ticket, and applying the
// printer's installed options to the fixed-constraint flags.
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string.h"
#include "platform/ppd/ppd-cache.h"
#include "platform/ppd/ppd-context-internal.h"
#include "platform/ppd/ppd-installable-internal.h"
#include "platform/printing/print-keys.h"

namespace {

// UTF-8 text of a string object; false when it is not a string or cannot be converted.
bool Utf8Of(CFTypeRef object, std::string& text) {
  if (!object || CFGetTypeID(object) != CFStringGetTypeID()) return false;
  auto string = static_cast<CFStringRef>(object);
  CFIndex size =
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size));
  if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return false;
  text = buffer.data();
  return true;
}

// Collects the string pairs of the printer-info ticket's PPD dictionary; others are ignored.
void CollectPair(const void* key, const void* value, void* target) {
  std::string keyword, choice;
  if (Utf8Of(key, keyword) && Utf8Of(value, choice))
    (*static_cast<vq::ppd::InstalledOptions*>(target))[keyword] = choice;
}

vq::ppd::InstalledOptions InstalledOptionsOf(PMTicketRef printerInfo) {
  vq::ppd::InstalledOptions installed;
  CFMutableDictionaryRef dict = nullptr;
  if (PMTicketGetPPDDict(printerInfo, 0, 0, &dict) == noErr && dict)
    CFDictionaryApplyFunction(dict, CollectPair, &installed);
  return installed;
}

// Writes the file's base name into the caller's 70-byte file record (at most 69 bytes).
void FillFileSpec(const std::string& path, PPDFileSpec* file_spec) {
  if (!file_spec) return;
  std::memset(file_spec->bytes, 0, sizeof file_spec->bytes);
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t length = std::min(name.size(), sizeof file_spec->bytes - 1);
  file_spec->bytes[0] = static_cast<UInt8>(length);
  std::memcpy(file_spec->bytes + 1, name.data(), length);
}

}  // namespace

// The flags follow the installed options from the open on, so that reading them without a
// prior setInstallableOptions (as a refresh after a paper change does) still sees the
// printer's real equipment rather than an unequipped printer.
OSStatus ppdOpenCompiledPPDFromTicket(PMTicketRef printerInfo, PPDContextViel* context,
                                      PPDFileSpec* file_spec) {
  if (!context) return kPPDParamErr;
  *context = nullptr;
  CFStringRef pathString = nullptr;
  std::string path;
  if (PMTicketGetCFString(printerInfo, 0, 0, kVQPrinterInfoPPDPathKey, &pathString) != noErr ||
      !Utf8Of(pathString, path) || path.empty())
    return kPPDNoPPDPathErr;
  std::shared_ptr<const vq::ppd::Model> model = vq::ppd::GetCachedModel(path);
  if (!model) return kPPDFileErr;
  auto* opened = new (std::nothrow) VQPPDContext;
  if (!opened) return kPPDMemoryErr;
  opened->model = std::move(model);
  opened->fixed = vq::ppd::ComputeFixedConstraints(*opened->model, InstalledOptionsOf(printerInfo),
                                                   &opened->fixedCauses);
  FillFileSpec(path, file_spec);
  *context = opened;
  return noErr;
}

OSStatus ppdCloseCompiledPPDFromTicket(PPDContextViel context, PPDFileSpec* /*file_spec*/) {
  delete context;
  return noErr;
}

OSStatus setInstallableOptions(PPDContextViel context, PMTicketRef printerInfo) {
  if (!context) return kPPDParamErr;
  context->fixed = vq::ppd::ComputeFixedConstraints(
      *context->model, InstalledOptionsOf(printerInfo), &context->fixedCauses);
  return noErr;
}
