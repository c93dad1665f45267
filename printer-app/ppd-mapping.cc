// The PPD<->IPP mapping of one printer, both ways.
#include "printer-app/ppd-mapping.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "owners/cups-options.h"
#include "printer-app/ipp-names.h"

namespace vqapp {

namespace {

// The standard (PWG 5100.7, 5101.1) keyword of a PPD choice where IPP has one. Choices without
// one are named by IppKeyword ("Tray1" -> "tray-1"); that name is also taken where it differs.
struct StandardName {
  std::string_view keyword, choice, ipp;
};
// Rows match on keyword and choice together. Several choices may share one IPP name: Grayscale,
// Gray and Mono all give monochrome, and MakeKeywordAttribute then keeps the first one the PPD
// lists.
constexpr std::array<StandardName, 17> kStandardNames = {{
    {"InputSlot", "BypassTray", "by-pass-tray"},
    {"InputSlot", "LCT", "large-capacity"},
    {"MediaType", "Plain", "stationery"},
    {"MediaType", "Recycled", "stationery-recycled"},
    {"MediaType", "Coated", "stationery-coated"},
    {"MediaType", "Glossy", "photographic-glossy"},
    {"MediaType", "Tab", "tab-stock"},
    {"OutputBin", "TopTray", "top"},
    {"OutputBin", "LargeStacker", "stacker"},
    {"Duplex", "None", "one-sided"},
    {"Duplex", "DuplexNoTumble", "two-sided-long-edge"},
    {"Duplex", "DuplexTumble", "two-sided-short-edge"},
    {"SelectColor", "Auto", "auto"},
    {"SelectColor", "Color", "color"},
    {"SelectColor", "Grayscale", "monochrome"},
    {"SelectColor", "Gray", "monochrome"},
    {"SelectColor", "Mono", "monochrome"},
}};

// Options whose choices have no IPP keyword but the standard ones above.
bool OnlyStandardNames(std::string_view keyword) {
  // For these two, a choice without a row above is left out of the attribute instead of being
  // advertised under its IppKeyword name.
  return keyword == "Duplex" || keyword == "SelectColor";
}

// IPP's other names for a value: print-color-mode's monochrome renderings all print in grey.
struct Synonym {
  std::string_view ipp, means;
};
constexpr std::array<Synonym, 3> kSynonyms = {{
    {"auto-monochrome", "monochrome"},
    {"process-monochrome", "monochrome"},
    {"bi-level", "monochrome"},
}};

// The finishings a job may ask for and the PPD choice each stands for; an empty choice is the
// option's first choice the units allow other than None/False.
struct FinishingName {
  int value;
  std::string_view keyword;
  std::string_view choice;
};
// Make drops a row when the PPD lacks the option or the units rule the choice out, so 28 is
// offered only where Staple has an allowed 2Left. The rows' order becomes the order of
// finishings().
constexpr std::array<FinishingName, 17> kFinishingNames = {{
    {kFinishingsStaple, "Staple", ""},  // staple
    {20, "Staple", "1UpperLeft"},       // staple-top-left
    {22, "Staple", "1UpperRight"},      // staple-top-right
    {28, "Staple", "2Left"},            // staple-dual-left
    {29, "Staple", "2Top"},             // staple-dual-top
    {30, "Staple", "2Right"},           // staple-dual-right
    {8, "Staple", "Saddle"},            // saddle-stitch
    {kFinishingsPunch, "Punch", ""},    // punch
    {74, "Punch", "2HoleLeft"},         // punch-dual-left
    {75, "Punch", "2HoleTop"},          // punch-dual-top
    {78, "Punch", "3HoleLeft"},         // punch-triple-left
    {82, "Punch", "4HoleLeft"},         // punch-quad-left
    {93, "Fold", "HalfFold"},           // fold-half
    {96, "Fold", "TriFoldIn"},          // fold-letter
    {100, "Fold", "ZFold"},             // fold-z
    {13, "Combination", "Booklet"},     // booklet-maker
    {14, "Offset", "True"},             // jog-offset
}};

// The PPD options the standard attributes and the job's security attributes (job-password,
// job-account-id, job-accounting-user-id, which the filter's core turns into these switches)
// set; they are never vendor attributes.
constexpr std::array<std::string_view, 12> kStandardOptions = {"PageSize",
                                                               "PageRegion",
                                                               "InputSlot",
                                                               "MediaType",
                                                               "Duplex",
                                                               "Collate",
                                                               "OutputBin",
                                                               "SelectColor",
                                                               "Resolution",
                                                               "VQSecurePrintT4410",
                                                               "VQAuthenticationT4410",
                                                               "VQSectionManagementT4410"};

// The vendor attributes' order of preference: what changes the printer's stream first, then the
// finishing and paper choices users make most; then the rest in the PPD's order.
constexpr std::array<std::string_view, 24> kPreferredVendor = {
    "PrintModeT4410", "HoldLocT4410",  "ColorConfig", "TextScreen",      "ImageScreen",
    "Staple",         "Punch",         "Fold",        "Offset",          "Combination",
    "VQMediaColor",   "VQMediaWeight", "Binding",     "PerfectBindMode", "FrontCoverPage",
    "BackCoverPage",  "OutputFaceup",  "GlossyMode",  "PureBlack",       "DestinationProfile",
    "Rotate180",      "PrintPosition", "DateStamp",   "CbJobInformation"};

bool IsOff(const std::string& choice) {
  return choice == "None" || choice == "False";
}

}  // namespace

// Advertised keywords are searched before aliases, so an alias can't hide one. An alias is looked
// up again by the name it stands for; this ends because Make and MakeKeywordAttribute only add
// aliases for names that resolve to an advertised keyword, never to themselves.
const PpdChoice* KeywordAttribute::Find(const std::string& ipp) const {
  for (const KeywordChoice& v : values) {
    if (v.ipp == ipp) return v.choice;
  }
  for (const auto& [alias, means] : aliases) {
    if (alias == ipp) return Find(means);
  }
  return nullptr;
}

// The order of the steps matters: model_ and excluded_ must be set before anything calls Allows,
// AllowedChoices or MakeKeywordAttribute. The lists built here hold pointers into model, not
// copies. After Make returns, the members stay as they are, apart from the marks in the open PPD.
std::shared_ptr<PpdMapping> PpdMapping::Make(const PpdModel& model, const InstalledUnits& units,
                                             std::string& error) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<PpdMapping> mapping(new PpdMapping);
  mapping->ppd_.reset(ppdOpenFile(model.path().c_str()));
  if (!mapping->ppd_) {
    error = "unable to open the PPD " + model.path();
    return nullptr;
  }
  mapping->model_ = &model;
  mapping->units_ = units;
  // Every list below is filtered through this set. Filled later, it would let choices of units
  // that aren't installed be advertised.
  mapping->excluded_ = ChoicesUnitsRuleOut(model, mapping->ppd_.get(), units);
  PpdMapping& m = *mapping;

