// Raster pages as PostScript images in a document of the job's own, printed at the job's end.
#include "printer-app/raster-job.h"

#include <cstdio>

#include "printer-app/job-queue.h"
#include "printer-app/ps-job.h"

namespace vqapp {

namespace {

// The document being written for one raster job.
struct RasterDocument {
  std::FILE* file = nullptr;
  unsigned pages = 0;
};

RasterDocument* DocumentOf(pappl_job_t* job) {
  return static_cast<RasterDocument*>(papplJobGetData(job));
}

}  // namespace

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
  if (!JobGoesOn(job)) return false;
  auto* document = new RasterDocument;
  document->file = std::tmpfile();
  if (document->file == nullptr) {
    delete document;
    return false;
  }
  std::fputs("%!PS-Adobe-3.0\n%%Pages: (atend)\n%%EndComments\n", document->file);
  papplJobSetData(job, document);
  return true;
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*,
                     unsigned page) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr) return false;
  const auto& header = options->header;
  const unsigned width = header.cupsWidth;
  const unsigned height = header.cupsHeight;
  const bool gray = header.cupsNumColors == 1;
  const double x_dpi = header.HWResolution[0] > 0 ? header.HWResolution[0] : 300;
  const double y_dpi = header.HWResolution[1] > 0 ? header.HWResolution[1] : 300;
  (void)page;
  ++document->pages;
  // The image fills the page at the raster's resolution, its first line at the top.
  std::fprintf(
      document->file,
      "%%%%Page: %u %u\ngsave\n%.3f %.3f scale\n%s setcolorspace\n"
      "<</ImageType 1/Width %u/Height %u/BitsPerComponent 8/Decode[%s]"
      "/ImageMatrix[%u 0 0 -%u 0 %u]/DataSource currentfile/ASCIIHexDecode filter>>image\n",
      document->pages, document->pages, width * 72.0 / x_dpi, height * 72.0 / y_dpi,
      gray ? "/DeviceGray" : "/DeviceRGB", width, height, gray ? "0 1" : "0 1 0 1 0 1", width,
      height, height);
  return true;
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned,
                     const unsigned char* line) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  const unsigned bytes = options->header.cupsBytesPerLine;
  for (unsigned i = 0; i < bytes; ++i) {
    std::fputc(kHex[line[i] >> 4], document->file);
    std::fputc(kHex[line[i] & 15], document->file);
    if (i % 40 == 39) std::fputc('\n', document->file);
  }
  std::fputc('\n', document->file);
  return true;
}

bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr) return false;
  std::fputs(">\ngrestore\nshowpage\n", document->file);
  return true;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr) return false;
  papplJobSetData(job, nullptr);
  std::fprintf(document->file, "%%%%Trailer\n%%%%Pages: %u\n%%%%EOF\n", document->pages);
  std::fflush(document->file);
  std::rewind(document->file);
  const bool printed = PrintPostScript(job, options, device, fileno(document->file));
  std::fclose(document->file);
  delete document;
  return printed;
}

}  // namespace vqapp
