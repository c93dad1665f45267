// A small, well-formed PDF for tests of the roads that convert PDF jobs.
#pragma once

#include <string>

namespace vq::testsupport {

// A one-page A4 PDF whose page draws a filled rectangle, with its cross-reference table as a
// PDF writer makes one.
std::string OnePagePdf(int width = 595, int height = 842);

}  // namespace vq::testsupport