  for (const PpdMedia& media : model.media()) {
    if (m.Allows("PageSize", media.choice)) m.media_.push_back(&media);
  }
  if (const PpdOption* page_size = model.Find("PageSize")) {
    m.default_media_ = model.FindMediaChoice(page_size->default_choice);
  }
  // The default is missing from the model when the PPD names none or when Load found no PWG name
  // for that size. The first size then stands in, so this is null only when the model has no sizes
  // at all.
  if (m.default_media_ == nullptr && !model.media().empty()) {
    m.default_media_ = &model.media().front();
  }

  m.MakeKeywordAttribute(m.source_, "media-source", "InputSlot");
  // PAPPL advertises media-source auto besides the printer's trays: the PPD's default tray.
  if (!m.source_.values.empty() && m.source_.Find("auto") == nullptr) {
    // The alias points at the default tray's keyword, so with a default of Tray1, "auto" finds the
    // same choice as "tray-1". When the units rule the default out, default_ipp is empty and the
    // first allowed tray is used.
    m.source_.aliases.emplace_back("auto", m.source_.default_ipp.empty()
                                               ? m.source_.values.front().ipp
                                               : m.source_.default_ipp);
  }
  m.MakeKeywordAttribute(m.type_, "media-type", "MediaType");
  m.MakeKeywordAttribute(m.output_bin_, "output-bin", "OutputBin");
  m.MakeKeywordAttribute(m.sides_, "sides", "Duplex");
  m.MakeKeywordAttribute(m.color_mode_, "print-color-mode", "SelectColor");
  for (const Synonym& s : kSynonyms) {
    // Without a monochrome choice the synonyms are not added, and a job asking for "bi-level" is
    // refused as unsupported instead of being printed in some other mode.
    if (m.color_mode_.Find(std::string(s.means))) {
      m.color_mode_.aliases.emplace_back(s.ipp, s.means);
    }
  }

