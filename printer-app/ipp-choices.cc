// A job's IPP choices and the PPD options they stand for.
#include "printer-app/ipp-choices.h"

#include <cups/ppd.h>

#include <array>
#include <cstring>
#include <string_view>

#include "owners/cups-owners.h"

namespace vqapp {

namespace {

// The finishings a job may ask for and the PPD choice each stands for. PAPPL 1.3 advertises only
// none, punch, staple and trim; the rest are accepted from jobs all the same.
struct FinishingChoice {
  int value;
  std::string_view keyword;
  std::string_view choice;  // empty: the option's first choice other than None/False
};
constexpr std::array<FinishingChoice, 17> kFinishings = {{
    {4, "Staple", ""},               // staple
    {20, "Staple", "1UpperLeft"},    // staple-top-left
    {22, "Staple", "1UpperRight"},   // staple-top-right
    {28, "Staple", "2Left"},         // staple-dual-left
    {29, "Staple", "2Top"},          // staple-dual-top
    {30, "Staple", "2Right"},        // staple-dual-right
    {8, "Staple", "Saddle"},         // saddle-stitch
    {5, "Punch", ""},                // punch
    {74, "Punch", "2HoleLeft"},      // punch-dual-left
    {75, "Punch", "2HoleTop"},       // punch-dual-top
    {78, "Punch", "3HoleLeft"},      // punch-triple-left
    {82, "Punch", "4HoleLeft"},      // punch-quad-left
    {93, "Fold", "HalfFold"},        // fold-half
    {96, "Fold", "TriFoldIn"},       // fold-letter
    {100, "Fold", "ZFold"},          // fold-z
    {13, "Combination", "Booklet"},  // booklet-maker
    {14, "Offset", "True"},          // jog-offset
}};
constexpr int kFinishingTrim = 11;
constexpr int kFinishingNone = 3;

const char* ColorChoice(const std::string& mode) {
  if (mode == "monochrome" || mode == "auto-monochrome" || mode == "process-monochrome" ||
      mode == "bi-level") {
    return "Grayscale";
  }
  if (mode == "color") return "Color";
  return "Auto";
}

const char* SidesChoice(const std::string& sides) {
  if (sides == "two-sided-long-edge") return "DuplexNoTumble";
  if (sides == "two-sided-short-edge") return "DuplexTumble";
  return "None";
}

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
    c.resolution = ippGetResolution(attr, 0, &y, &units);
  }
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "print-quality")) {
    c.quality = ippGetInteger(attr, 0);
  }
  c.copies = options.copies > 0 ? options.copies : 1;
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "finishings")) {
    for (int i = 0; i < ippGetCount(attr); ++i) c.finishings.push_back(ippGetInteger(attr, i));
  } else {
    if (options.finishings & PAPPL_FINISHINGS_STAPLE) c.finishings.push_back(4);
    if (options.finishings & PAPPL_FINISHINGS_PUNCH) c.finishings.push_back(5);
    if (options.finishings & PAPPL_FINISHINGS_TRIM) c.finishings.push_back(kFinishingTrim);
  }
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "multiple-document-handling")) {
    const char* value = ippGetString(attr, 0, nullptr);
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
  if (data.num_bin > 0) c.output_bin = data.bin[data.bin_default];
  ipp_t* defaults = papplPrinterGetDriverAttributes(printer);
  for (int i = 0; i < data.num_vendor; ++i) {
    const std::string name = data.vendor[i];
    std::string value = AttrString(request, name.c_str());
    if (value.empty()) value = AttrString(defaults, (name + "-default").c_str());
    if (!value.empty()) c.vendor.emplace_back(name, value);
  }
  ippDelete(defaults);

  if (std::string v = AttrString(request, "media"); !v.empty()) c.media = v;
  if (ipp_attribute_t* col = ippFindAttribute(request, "media-col", IPP_TAG_BEGIN_COLLECTION)) {
    ipp_t* media_col = ippGetCollection(col, 0);
    if (std::string v = AttrString(media_col, "media-size-name"); !v.empty()) c.media = v;
    if (ipp_attribute_t* size =
            ippFindAttribute(media_col, "media-size", IPP_TAG_BEGIN_COLLECTION)) {
      ipp_t* dims = ippGetCollection(size, 0);
      ipp_attribute_t* x = ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER);
      ipp_attribute_t* y = ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER);
      if (x && y) {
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

bool ToPpdOptions(const PpdModel& model, const ExcludedChoices& excluded, const IppChoices& choices,
                  std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
  // Adds keyword=choice when the PPD has it and the units allow it.
  const auto add = [&](const char* keyword, const std::string& choice, const char* attribute,
                       const std::string& value) {
    const PpdOption* option = model.Find(keyword);
    if (option == nullptr) return true;
    if (option->FindChoice(choice) == nullptr || excluded.count({keyword, choice})) {
      error = std::string("unsupported ") + attribute + " '" + value + "'";
      return false;
    }
    out.emplace_back(keyword, choice);
    return true;
  };
  const auto by_ipp = [&](const char* keyword, const std::string& value, const char* attribute) {
    if (value.empty()) return true;
    const PpdOption* option = model.Find(keyword);
    const PpdChoice* choice = option ? option->FindIpp(value) : nullptr;
    if (choice == nullptr) {
      error = std::string("unsupported ") + attribute + " '" + value + "'";
      return false;
    }
    return add(keyword, choice->choice, attribute, value);
  };

  if (!choices.media.empty()) {
    const PpdMedia* media = model.FindMediaPwg(choices.media);
    if (media == nullptr) {
      error = "unsupported media '" + choices.media + "'";
      return false;
    }
    if (!add("PageSize", media->choice, "media", choices.media)) return false;
    if (!add("PageRegion", media->choice, "media", choices.media)) return false;
  }
  if (!by_ipp("InputSlot", choices.source, "media-source")) return false;
  if (!by_ipp("MediaType", choices.type, "media-type")) return false;
  if (!add("Duplex", SidesChoice(choices.sides), "sides", choices.sides)) return false;
  if (!by_ipp("OutputBin", choices.output_bin, "output-bin")) return false;
  if (!choices.color_mode.empty() && !add("SelectColor", ColorChoice(choices.color_mode),
                                          "print-color-mode", choices.color_mode)) {
    return false;
  }
  if (const PpdOption* res = model.Find("Resolution")) {
    std::string choice;
    if (choices.resolution > 0) {
      choice = std::to_string(choices.resolution) + "dpi";
    } else if (choices.quality == IPP_QUALITY_HIGH && !res->choices.empty()) {
      choice = res->choices.back().choice;
    } else if (choices.quality != 0 && !res->choices.empty()) {
      choice = res->choices.front().choice;
    }
    if (!choice.empty() && !add("Resolution", choice, "printer-resolution", choice)) return false;
  }
  if (const PpdOption* collate = model.Find("Collate")) {
    const std::string choice = choices.collate && choices.copies > 1 ? "True" : "False";
    if (collate->FindChoice(choice)) out.emplace_back("Collate", choice);
  }

  for (int value : choices.finishings) {
    if (value == kFinishingNone) continue;
    if (value == kFinishingTrim) {
      if (!add("PerfectBindTrim", "True", "finishings", "trim")) return false;
      continue;
    }
    const FinishingChoice* found = nullptr;
    for (const FinishingChoice& f : kFinishings) {
      if (f.value == value) found = &f;
    }
    const char* name = ippEnumString("finishings", value);
    const PpdOption* option = found ? model.Find(std::string(found->keyword)) : nullptr;
    if (option == nullptr) {
      error = std::string("unsupported finishings '") + name + "'";
      return false;
    }
    std::string choice(found->choice);
    if (choice.empty()) {
      for (const PpdChoice& c : option->choices) {
        if (c.choice != "None" && c.choice != "False" &&
            !excluded.count({option->keyword, c.choice})) {
          choice = c.choice;
          break;
        }
      }
    }
    if (!add(option->keyword.c_str(), choice, "finishings", name)) return false;
  }

  // Vendor attributes after the standard ones, so that an explicit choice wins.
  for (const auto& [name, value] : choices.vendor) {
    const PpdOption* option = model.FindIpp(name);
    if (option == nullptr) continue;
    const PpdChoice* choice = option->FindIpp(value);
    if (choice == nullptr || excluded.count({option->keyword, choice->choice})) {
      error = "unsupported " + name + " '" + value + "'";
      return false;
    }
    bool replaced = false;
    for (auto& [keyword, current] : out) {
      if (keyword == option->keyword) {
        current = choice->choice;
        replaced = true;
      }
    }
    if (!replaced) out.emplace_back(option->keyword, choice->choice);
  }
  return true;
}

bool CheckConstraints(const PpdModel& model, const InstalledUnits& units,
                      const std::vector<std::pair<std::string, std::string>>& options,
                      std::string& error) {
  const vq::cups::UniquePpdFile ppd(ppdOpenFile(model.path().c_str()));
  if (!ppd) {
    error = "the printer's PPD cannot be read";
    return false;
  }
  ppdMarkDefaults(ppd.get());
  for (const auto& [keyword, choice] : units)
    ppdMarkOption(ppd.get(), keyword.c_str(), choice.c_str());
  for (const auto& [keyword, choice] : options) {
    ppdMarkOption(ppd.get(), keyword.c_str(), choice.c_str());
  }
  for (const auto& [keyword, choice] : options) {
    cups_option_t* conflicts = nullptr;
    const int count = cupsGetConflicts(ppd.get(), keyword.c_str(), choice.c_str(), &conflicts);
    if (count > 0) {
      const PpdOption* mine = model.Find(keyword);
      std::string other = conflicts[0].name;
      for (int i = 0; i < count; ++i) {
        if (keyword != conflicts[i].name) {
          other = std::string(conflicts[i].name) + "=" + conflicts[i].value;
          break;
        }
      }
      cupsFreeOptions(count, conflicts);
      error = "conflicting options: " + (mine ? mine->keyword : keyword) + "=" + choice + " and " +
              other;
      return false;
    }
    cupsFreeOptions(count, conflicts);
  }
  return true;
}

}  // namespace vqapp
