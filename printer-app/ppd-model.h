// The printer as its PPD describes it, read once at start: options with their choices and
// defaults, paper sizes with their PWG names and margins, installable units. Every capability the
// app advertises and every value it accepts comes from here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vqapp {

struct PpdChoice {
  std::string choice;  // the PPD's choice keyword ("Tray1")
  std::string ipp;     // the IPP keyword made from it ("tray-1")
  std::string text;    // the PPD's translation string ("Tray 1")
};

struct PpdOption {
  std::string keyword;  // "PrintModeT4410"
  std::string ipp;      // "print-mode-t4410"
  std::string text;     // "Print Mode"
  std::string group;    // "Security", "InstallableOptions", ...
  std::string default_choice;
  std::vector<PpdChoice> choices;

  const PpdChoice* FindChoice(const std::string& choice) const;
  const PpdChoice* FindIpp(const std::string& ipp_keyword) const;
};

struct PpdMedia {
  std::string choice;  // PageSize choice ("A4")
  std::string pwg;     // PWG self-describing name ("iso_a4_210x297mm")
  int width = 0;       // hundredths of millimetres
  int length = 0;
  int left = 0, bottom = 0, right = 0, top = 0;  // margins, hundredths of millimetres
};

class PpdModel {
 public:
  // Reads the PPD at path; nothing when it cannot be opened (error says why).
  static std::optional<PpdModel> Load(const std::string& path, std::string& error);

  const std::string& path() const { return path_; }
  const std::string& make_and_model() const { return make_and_model_; }
  int throughput() const { return throughput_; }
  bool color_device() const { return color_device_; }
  // The PostScript language level the printer takes (*LanguageLevel, 2 when absent).
  int language_level() const { return language_level_; }
  const std::vector<PpdOption>& options() const { return options_; }
  const std::vector<PpdMedia>& media() const { return media_; }

  const PpdOption* Find(const std::string& keyword) const;
  const PpdOption* FindIpp(const std::string& ipp_name) const;
  const PpdMedia* FindMediaPwg(const std::string& pwg) const;
  const PpdMedia* FindMediaChoice(const std::string& choice) const;

 private:
  std::string path_;
  std::string make_and_model_;
  int throughput_ = 1;
  bool color_device_ = false;
  int language_level_ = 2;
  std::vector<PpdOption> options_;
  std::vector<PpdMedia> media_;
};

// The group of the PPD's installable options.
inline constexpr char kInstallableGroup[] = "InstallableOptions";

}  // namespace vqapp
