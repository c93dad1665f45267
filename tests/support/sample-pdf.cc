// A small, well-formed PDF for tests of the roads that convert PDF jobs.
#include "tests/support/sample-pdf.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace vq::testsupport {

// Each object's offset is taken from the string's size just before that object is appended, so the
// first one, right after the 9-byte header, is listed as 0000000009.
std::string OnePagePdf(int width, int height) {
  // Position matters: the object at index i gets number i + 1, which the references such as 4 0 R
  // rely on. Length 29 counts the drawing operators without the newlines around them.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "] /Contents 4 0 R >>",
      "<< /Length 29 >>\nstream\n0 0 1 rg 100 100 200 200 re f\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    // A 20-byte table entry plus the terminating null.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

}  // namespace vq::testsupport
