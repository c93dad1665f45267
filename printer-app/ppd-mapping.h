// One printer's PPD<->IPP mapping: made once from the PPD and the printer's installed units, it
// says which IPP values the printer advertises for which PPD choices (driver data) and turns a
// job's IPP choices back into the PPD's options, then marks the printer's own open PPD once per
// job to check the PPD's constraints and write the job's feature code.
#pragma once

#include <cups/ppd.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "owners/cups-owners.h"
#include "printer-app/ipp-choices.h"
#include "printer-app/ppd-model.h"
#include "printer-app/printer-profile.h"
#include "printer-app/unit-choices.h"

namespace vqapp {

// PPD options as (keyword, choice) pairs, in the order they were chosen.
using PpdOptions = std::vector<std::pair<std::string, std::string>>;

// One keyword a standard attribute takes and the PPD choice it stands for.
struct KeywordChoice {
  std::string ipp;                    // the keyword advertised ("by-pass-tray")
  const PpdChoice* choice = nullptr;  // the PPD's choice ("BypassTray")
};

// A standard keyword attribute made from one PPD option (media-source from InputSlot, ...).
struct KeywordAttribute {
  const char* name = "";              // the IPP attribute ("media-source")
  const PpdOption* option = nullptr;  // null when the PPD has no such option
  std::vector<KeywordChoice> values;  // the choices the units allow, in the PPD's order
  std::string default_ipp;            // the PPD default's keyword; "" when not allowed
  // Other names taken for an advertised keyword (older names, IPP's synonyms): (name, keyword).
  std::vector<std::pair<std::string, std::string>> aliases;

  // The PPD choice a keyword names: the advertised keyword or the older name of it.
  const PpdChoice* Find(const std::string& ipp) const;
};

// A finishings value the printer can make and the PPD choice that makes it.
struct FinishingChoice {
  int value = 0;                      // finishings enum
  const PpdOption* option = nullptr;  // "Staple"
  const PpdChoice* choice = nullptr;  // "1UpperLeft"
};

// A resolution the printer prints at and its Resolution choice.
struct ResolutionChoice {
  int x = 0, y = 0;
  const PpdChoice* choice = nullptr;
};

// Whether units include the hard disk that held jobs need (the PPD installs one by default).
bool HasHardDisk(const InstalledUnits& units);

class PpdMapping {
 public:
  // The mapping of model with units; nothing when the PPD cannot be opened (error says why).
  // model must outlive the mapping.
  static std::shared_ptr<PpdMapping> Make(const PpdModel& model, const InstalledUnits& units,
                                          std::string& error);

  const PpdModel& model() const { return *model_; }
  const InstalledUnits& units() const { return units_; }
  // Whether the installed units allow the choice.
  bool Allows(const std::string& keyword, const std::string& choice) const;
  bool has_hard_disk() const;

  const std::vector<const PpdMedia*>& media() const { return media_; }
  const PpdMedia* default_media() const { return default_media_; }
  const KeywordAttribute& source() const { return source_; }
  const KeywordAttribute& type() const { return type_; }
  const KeywordAttribute& output_bin() const { return output_bin_; }
  const KeywordAttribute& sides() const { return sides_; }
  const KeywordAttribute& color_mode() const { return color_mode_; }
  const std::vector<ResolutionChoice>& resolutions() const { return resolutions_; }
  const ResolutionChoice* default_resolution() const;
  // The resolution a job prints at: the one it names (null when the printer has no such one),
  // else the highest for print-quality high, the lowest for draft and normal, else the PPD's
  // default.
  const ResolutionChoice* ResolutionFor(int resolution, int quality) const;
  // Puts the resolution a job request's print-quality stands for into the request as its
  // printer-resolution, when it names none: PAPPL 1.3.1 would print raster and image jobs of
  // print-quality normal at its middle resolution, the highest of two.
  void SettleResolution(ipp_t* request) const;
  // The finishings the printer can make with its units (none of them is "none").
  const std::vector<FinishingChoice>& finishings() const { return finishings_; }
  // The options spent on vendor attributes, with their allowed choices.
  const std::vector<const PpdOption*>& vendor() const { return vendor_; }
  std::vector<const PpdChoice*> AllowedChoices(const PpdOption& option) const;

  // The PPD options that a job's choices stand for (out), checked against what the printer
  // offers and, on the PPD marked once with its defaults, the units and the options, against the
  // PPD's constraints: false with the reason in error (a value the printer does not offer, or a
  // message naming both options of the first conflict). The job pipeline writes the feature
  // code of these options.
  bool PrepareJob(const IppChoices& choices, PpdOptions& out, std::string& error) const;

 private:
  PpdMapping() = default;
  void MakeKeywordAttribute(KeywordAttribute& attribute, const char* name, const char* keyword);
  bool ToPpdOptions(const IppChoices& choices, PpdOptions& out, std::string& error) const;
  bool MarkAndCheck(PpdOptions& options, int copies, std::string& error) const;

  const PpdModel* model_ = nullptr;
  InstalledUnits units_;
  ExcludedChoices excluded_;
  std::vector<const PpdMedia*> media_;
  const PpdMedia* default_media_ = nullptr;
  KeywordAttribute source_, type_, output_bin_, sides_, color_mode_;
  std::vector<ResolutionChoice> resolutions_;
  std::vector<FinishingChoice> finishings_;
  std::vector<const PpdOption*> vendor_;

  // The printer's own open PPD, marked by one job at a time.
  mutable std::mutex ppd_mutex_;
  vq::cups::UniquePpdFile ppd_;
};

// The finishings enum values.
inline constexpr int kFinishingsNone = 3;
inline constexpr int kFinishingsStaple = 4;
inline constexpr int kFinishingsPunch = 5;
inline constexpr int kFinishingsTrim = 11;

}  // namespace vqapp
