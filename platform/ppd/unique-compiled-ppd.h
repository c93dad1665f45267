// UniqueCompiledPPD: the one owner of an open compiled-PPD context, opened from a printer-info
// ticket and closed with ppdCloseCompiledPPDFromTicket exactly once. Move-only.
#pragma once

#include <utility>

#include "platform/ppd/compiled-ppd.h"

namespace vq::ppd {

class UniqueCompiledPPD {
 public:
  UniqueCompiledPPD() = default;
  UniqueCompiledPPD(UniqueCompiledPPD&& other) noexcept
      : context_(std::exchange(other.context_, nullptr)),
        spec_(other.spec_),
        printerInfo_(std::exchange(other.printerInfo_, 0)) {}
  UniqueCompiledPPD& operator=(UniqueCompiledPPD&& other) noexcept {
    if (this != &other) {
      Close();
      context_ = std::exchange(other.context_, nullptr);
      spec_ = other.spec_;
      printerInfo_ = std::exchange(other.printerInfo_, 0);
    }
    return *this;
  }
  UniqueCompiledPPD(const UniqueCompiledPPD&) = delete;
  UniqueCompiledPPD& operator=(const UniqueCompiledPPD&) = delete;
  ~UniqueCompiledPPD() { Close(); }

  // Closes the context held and opens the PPD named by the printer-info ticket; the open's
  // status (nothing is held when it is not 0).
  OSStatus Open(PMTicketRef printerInfo) {
    Close();
    printerInfo_ = printerInfo;
    return ppdOpenCompiledPPDFromTicket(printerInfo, &context_, &spec_);
  }
  // Closes the context, if one is held.
  void Close() {
    if (context_ != nullptr) ppdCloseCompiledPPDFromTicket(context_, &spec_);
    context_ = nullptr;
  }

  PPDContextViel get() const { return context_; }
  explicit operator bool() const { return context_ != nullptr; }
  // The printer-info ticket of the latest Open.
  PMTicketRef printerInfo() const { return printerInfo_; }
  // The opened file's description, as the open filled it.
  const PPDFileSpec& fileSpec() const { return spec_; }

 private:
  PPDContextViel context_ = nullptr;
  PPDFileSpec spec_{};
  PMTicketRef printerInfo_ = 0;
};

}  // namespace vq::ppd
