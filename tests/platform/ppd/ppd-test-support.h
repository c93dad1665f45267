// Helpers of the compiled-PPD tests: contexts opened from a printer-info ticket, PPDs parsed
// by libcups for comparison, and length-prefixed strings.
#pragma once

#include <cups/ppd.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "owners/cups-owners.h"
#include "platform/cf/cf.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/print-ticket.h"

namespace vq::testing {

using Installed = std::map<std::string, std::string>;

// A length-prefixed copy of text (at most 255 bytes).
struct Pascal {
  explicit Pascal(const std::string& text) {
    bytes[0] = static_cast<unsigned char>(text.size());
    std::memcpy(bytes + 1, text.data(), text.size());
  }
  const unsigned char* get() const { return bytes; }
  Str255 bytes{};
};

inline std::string FromPascal(const unsigned char* text) {
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

inline vq::ScopedCF<CFStringRef> Utf8String(const std::string& text) {
  return vq::ScopedCF<CFStringRef>(
      CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

// A printer-info ticket naming a PPD and holding installed options.
class PrinterInfo {
 public:
  explicit PrinterInfo(const std::string& ppdPath, const Installed& installed = {}) {
    VQTicketCreate(&ticket_);
    if (!ppdPath.empty())
      VQTicketSetItem(ticket_, kVQPrinterInfoPPDPathKey, Utf8String(ppdPath).get());
    SetInstalled(installed);
  }
  ~PrinterInfo() { VQTicketRelease(ticket_); }
  PrinterInfo(const PrinterInfo&) = delete;
  PrinterInfo& operator=(const PrinterInfo&) = delete;

  // Replaces the installed options in the ticket's PPD dictionary.
  void SetInstalled(const Installed& installed) {
    CFMutableDictionaryRef dict = nullptr;
    PMTicketGetPPDDict(ticket_, 0, 0, &dict);
    CFDictionaryRemoveAllValues(dict);
    for (const auto& [key, value] : installed)
      CFDictionarySetValue(dict, Utf8String(key).get(), Utf8String(value).get());
  }
  PMTicketRef get() const { return ticket_; }

 private:
  PMTicketRef ticket_ = 0;
};

// An open context, closed at the end of the scope, with the status of its open.
class OpenContext {
 public:
  explicit OpenContext(PMTicketRef printerInfo) : status_(ppd_.Open(printerInfo)) {}

  PPDContextViel get() const { return ppd_.get(); }
  OSStatus status() const { return status_; }
  const PPDFileSpec& file_spec() const { return ppd_.fileSpec(); }

 private:
  vq::ppd::UniqueCompiledPPD ppd_;
  OSStatus status_ = 0;
};

using CupsPpd = vq::cups::UniquePpdFile;

inline CupsPpd OpenWithCups(const std::string& path) {
  return CupsPpd(ppdOpenFile(path.c_str()));
}

// Keyword of a main as the library gives it, or "" when absent.
inline std::string MainString(PPDContextViel context, SInt16 main) {
  Str255 text{};
  return ppdGetMainString(context, main, text) ? FromPascal(text) : std::string();
}

// Keyword of an option index as the library gives it, or "" when absent.
inline std::string OptionString(PPDContextViel context, SInt16 option) {
  Str255 text{};
  return ppdGetOptionString(context, option, text) ? FromPascal(text) : std::string();
}

}  // namespace vq::testing