  // printer-resolution from Resolution ("600dpi", "600x1200dpi").
  if (const PpdOption* o = model.Find("Resolution")) {
    for (const PpdChoice* c : m.AllowedChoices(*o)) {
      int x = 0, y = 0;
      // "600x1200dpi" fills both numbers. "600dpi" fills only the first, so the count is 1 and
      // atoi gives 600 for both axes. A choice that doesn't start with a number gives 0 and is
      // dropped below.
      if (std::sscanf(c->choice.c_str(), "%dx%ddpi", &x, &y) != 2) {
        x = y = std::atoi(c->choice.c_str());
      }
      // The PPD's order is kept, and ResolutionFor relies on it: it takes the first entry as the
      // lowest resolution and the last as the highest.
      if (x > 0 && y > 0) m.resolutions_.push_back({x, y, c});
    }
  }

  for (const FinishingName& f : kFinishingNames) {
    const PpdOption* option = model.Find(std::string(f.keyword));
    if (option == nullptr) continue;
    const PpdChoice* choice = nullptr;
    for (const PpdChoice* c : m.AllowedChoices(*option)) {
      // With Staple choices None, 1UpperLeft and 2Left all allowed, the plain staple value has an
      // empty choice and takes 1UpperLeft, the first that isn't off. Value 28 skips on until it
      // meets 2Left exactly.
      if (f.choice.empty() ? !IsOff(c->choice) : c->choice == f.choice) {
        choice = c;
        break;
      }
    }
    if (choice != nullptr) m.finishings_.push_back({f.value, option, choice});
  }
  // Trimming is done by the perfect binder.
  const PpdOption* trim = model.Find("PerfectBindTrim");
  const PpdOption* bind = model.Find("PerfectBindMode");
  // Trim is offered only when the trimming choice is allowed and at least one binding mode other
  // than None or False is too, since without a usable binder nothing would do the trimming.
  if (trim && bind && trim->FindChoice("True") && m.Allows(trim->keyword, "True")) {
    for (const PpdChoice* c : m.AllowedChoices(*bind)) {
      if (!IsOff(c->choice)) {
        m.finishings_.push_back({kFinishingsTrim, trim, trim->FindChoice("True")});
        break;
      }
    }
  }

  // Vendor attributes: the options no standard attribute stands for, installable ones aside.
  const auto eligible = [](const PpdOption& o) {
    return o.group != kInstallableGroup && !o.choices.empty() &&
           std::find(kStandardOptions.begin(), kStandardOptions.end(), o.keyword) ==
               kStandardOptions.end();
  };
  // The preferred options go in first because the list is capped at PAPPL_MAX_VENDOR, the size of
  // the vendor array in PAPPL's driver data. When the PPD has more options than fit, the ones cut
  // off are then the less preferred.
  for (std::string_view keyword : kPreferredVendor) {
    const PpdOption* option = model.Find(std::string(keyword));
    if (option && eligible(*option) && m.vendor_.size() < PAPPL_MAX_VENDOR) {
      m.vendor_.push_back(option);
    }
  }
  for (const PpdOption& option : model.options()) {
    if (m.vendor_.size() >= PAPPL_MAX_VENDOR) break;
    // Comparing addresses is enough to spot options already taken, because Find and options() both
    // refer to the elements of the same vector in the model.
    if (eligible(option) &&
        std::find(m.vendor_.begin(), m.vendor_.end(), &option) == m.vendor_.end()) {
      m.vendor_.push_back(&option);
    }
  }
  return mapping;
}

