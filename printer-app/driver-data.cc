// The driver data and vendor attributes PAPPL advertises for a printer.
#include "printer-app/driver-data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "security-pane/security-fields.h"

namespace vqapp {

namespace {

void CopyName(char* to, std::size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// PAPPL's value of a print-color-mode or sides keyword.
pappl_color_mode_t ColorModeBit(const std::string& ipp) {
  if (ipp == "monochrome") return PAPPL_COLOR_MODE_MONOCHROME;
  if (ipp == "color") return PAPPL_COLOR_MODE_COLOR;
  if (ipp == "auto") return PAPPL_COLOR_MODE_AUTO;
  return 0;
}

pappl_sides_t SidesBit(const std::string& ipp) {
  if (ipp == "one-sided") return PAPPL_SIDES_ONE_SIDED;
  if (ipp == "two-sided-long-edge") return PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
  if (ipp == "two-sided-short-edge") return PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  return 0;
}

}  // namespace

void FillDriverData(const PpdMapping& mapping, pappl_pr_driver_data_t* data, ipp_t** attrs) {
  const PpdModel& model = mapping.model();
  data->format = "application/postscript";
  CopyName(data->make_and_model, sizeof data->make_and_model, model.make_and_model());
  data->ppm = model.throughput();
  data->ppm_color = model.color_device() ? model.throughput() : 0;
  data->kind = PAPPL_KIND_DOCUMENT | PAPPL_KIND_ENVELOPE | PAPPL_KIND_POSTCARD;
  data->orient_default = IPP_ORIENT_PORTRAIT;
  data->quality_default = IPP_QUALITY_NORMAL;
  data->content_default = PAPPL_CONTENT_AUTO;
  data->scaling_default = PAPPL_SCALING_AUTO;
  // Raster documents arrive as sRGB or grey lines and go to the printer as PostScript images.
  data->raster_types = PAPPL_PWG_RASTER_TYPE_SRGB_8 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;

  // print-color-mode from SelectColor.
  data->color_supported = 0;
  data->color_default = PAPPL_COLOR_MODE_AUTO;
  for (const KeywordChoice& c : mapping.color_mode().values) {
    data->color_supported |= ColorModeBit(c.ipp);
  }
  if (pappl_color_mode_t d = ColorModeBit(mapping.color_mode().default_ipp)) {
    data->color_default = d;
  }
  if (data->color_supported == 0) {
    data->color_supported =
        model.color_device() ? PAPPL_COLOR_MODE_COLOR : PAPPL_COLOR_MODE_MONOCHROME;
    data->color_default = data->color_supported;
  }

  // sides from Duplex.
  data->sides_supported = PAPPL_SIDES_ONE_SIDED;
  data->sides_default = PAPPL_SIDES_ONE_SIDED;
  data->duplex = PAPPL_DUPLEX_NONE;
  for (const KeywordChoice& c : mapping.sides().values) data->sides_supported |= SidesBit(c.ipp);
  if (pappl_sides_t d = SidesBit(mapping.sides().default_ipp)) data->sides_default = d;
  if (data->sides_supported != PAPPL_SIDES_ONE_SIDED) data->duplex = PAPPL_DUPLEX_NORMAL;

  // printer-resolution from Resolution.
  data->num_resolution = 0;
  for (const ResolutionChoice& r : mapping.resolutions()) {
    if (data->num_resolution >= PAPPL_MAX_RESOLUTION) break;
    data->x_resolution[data->num_resolution] = r.x;
    data->y_resolution[data->num_resolution] = r.y;
    ++data->num_resolution;
  }
  if (const ResolutionChoice* r = mapping.default_resolution()) {
    data->x_default = r->x;
    data->y_default = r->y;
  }
  if (data->num_resolution == 0) {
    data->num_resolution = 1;
    data->x_resolution[0] = data->y_resolution[0] = data->x_default = data->y_default = 600;
  }

  // media from the PPD's sizes, margins from the default size's imageable area.
  data->num_media = 0;
  for (const PpdMedia* m : mapping.media()) {
    if (data->num_media >= PAPPL_MAX_MEDIA) break;
    data->media[data->num_media++] = m->pwg.c_str();
  }
  const PpdMedia* default_media = mapping.default_media();
  if (default_media != nullptr) {
    data->left_right = std::max(default_media->left, default_media->right);
    data->bottom_top = std::max(default_media->bottom, default_media->top);
  }

  // media-source from InputSlot, media-type from MediaType.
  data->num_source = 0;
  for (const KeywordChoice& c : mapping.source().values) {
    if (data->num_source >= PAPPL_MAX_SOURCE) break;
    data->source[data->num_source++] = c.ipp.c_str();
  }
  if (data->num_source == 0) data->source[data->num_source++] = "auto";
  data->num_type = 0;
  for (const KeywordChoice& c : mapping.type().values) {
    if (data->num_type >= PAPPL_MAX_TYPE) break;
    data->type[data->num_type++] = c.ipp.c_str();
  }
  if (data->num_type == 0) data->type[data->num_type++] = "stationery";
  const std::string default_type =
      mapping.type().default_ipp.empty() ? data->type[0] : mapping.type().default_ipp;

  for (int i = 0; i < data->num_source; ++i) {
    pappl_media_col_t& ready = data->media_ready[i];
    ready = pappl_media_col_t{};
    if (default_media != nullptr) {
      CopyName(ready.size_name, sizeof ready.size_name, default_media->pwg);
      ready.size_width = default_media->width;
      ready.size_length = default_media->length;
      ready.left_margin = default_media->left;
      ready.right_margin = default_media->right;
      ready.bottom_margin = default_media->bottom;
      ready.top_margin = default_media->top;
    }
    CopyName(ready.source, sizeof ready.source, data->source[i]);
    CopyName(ready.type, sizeof ready.type, default_type);
  }
  data->media_default = data->media_ready[0];
  for (int i = 0; i < data->num_source; ++i) {
    if (mapping.source().default_ipp == data->source[i]) data->media_default = data->media_ready[i];
  }

  // output-bin from OutputBin.
  data->num_bin = 0;
  data->bin_default = 0;
  for (const KeywordChoice& c : mapping.output_bin().values) {
    if (data->num_bin >= PAPPL_MAX_BIN) break;
    if (c.ipp == mapping.output_bin().default_ipp) data->bin_default = data->num_bin;
    data->bin[data->num_bin++] = c.ipp.c_str();
  }

  // finishings: PAPPL 1.3 knows only punch, staple and trim.
  data->finishings = PAPPL_FINISHINGS_NONE;
  for (const FinishingChoice& f : mapping.finishings()) {
    if (f.value == kFinishingsStaple) data->finishings |= PAPPL_FINISHINGS_STAPLE;
    if (f.value == kFinishingsPunch) data->finishings |= PAPPL_FINISHINGS_PUNCH;
    if (f.value == kFinishingsTrim) data->finishings |= PAPPL_FINISHINGS_TRIM;
  }

  // Vendor attributes: each PPD option's allowed choices and its default.
  ipp_t* vendor_attrs = ippNew();
  data->num_vendor = 0;
  for (const PpdOption* o : mapping.vendor()) {
    std::vector<const char*> values;
    std::string default_value;
    for (const PpdChoice* c : mapping.AllowedChoices(*o)) {
      values.push_back(c->ipp.c_str());
      if (c->choice == o->default_choice) default_value = c->ipp;
    }
    if (values.empty()) continue;
    if (default_value.empty()) default_value = values.front();
    data->vendor[data->num_vendor++] = o->ipp.c_str();
    const std::string supported = o->ipp + "-supported";
    const std::string def = o->ipp + "-default";
    ippAddStrings(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, supported.c_str(),
                  static_cast<int>(values.size()), nullptr, values.data());
    ippAddString(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, def.c_str(), nullptr,
                 default_value.c_str());
  }
  // The finishings beyond PAPPL's three as finishing templates (finishings-col), which CUPS 2.4
  // offers as a driverless queue's "Finishing Preset" and sends as finishings-col.
  std::vector<const char*> templates = {"none"};
  std::vector<ipp_t*> database;
  for (const FinishingChoice& f : mapping.finishings()) {
    const char* keyword = ippEnumString("finishings", f.value);
    if (keyword == nullptr || std::find_if(templates.begin(), templates.end(), [&](const char* t) {
                                return std::strcmp(t, keyword) == 0;
                              }) != templates.end()) {
      continue;
    }
    templates.push_back(keyword);
  }
  for (const char* keyword : templates) {
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "finishing-template", nullptr, keyword);
    database.push_back(col);
  }
  // (PAPPL itself advertises finishing-template-supported, as none.)
  ippAddString(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "finishings-col-supported", nullptr,
               "finishing-template");
  ippAddCollections(vendor_attrs, IPP_TAG_PRINTER, "finishings-col-database",
                    static_cast<int>(database.size()), const_cast<const ipp_t**>(database.data()));
  ippAddCollection(vendor_attrs, IPP_TAG_PRINTER, "finishings-col-default", database.front());
  for (ipp_t* col : database) ippDelete(col);

