// The driver data and vendor attributes PAPPL advertises for a printer.
#include "printer-app/driver-data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "printer-app/unit-choices.h"

namespace vqapp {

namespace {

void CopyName(char* to, std::size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// The choices of an option that the units allow.
std::vector<const PpdChoice*> Allowed(const PpdOption& option, const ExcludedChoices& excluded) {
  std::vector<const PpdChoice*> out;
  for (const PpdChoice& c : option.choices) {
    if (!excluded.count({option.keyword, c.choice})) out.push_back(&c);
  }
  return out;
}

pappl_color_mode_t ColorModeOf(const std::string& choice) {
  if (choice == "Grayscale" || choice == "Gray" || choice == "Mono") {
    return PAPPL_COLOR_MODE_MONOCHROME;
  }
  if (choice == "Color" || choice == "CMYK" || choice == "RGB") return PAPPL_COLOR_MODE_COLOR;
  if (choice == "Auto") return PAPPL_COLOR_MODE_AUTO;
  return 0;
}

pappl_sides_t SidesOf(const std::string& choice) {
  if (choice == "None") return PAPPL_SIDES_ONE_SIDED;
  if (choice == "DuplexNoTumble") return PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
  if (choice == "DuplexTumble") return PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  return 0;
}

}  // namespace

bool HasHardDisk(const InstalledUnits& units) {
  const auto it = units.find("OptionHardDisk");
  return it == units.end() || it->second == "True";
}

void FillDriverData(const PpdModel& model, const InstalledUnits& units,
                    pappl_pr_driver_data_t* data, ipp_t** attrs) {
  const ExcludedChoices excluded = ChoicesUnitsRuleOut(model, units);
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
  if (const PpdOption* o = model.Find("SelectColor")) {
    for (const PpdChoice* c : Allowed(*o, excluded))
      data->color_supported |= ColorModeOf(c->choice);
    if (pappl_color_mode_t d = ColorModeOf(o->default_choice)) data->color_default = d;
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
  if (const PpdOption* o = model.Find("Duplex")) {
    for (const PpdChoice* c : Allowed(*o, excluded)) data->sides_supported |= SidesOf(c->choice);
    if (pappl_sides_t d = SidesOf(o->default_choice)) data->sides_default = d;
    if (data->sides_supported != PAPPL_SIDES_ONE_SIDED) data->duplex = PAPPL_DUPLEX_NORMAL;
  }

  // printer-resolution from Resolution ("600dpi", "600x1200dpi").
  data->num_resolution = 0;
  if (const PpdOption* o = model.Find("Resolution")) {
    for (const PpdChoice* c : Allowed(*o, excluded)) {
      if (data->num_resolution >= PAPPL_MAX_RESOLUTION) break;
      int x = 0, y = 0;
      if (std::sscanf(c->choice.c_str(), "%dx%ddpi", &x, &y) != 2) {
        x = y = std::atoi(c->choice.c_str());
      }
      if (x <= 0 || y <= 0) continue;
      data->x_resolution[data->num_resolution] = x;
      data->y_resolution[data->num_resolution] = y;
      if (c->choice == o->default_choice) {
        data->x_default = x;
        data->y_default = y;
      }
      ++data->num_resolution;
    }
  }
  if (data->num_resolution == 0) {
    data->num_resolution = 1;
    data->x_resolution[0] = data->y_resolution[0] = 600;
  }
  if (data->x_default == 0) {
    data->x_default = data->x_resolution[0];
    data->y_default = data->y_resolution[0];
  }

  // media from the PPD's sizes, margins from the default size's imageable area.
  data->num_media = 0;
  for (const PpdMedia& m : model.media()) {
    if (data->num_media >= PAPPL_MAX_MEDIA) break;
    if (excluded.count({"PageSize", m.choice})) continue;
    data->media[data->num_media++] = m.pwg.c_str();
  }
  const PpdOption* page_size = model.Find("PageSize");
  const PpdMedia* default_media =
      page_size ? model.FindMediaChoice(page_size->default_choice) : nullptr;
  if (default_media == nullptr && !model.media().empty()) default_media = &model.media().front();
  if (default_media != nullptr) {
    data->left_right = std::max(default_media->left, default_media->right);
    data->bottom_top = std::max(default_media->bottom, default_media->top);
  }

  // media-source from InputSlot, media-type from MediaType.
  data->num_source = 0;
  std::string default_source;
  if (const PpdOption* o = model.Find("InputSlot")) {
    for (const PpdChoice* c : Allowed(*o, excluded)) {
      if (data->num_source >= PAPPL_MAX_SOURCE) break;
      data->source[data->num_source++] = c->ipp.c_str();
      if (c->choice == o->default_choice) default_source = c->ipp;
    }
  }
  if (data->num_source == 0) data->source[data->num_source++] = "auto";
  data->num_type = 0;
  std::string default_type;
  if (const PpdOption* o = model.Find("MediaType")) {
    for (const PpdChoice* c : Allowed(*o, excluded)) {
      if (data->num_type >= PAPPL_MAX_TYPE) break;
      data->type[data->num_type++] = c->ipp.c_str();
      if (c->choice == o->default_choice) default_type = c->ipp;
    }
  }
  if (data->num_type == 0) data->type[data->num_type++] = "stationery";
  if (default_type.empty()) default_type = data->type[0];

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
    if (default_source == data->source[i]) data->media_default = data->media_ready[i];
  }

  // output-bin from OutputBin.
  data->num_bin = 0;
  data->bin_default = 0;
  if (const PpdOption* o = model.Find("OutputBin")) {
    for (const PpdChoice* c : Allowed(*o, excluded)) {
      if (data->num_bin >= PAPPL_MAX_BIN) break;
      if (c->choice == o->default_choice) data->bin_default = data->num_bin;
      data->bin[data->num_bin++] = c->ipp.c_str();
    }
  }

  // finishings: PAPPL 1.3 knows only punch, staple and trim.
  data->finishings = PAPPL_FINISHINGS_NONE;
  const auto any_allowed = [&](const char* keyword) {
    const PpdOption* o = model.Find(keyword);
    if (o == nullptr) return false;
    for (const PpdChoice* c : Allowed(*o, excluded)) {
      if (c->choice != "None" && c->choice != "False") return true;
    }
    return false;
  };
  if (any_allowed("Staple")) data->finishings |= PAPPL_FINISHINGS_STAPLE;
  if (any_allowed("Punch")) data->finishings |= PAPPL_FINISHINGS_PUNCH;
  // Trimming is done by the perfect binder.
  if (any_allowed("PerfectBindMode") && any_allowed("PerfectBindTrim")) {
    data->finishings |= PAPPL_FINISHINGS_TRIM;
  }

  // Vendor attributes: each PPD option's allowed choices and its default.
  ipp_t* vendor_attrs = ippNew();
  data->num_vendor = 0;
  for (const PpdOption* o : VendorOptions(model, PAPPL_MAX_VENDOR)) {
    std::vector<const char*> values;
    std::string default_value;
    for (const PpdChoice* c : Allowed(*o, excluded)) {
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
  // Secure print needs somewhere to hold the job.
  if (HasHardDisk(units)) {
    ippAddInteger(vendor_attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "job-password-supported", 8);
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
