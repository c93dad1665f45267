// Owners of libcups handles: a parsed PPD file (ppdClose), an HTTP connection (httpClose) and
// an IPP message (ippDelete), each released once when its owner goes.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <memory>

namespace vq::cups {

struct PpdFileCloser {
  void operator()(ppd_file_t* ppd) const {
// libcups marks its PPD interface deprecated; the filter and the platform still parse with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppdClose(ppd);
#pragma GCC diagnostic pop
  }
};

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

using UniquePpdFile = std::unique_ptr<ppd_file_t, PpdFileCloser>;
using UniqueHttp = std::unique_ptr<http_t, HttpCloser>;
using UniqueIpp = std::unique_ptr<ipp_t, IppDeleter>;

}  // namespace vq::cups