// Fills the attribute from the option's allowed choices in the PPD's order. When the PPD has no
// such option, only the name is set: option stays null and values empty, which ToPpdOptions reads
// as nothing to set.
void PpdMapping::MakeKeywordAttribute(KeywordAttribute& attribute, const char* name,
                                      const char* keyword) {
  attribute.name = name;
  attribute.option = model_->Find(keyword);
  if (attribute.option == nullptr) return;
  for (const PpdChoice* c : AllowedChoices(*attribute.option)) {
    std::string ipp;
    for (const StandardName& s : kStandardNames) {
      if (s.keyword == keyword && s.choice == c->choice) ipp = s.ipp;
    }
    if (ipp.empty()) {
      if (OnlyStandardNames(keyword)) continue;
      ipp = c->ipp;
    }
    // With both Gray and Mono in the PPD, each maps to monochrome. Only the first is kept, so an
    // advertised keyword stands for exactly one choice.
    if (std::any_of(attribute.values.begin(), attribute.values.end(),
                    [&](const KeywordChoice& v) { return v.ipp == ipp; })) {
      continue;  // two choices of one meaning: the first stands for it
    }
    // A job may still use the name made from the PPD's choice where the standard keyword differs.
    // Skipping equal names also keeps Find from chasing an alias to itself.
    if (ipp != c->ipp) attribute.aliases.emplace_back(c->ipp, ipp);
    attribute.values.push_back({ipp, c});
    if (c->choice == attribute.option->default_choice) attribute.default_ipp = ipp;
  }
}

// Only pairs the units rule out are listed, so a keyword or choice the PPD doesn't have counts as
// allowed too. Callers check separately that it exists.
bool PpdMapping::Allows(const std::string& keyword, const std::string& choice) const {
  return excluded_.count({keyword, choice}) == 0;
}

bool HasHardDisk(const InstalledUnits& units) {
  const auto it = units.find("OptionHardDisk");
  // A printer whose units say nothing about the disk counts as having one; any value other than
  // "True" counts as not having it.
  return it == units.end() || it->second == "True";
}

bool PpdMapping::has_hard_disk() const {
  return HasHardDisk(units_);
}

// When the units rule the PPD's default out, or its text gave no resolution, the first usable one
// stands in. The result is null only when there are none.
const ResolutionChoice* PpdMapping::default_resolution() const {
  const PpdOption* o = model_->Find("Resolution");
  for (const ResolutionChoice& r : resolutions_) {
    if (o && r.choice->choice == o->default_choice) return &r;
  }
  return resolutions_.empty() ? nullptr : &resolutions_.front();
}

const ResolutionChoice* PpdMapping::ResolutionFor(int resolution, int quality) const {
  if (resolutions_.empty()) return nullptr;
  if (resolution > 0) {
    for (const ResolutionChoice& r : resolutions_) {
      // Only the horizontal resolution is compared: if the PPD lists 600dpi before 600x1200dpi, a
      // request for 600 gets 600dpi.
      if (r.x == resolution) return &r;
    }
    return nullptr;
  }
  // Quality 0 means the job named none and falls through to the default. Any other value but high
  // takes the first entry.
  if (quality == IPP_QUALITY_HIGH) return &resolutions_.back();
  if (quality != 0) return &resolutions_.front();
  return default_resolution();
}

void PpdMapping::SettleResolution(ipp_t* request) const {
  // IPP_TAG_ZERO matches the attribute whatever its value type, so whatever resolution the request
  // already carries is left alone.
  if (ippFindAttribute(request, "printer-resolution", IPP_TAG_ZERO) != nullptr) return;
  ipp_attribute_t* quality = ippFindAttribute(request, "print-quality", IPP_TAG_ENUM);
  // With no print-quality either, 0 selects the PPD's default, which is then written into the
  // request as well. The result is null only when the printer has no resolutions, and the request
  // then stays unchanged.
  const ResolutionChoice* r = ResolutionFor(0, quality ? ippGetInteger(quality, 0) : 0);
  if (r != nullptr) {
    ippAddResolution(request, IPP_TAG_JOB, "printer-resolution", IPP_RES_PER_INCH, r->x, r->y);
  }
}

// The pointers refer to the option's own choices, so they last as long as the model does. The
// PPD's order is kept, which the callers that take the first suitable choice depend on.
std::vector<const PpdChoice*> PpdMapping::AllowedChoices(const PpdOption& option) const {
  std::vector<const PpdChoice*> out;
  for (const PpdChoice& c : option.choices) {
    if (Allows(option.keyword, c.choice)) out.push_back(&c);
  }
  return out;
}

