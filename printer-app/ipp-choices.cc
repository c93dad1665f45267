// A job's IPP choices, from its request or from PAPPL's print options.
#include "printer-app/ipp-choices.h"

#include <cstring>

#include "printer-app/ipp-names.h"

namespace vqapp {

namespace {

// Builds one IppChoices from either of two sources, so that code after it need not know which was
// used. ChoicesFromPrintOptions starts from the options PAPPL settled and reads the job's own
// attributes where an explicit request matters. ChoicesFromRequest loads the printer's driver
// defaults first and then overwrites them with what the request carries, so its order of
// assignments is its order of precedence. In both, an empty string, a zero or an empty list means
// that nothing was chosen. AttrString serves the request path and turns a missing or non-string
// attribute into the empty string, which the callers take as "keep the earlier value".
std::string AttrString(ipp_t* request, const char* name) {
  ipp_attribute_t* attr = ippFindAttribute(request, name, IPP_TAG_ZERO);
  const char* value = attr ? ippGetString(attr, 0, nullptr) : nullptr;
  return value ? value : "";
}

// The IPP keyword of a sides value; anything but the two two-sided values prints one-sided.
const char* SidesKeyword(pappl_sides_t sides) {
  if (sides == PAPPL_SIDES_TWO_SIDED_LONG_EDGE) return "two-sided-long-edge";
  if (sides == PAPPL_SIDES_TWO_SIDED_SHORT_EDGE) return "two-sided-short-edge";
  return "one-sided";
}

// The finishings that finishings-col values name by their finishing-template (a finishings
// keyword, as CUPS sends a driverless queue's "Finishing Preset").
void AddFinishingTemplates(ipp_attribute_t* finishings_col, std::vector<int>& out) {
  // The tag is checked as well as the pointer, since an attribute of this name may hold something
  // other than collections.
  if (finishings_col == nullptr || ippGetValueTag(finishings_col) != IPP_TAG_BEGIN_COLLECTION) {
    return;
  }
  for (int i = 0; i < ippGetCount(finishings_col); ++i) {
    ipp_t* col = ippGetCollection(finishings_col, i);
    const char* keyword =
        ippGetString(ippFindAttribute(col, "finishing-template", IPP_TAG_ZERO), 0, nullptr);
    // A collection without a finishing-template names no finishing here and adds nothing, unlike
    // an unknown template, which adds -1.
    if (keyword == nullptr) continue;
    // A dialog on a CUPS driverless queue sends the choice of its PPD, the name in PPD case
    // ("StapleTopLeft").
    int value = ippEnumValue("finishings", keyword);
    // "StapleTopLeft" is not an IPP keyword, so the first lookup fails; IppKeyword makes it
    // "staple-top-left", which gives the enum 20.
    if (value <= 0) value = ippEnumValue("finishings", IppKeyword(keyword).c_str());
    // An unknown template is kept as a value no printer makes, so that it is refused.
    out.push_back(value > 0 ? value : -1);
  }
}

}  // namespace

IppChoices ChoicesFromPrintOptions(const pappl_pr_options_t& options, pappl_job_t* job) {
  IppChoices c;
  c.media = options.media.size_name;
  c.source = options.media.source;
  c.type = options.media.type;
  c.sides = SidesKeyword(options.sides);
  c.output_bin = options.output_bin;
  // PAPPL settles colour mode and resolution for raster output; the PostScript printer decides
  // them itself from the PPD's choices, so only a job's explicit request counts.
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "print-color-mode")) {
    const char* value = ippGetString(attr, 0, nullptr);
    c.color_mode = value ? value : "";
  }
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "printer-resolution")) {
    ipp_res_t units;
    int y = 0;
    // Only the x value is kept: a request for 1200x600 dpi gives 1200.
    c.resolution = ippGetResolution(attr, 0, &y, &units);
  }
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "print-quality")) {
    c.quality = ippGetInteger(attr, 0);
  }
  c.copies = options.copies > 0 ? options.copies : 1;
  // The templates must be read before the option bits are considered. Enums from "finishings" are
  // appended to them, while the bits count only when the job has no "finishings" and the templates
  // gave nothing. Even a -1 makes the list non-empty, so an unknown template is not replaced by
  // the defaults.
  AddFinishingTemplates(papplJobGetAttribute(job, "finishings-col"), c.finishings);
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "finishings")) {
    for (int i = 0; i < ippGetCount(attr); ++i) c.finishings.push_back(ippGetInteger(attr, i));
  } else if (c.finishings.empty()) {
    if (options.finishings & PAPPL_FINISHINGS_STAPLE) c.finishings.push_back(4);
    if (options.finishings & PAPPL_FINISHINGS_PUNCH) c.finishings.push_back(5);
    if (options.finishings & PAPPL_FINISHINGS_TRIM) c.finishings.push_back(11);  // trim
  }
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "multiple-document-handling")) {
    const char* value = ippGetString(attr, 0, nullptr);
    // Collation is turned off by this one keyword; a missing value or any other handling leaves it
    // on.
    c.collate = !(value && std::strcmp(value, "separate-documents-uncollated-copies") == 0);
  }
  for (int i = 0; i < options.num_vendor; ++i) {
    c.vendor.emplace_back(options.vendor[i].name, options.vendor[i].value);
  }
  return c;
}