  // Presets of the choices users make together, made from what the PPD and the units allow;
  // CUPS 2.4 turns them into a driverless queue's presets (APPrinterPreset).
  const auto allows = [&](const char* keyword, const char* choice) {
    const PpdOption* o = model.Find(keyword);
    return o != nullptr && o->FindChoice(choice) != nullptr && mapping.Allows(keyword, choice);
  };
  const auto finishing = [&](int value) {
    return std::any_of(mapping.finishings().begin(), mapping.finishings().end(),
                       [&](const FinishingChoice& f) { return f.value == value; });
  };
  std::vector<ipp_t*> presets;
  const auto preset = [&](const char* name) {
    ipp_t* p = ippNew();
    ippAddString(p, IPP_TAG_ZERO, IPP_TAG_NAME, "preset-name", nullptr, name);
    presets.push_back(p);
    return p;
  };
  if (mapping.has_hard_disk() && allows("PrintModeT4410", "Hold")) {
    // Held at the printer until released at its panel; a PIN cannot be part of a preset.
    ippAddString(preset("hold"), IPP_TAG_ZERO, IPP_TAG_KEYWORD, "print-mode-t4410", nullptr,
                 "hold");
  }
  // CUPS 2.4.2 reads no preset after one with finishings (its loop over their values reuses the
  // presets' counter): the one preset with a finishing comes last.
  if (finishing(13)) {  // booklet-maker, as the finishing template CUPS offers
    ipp_t* p = preset("booklet");
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "finishing-template", nullptr,
                 "booklet-maker");
    ippAddCollection(p, IPP_TAG_ZERO, "finishings-col", col);
    ippDelete(col);
    ippAddString(p, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "sides", nullptr, "two-sided-short-edge");
  }
  if (!presets.empty()) {
    ippAddCollections(vendor_attrs, IPP_TAG_PRINTER, "job-presets-supported",
                      static_cast<int>(presets.size()), const_cast<const ipp_t**>(presets.data()));
  }
  for (ipp_t* p : presets) ippDelete(p);

  // Secure print needs somewhere to hold the job.
  if (mapping.has_hard_disk()) {
    // The longest job key the printer takes.
    ippAddInteger(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "job-password-supported",
                  vq::security::FieldMaxBytes("secureKey"));
    ippAddString(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
                 "job-password-encryption-supported", nullptr, "none");
  }
  ippAddBoolean(vendor_attrs, IPP_TAG_PRINTER, "job-account-id-supported", 1);
  ippAddOutOfBand(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_NOVALUE, "job-account-id-default");
  ippAddBoolean(vendor_attrs, IPP_TAG_PRINTER, "job-accounting-user-id-supported", 1);
  ippAddOutOfBand(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_NOVALUE, "job-accounting-user-id-default");
  ippAddBoolean(vendor_attrs, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
  // Rendering intents are the PPD's per-object choices (vendor attributes); IPP's one intent is
  // left to the printer.
  ippAddString(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
               nullptr, "auto");
  ippAddString(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
               nullptr, "auto");
  *attrs = vendor_attrs;
}

}  // namespace vqapp