// Appends to out in a fixed order: standard attributes, finishings, then vendor attributes, which
// may overwrite earlier entries. Out is not cleared first, and after a failure it may hold part of
// the job's options.
bool PpdMapping::ToPpdOptions(const IppChoices& choices, PpdOptions& out,
                              std::string& error) const {
  const auto unsupported = [&](const std::string& attribute, const std::string& value) {
    error = "unsupported " + attribute + " '" + value + "'";
    return false;
  };
  // Adds keyword=choice when the PPD has the option and the units allow the choice.
  const auto add = [&](const std::string& keyword, const std::string& choice,
                       const std::string& attribute, const std::string& value) {
    const PpdOption* option = model_->Find(keyword);
    // An attribute the PPD has no option for is passed over without an error; only a choice that
    // is missing or ruled out by the units fails the job.
    if (option == nullptr) return true;
    if (option->FindChoice(choice) == nullptr || !Allows(keyword, choice)) {
      return unsupported(attribute, value);
    }
    out.emplace_back(keyword, choice);
    return true;
  };
  const auto by_keyword = [&](const KeywordAttribute& attribute, const std::string& value) {
    // An empty value means the job didn't name the attribute. Nothing is added then, and the PPD's
    // default stays in force.
    if (value.empty() || attribute.option == nullptr) return true;
    const PpdChoice* choice = attribute.Find(value);
    if (choice == nullptr) return unsupported(attribute.name, value);
    out.emplace_back(attribute.option->keyword, choice->choice);
    return true;
  };

  if (!choices.media.empty()) {
    const PpdMedia* media = model_->FindMediaPwg(choices.media);
    if (media == nullptr) return unsupported("media", choices.media);
    if (!add("PageSize", media->choice, "media", choices.media)) return false;
    if (!add("PageRegion", media->choice, "media", choices.media)) return false;
  }
  if (!by_keyword(source_, choices.source)) return false;
  if (!by_keyword(type_, choices.type)) return false;
  // Unlike the other attributes, missing sides are filled in as one-sided, so a PPD whose Duplex
  // default is two-sided doesn't make such a job print on both sides.
  if (!by_keyword(sides_, choices.sides.empty() ? "one-sided" : choices.sides)) return false;
  if (!by_keyword(output_bin_, choices.output_bin)) return false;
  if (!by_keyword(color_mode_, choices.color_mode)) return false;
  if (!resolutions_.empty()) {
    // This can be null only when the job names a resolution the printer lacks, because the list
    // isn't empty and the quality and default paths always return an entry.
    const ResolutionChoice* chosen = ResolutionFor(choices.resolution, choices.quality);
    if (chosen == nullptr) {
      return unsupported("printer-resolution", std::to_string(choices.resolution) + "dpi");
    }
    // A job that names neither keeps the PPD's default, which is marked already.
    if (choices.resolution == 0 && choices.quality == 0) chosen = nullptr;
    if (chosen != nullptr) out.emplace_back("Resolution", chosen->choice->choice);
  }
  if (const PpdOption* collate = model_->Find("Collate")) {
    // One copy is the same collated or not: MarkAndCheck takes whichever the constraints allow.
    const std::string choice = choices.collate && choices.copies > 1 ? "True" : "False";
    // Collate=False is written out even for a single copy, because MarkAndCheck can only switch an
    // entry it finds in the options.
    if (collate->FindChoice(choice)) out.emplace_back("Collate", choice);
  }

  for (int value : choices.finishings) {
    if (value == kFinishingsNone) continue;
    const FinishingChoice* found = nullptr;
    for (const FinishingChoice& f : finishings_) {
      if (f.value == value && found == nullptr) found = &f;
    }
    if (found == nullptr) {
      const char* name = ippEnumString("finishings", value);
      return unsupported("finishings", name ? name : std::to_string(value));
    }
    out.emplace_back(found->option->keyword, found->choice->choice);
  }

  // Vendor attributes after the standard ones, so that an explicit choice wins.
  for (const auto& [name, value] : choices.vendor) {
    // A vendor name the PPD doesn't know is ignored, while an unknown or ruled-out value of a
    // known option fails the job.
    const PpdOption* option = model_->FindIpp(name);
    if (option == nullptr) continue;
    const PpdChoice* choice = option->FindIpp(value);
    if (choice == nullptr || !Allows(option->keyword, choice->choice)) {
      return unsupported(name, value);
    }
    bool replaced = false;
    // If finishing 20 has already put Staple=1UpperLeft in the list and the vendor attribute asks
    // for 2Left, the entry is rewritten in place. Appending instead would leave two different
    // choices for one option.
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

// The caller must hold ppd_mutex_: the marks live in the PPD that all jobs of this printer share,
// and the method changes them although it is const.
bool PpdMapping::MarkAndCheck(PpdOptions& options, int copies, std::string& error) const {
  ppd_file_t* ppd = ppd_.get();
  // Starting again from the defaults drops the marks the previous job left behind.
  ppdMarkDefaults(ppd);
  // The units must be marked before conflicts are looked for, since a PPD's constraints can depend
  // on installable options.
  for (const auto& [keyword, choice] : units_) ppdMarkOption(ppd, keyword.c_str(), choice.c_str());
  // libcups orders feature code of one order dependency as the choices were marked: only the
  // choices other than the defaults are marked, by keyword, so that the same job always gets the
  // same setup.
  std::vector<const std::pair<std::string, std::string>*> chosen;
  for (const auto& option : options) {
    if (ppdFindOption(ppd, option.first.c_str()) == nullptr) continue;
    const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option.first.c_str());
    // With the defaults and units just marked, an equal choice is in force already. Skipping it
    // keeps a job that spells out a default the same as one that leaves it out.
    if (marked != nullptr && option.second == marked->choice) continue;
    chosen.push_back(&option);
  }
  // Chosen holds pointers into options, so options must not grow or shrink until the marking below
  // is done. The stable sort keeps entries of one keyword in the order the job gave them.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto* a, const auto* b) { return a->first < b->first; });
  for (const auto* option : chosen)
    ppdMarkOption(ppd, option->first.c_str(), option->second.c_str());

  // One copy comes out the same collated or not: Collate takes the choice the constraints allow
  // (the finisher staples only collated sets).
  if (copies <= 1) {
    for (auto& [keyword, choice] : options) {
      if (keyword != "Collate" || choice != "False") continue;
      // This asks what Collate=False would conflict with among the current marks, so it must come
      // after the job's other choices are marked. If stapling needs collated sets, the answer
      // isn't empty.
      const auto conflicts = vq::cups::UniqueOptions::Filled(
          [&](cups_option_t** out) { return cupsGetConflicts(ppd, "Collate", "False", out); });
      if (conflicts.count() > 0 &&
          ppdFindChoice(ppdFindOption(ppd, "Collate"), "True") != nullptr) {
        // The list and the mark change together: the check below reads its choices from the list
        // and weighs them against the marks.
        choice = "True";
        ppdMarkOption(ppd, "Collate", "True");
      }
    }
  }

  // Each choice is checked with the whole job marked, so a clash is found whichever of the two
  // options comes first. The first conflict in the list's order ends the job.
  for (const auto& [keyword, choice] : options) {
    const auto conflicts = vq::cups::UniqueOptions::Filled([&](cups_option_t** out) {
      return cupsGetConflicts(ppd, keyword.c_str(), choice.c_str(), out);
    });
    if (conflicts.count() > 0) {
      // The conflicts may include the option being tested. The loop looks for a different one, so
      // that the message names both sides, and the bare name set here remains only when there is
      // none.
      std::string other = conflicts[0].name;
      for (int i = 0; i < conflicts.count(); ++i) {
        if (keyword != conflicts[i].name) {
          other = std::string(conflicts[i].name) + "=" + conflicts[i].value;
          break;
        }
      }
      error = "conflicting options: " + keyword + "=" + choice + " and " + other;
      return false;
    }
  }
  return true;
}

bool PpdMapping::PrepareJob(const IppChoices& choices, PpdOptions& out, std::string& error) const {
  if (!ToPpdOptions(choices, out, error)) return false;
  // Only the marking needs the lock. ToPpdOptions reads members that don't change after Make, so
  // several jobs can translate their choices at once and wait only here.
  const std::lock_guard<std::mutex> lock(ppd_mutex_);
  if (!MarkAndCheck(out, choices.copies, error)) return false;
  return true;
}

}  // namespace vqapp