IppChoices ChoicesFromRequest(pappl_printer_t* printer, ipp_t* request) {
  IppChoices c;
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  c.media = data.media_default.size_name;
  c.source = data.media_default.source;
  c.type = data.media_default.type;
  c.sides = SidesKeyword(data.sides_default);
  // Without output bins there is no default to index, and output_bin stays empty.
  if (data.num_bin > 0) c.output_bin = data.bin[data.bin_default];
  // This is a copy that the caller owns. AttrString returns its own strings, so the values survive
  // the ippDelete after the loop.
  ipp_t* defaults = papplPrinterGetDriverAttributes(printer);
  for (int i = 0; i < data.num_vendor; ++i) {
    const std::string name = data.vendor[i];
    std::string value = AttrString(request, name.c_str());
    // The default of a vendor attribute is stored under its name plus "-default". When neither the
    // request nor the defaults give a value, the attribute is left out of vendor.
    if (value.empty()) value = AttrString(defaults, (name + "-default").c_str());
    if (!value.empty()) c.vendor.emplace_back(name, value);
  }
  ippDelete(defaults);

  if (std::string v = AttrString(request, "media"); !v.empty()) c.media = v;
  // Later sources win: media-size-name replaces "media", and a recognised media-size replaces
  // both.
  if (ipp_attribute_t* col = ippFindAttribute(request, "media-col", IPP_TAG_BEGIN_COLLECTION)) {
    ipp_t* media_col = ippGetCollection(col, 0);
    if (std::string v = AttrString(media_col, "media-size-name"); !v.empty()) c.media = v;
    if (ipp_attribute_t* size =
            ippFindAttribute(media_col, "media-size", IPP_TAG_BEGIN_COLLECTION)) {
      ipp_t* dims = ippGetCollection(size, 0);
      ipp_attribute_t* x = ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER);
      ipp_attribute_t* y = ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER);
      if (x && y) {
        // Dimensions are in hundredths of a millimetre: 21000 by 29700 gives "iso_a4_210x297mm". A
        // size without a match keeps the name found so far.
        if (const pwg_media_t* pwg = pwgMediaForSize(ippGetInteger(x, 0), ippGetInteger(y, 0))) {
          c.media = pwg->pwg;
        }
      }
    }
    if (std::string v = AttrString(media_col, "media-source"); !v.empty()) c.source = v;
    if (std::string v = AttrString(media_col, "media-type"); !v.empty()) c.type = v;
  }
  if (std::string v = AttrString(request, "sides"); !v.empty()) c.sides = v;
  if (std::string v = AttrString(request, "output-bin"); !v.empty()) c.output_bin = v;
  if (std::string v = AttrString(request, "print-color-mode"); !v.empty()) c.color_mode = v;
  if (ipp_attribute_t* res = ippFindAttribute(request, "printer-resolution", IPP_TAG_RESOLUTION)) {
    ipp_res_t units;
    int y = 0;
    c.resolution = ippGetResolution(res, 0, &y, &units);
  }
  if (ipp_attribute_t* q = ippFindAttribute(request, "print-quality", IPP_TAG_ENUM)) {
    c.quality = ippGetInteger(q, 0);
  }
  // No printer default is read for finishings, so the list stays empty unless the request names
  // some.
  AddFinishingTemplates(ippFindAttribute(request, "finishings-col", IPP_TAG_BEGIN_COLLECTION),
                        c.finishings);
  if (ipp_attribute_t* f = ippFindAttribute(request, "finishings", IPP_TAG_ENUM)) {
    for (int i = 0; i < ippGetCount(f); ++i) c.finishings.push_back(ippGetInteger(f, i));
  }
  if (std::string v = AttrString(request, "multiple-document-handling"); !v.empty()) {
    c.collate = v != "separate-documents-uncollated-copies";
  }
  if (ipp_attribute_t* copies = ippFindAttribute(request, "copies", IPP_TAG_INTEGER)) {
    c.copies = ippGetInteger(copies, 0);
  }
  return c;
}

}  // namespace vqapp
