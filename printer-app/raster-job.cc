// Raster pages as PostScript images in a document of the job's own, printed at the job's end.
#include "printer-app/raster-job.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "printer-app/app-context.h"
#include "printer-app/image-data.h"
#include "printer-app/job-queue.h"
#include "printer-app/ps-job.h"

namespace vqapp {

namespace {

// The document being written for one raster job.
struct RasterDocument {
  std::FILE* file = nullptr;
  unsigned pages = 0;
  ImageDataWriter::Encoding encoding = ImageDataWriter::Encoding::kHex;
  std::unique_ptr<ImageDataWriter> data;  // the page being written
  // The largest page the printer prints, in pixels at its highest resolution (short and long
  // side); 0 when not known.
  unsigned max_short = 0, max_long = 0;
  bool refused = false;  // a page was refused, or the time limit passed: nothing is printed
  // The end of the conversion time limit, and lines until the clock is read again.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  unsigned lines_to_check = 0;
  int seconds = 0;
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
  if (AppContext* context = ContextOf(papplJobGetPrinter(job))) {
    document->seconds = context->limits.seconds;
    document->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(document->seconds);
    if (const auto mapping = context->MappingOf(papplJobGetPrinter(job))) {
      document->encoding = ImageDataWriter::ForLanguageLevel(mapping->model().language_level());
      int dpi = 0;
      for (const ResolutionChoice& r : mapping->resolutions()) dpi = std::max({dpi, r.x, r.y});
      if (dpi == 0) dpi = 600;
      for (const PpdMedia& m : mapping->model().media()) {
        const auto pixels = [&](int hundredths_mm) {
          return static_cast<unsigned>(static_cast<long long>(hundredths_mm) * dpi / 2540 + 1);
        };
        document->max_short = std::max(document->max_short, pixels(std::min(m.width, m.length)));
        document->max_long = std::max(document->max_long, pixels(std::max(m.width, m.length)));
      }
    }
  }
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
  // A page larger than any paper of the printer at its highest resolution is no page it can
  // print: refused before anything of it is kept.
  if (document->max_long > 0 && (std::max(width, height) > document->max_long ||
                                 std::min(width, height) > document->max_short)) {
    papplJobSetMessage(job,
                       "The raster page (%ux%u pixels) is larger than the printer's largest paper "
                       "at its highest resolution (%ux%u).",
                       width, height, document->max_short, document->max_long);
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Raster page %ux%u refused: larger than any paper.",
                width, height);
    document->refused = true;
    return false;
  }
  const bool gray = header.cupsNumColors == 1;
  const double x_dpi = header.HWResolution[0] > 0 ? header.HWResolution[0] : 300;
  const double y_dpi = header.HWResolution[1] > 0 ? header.HWResolution[1] : 300;
  (void)page;
  ++document->pages;
  document->data = std::make_unique<ImageDataWriter>(document->file, document->encoding,
                                                     header.cupsBytesPerLine, gray ? 1 : 3);
  // The image fills the page at the raster's resolution, its first line at the top.
  std::fprintf(document->file,
               "%%%%Page: %u %u\ngsave\n%.3f %.3f scale\n%s setcolorspace\n"
               "<</ImageType 1/Width %u/Height %u/BitsPerComponent 8/Decode[%s]"
               "/ImageMatrix[%u 0 0 -%u 0 %u]/DataSource %s>>image\n",
               document->pages, document->pages, width * 72.0 / x_dpi, height * 72.0 / y_dpi,
               gray ? "/DeviceGray" : "/DeviceRGB", width, height, gray ? "0 1" : "0 1 0 1 0 1",
               width, height, height, document->data->DataSource().c_str());
  return true;
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned,
                     const unsigned char* line) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr || !document->data) return false;
  if (document->lines_to_check-- == 0) {
    document->lines_to_check = 256;
    if (!document->refused && std::chrono::steady_clock::now() > document->deadline) {
      papplJobSetMessage(job, "The document took longer than the conversion time limit (%d s).",
                         document->seconds);
      papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Conversion time limit passed.");
      document->refused = true;
    }
  }
  return !document->refused && document->data->WriteRow(line);
}

bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr || !document->data) return false;
  const bool written = document->data->Finish();
  document->data.reset();
  std::fputs("grestore\nshowpage\n", document->file);
  return written;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
  RasterDocument* document = DocumentOf(job);
  if (document == nullptr) return false;
  papplJobSetData(job, nullptr);
  if (document->refused || papplJobIsCanceled(job)) {
    // PAPPL ends the job after a refused page or a cancel too: nothing of it is printed.
    std::fclose(document->file);
    delete document;
    return false;
  }
  std::fprintf(document->file, "%%%%Trailer\n%%%%Pages: %u\n%%%%EOF\n", document->pages);
  std::fflush(document->file);
  std::rewind(document->file);
  const bool printed = PrintPostScript(job, options, device, fileno(document->file));
  std::fclose(document->file);
  delete document;
  return printed;
}

}  // namespace vqapp
