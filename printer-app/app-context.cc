// Each printer's installed units, kept as KEYWORD=CHOICE lines in a file of its own.
#include "printer-app/app-context.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "owners/unique-fd.h"

namespace vqapp {

std::string AppContext::UnitsPath(const std::string& printer_name) const {
  // A slash would make part of the name a folder: printer "a/b" is kept in "a_b.units".
  std::string file = printer_name;
  for (char& c : file) {
    if (c == '/') c = '_';
  }
  return units_dir + "/" + file + ".units";
}

InstalledUnits AppContext::UnitsOf(pappl_printer_t* printer) const {
  return printer ? UnitsOf(std::string(papplPrinterGetName(printer))) : DefaultUnits(model);
}

InstalledUnits AppContext::UnitsOf(const std::string& printer_name) const {
  // Starting from the defaults means that a missing file, or one naming only some units, still
  // yields a full set; lines in the file only override.
  InstalledUnits units = DefaultUnits(model);
  if (units_dir.empty()) return units;
  std::ifstream in(UnitsPath(printer_name));
  std::string line;
  while (std::getline(in, line)) {
    // The split is at the first "=", so "A=B=C" is keyword "A" with choice "B=C".
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string keyword = line.substr(0, eq);
    const std::string choice = line.substr(eq + 1);
    const PpdOption* option = model.Find(keyword);
    // A line whose keyword or choice the PPD does not have as an installable unit is skipped, and
    // that unit keeps its default.
    if (option && option->group == kInstallableGroup && option->FindChoice(choice)) {
      units[keyword] = choice;
    }
  }
  return units;
}

bool AppContext::SaveUnits(const std::string& printer_name, const InstalledUnits& units) const {
  if (units_dir.empty()) return false;
  // A new file of the owner's only, renamed over the old one once written whole.
  const std::string path = UnitsPath(printer_name);
  const std::string fresh = path + ".new";
  // A file left by an interrupted save would otherwise make the O_EXCL open below fail every time.
  unlink(fresh.c_str());
  const vq::UniqueFd fd(
      open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return false;
  std::string text;
  for (const auto& [keyword, choice] : units) text += keyword + '=' + choice + '\n';
  // A short write counts as a failure. The fsync comes before the rename, so that the final name
  // does not come to stand for data not yet on disk.
  const bool written =
      write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
      fsync(fd.get()) == 0;
  if (!written || rename(fresh.c_str(), path.c_str()) != 0) {
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

std::optional<InstalledUnits> AppContext::ChangeUnits(
    const std::string& printer_name,
    const std::vector<std::pair<std::string, std::string>>& changes, std::string& error) const {
  // The units as kept, then the changes asked for.
  InstalledUnits units = UnitsOf(printer_name);
  bool changed = false;
  for (const auto& [keyword, choice] : changes) {
    const PpdOption* option = model.Find(keyword);
    if (option == nullptr || option->group != kInstallableGroup) continue;
    // One bad choice drops the whole request: nothing has been saved yet, so valid changes earlier
    // in the list are lost with it.
    if (option->FindChoice(choice) == nullptr) {
      error = keyword + " has no choice " + choice;
      return std::nullopt;
    }
    units[keyword] = choice;
    changed = true;
  }
  // Without a change to a known unit the file is left alone. Setting a unit to the choice it
  // already has still rewrites it, and the new modification time makes RefreshUnits apply the
  // units again.
  if (changed && !SaveUnits(printer_name, units)) {
    error = "unable to keep the units of " + printer_name;
    return std::nullopt;
  }
  return units;
}

// Appends to kept_ without locking, so the caller must hold mappings_mutex_, as MappingOf and
// RemakeMapping do.
std::shared_ptr<const PpdMapping> AppContext::MakeMapping(const std::string& printer_name) {
  std::string error;
  std::shared_ptr<const PpdMapping> mapping = PpdMapping::Make(
      model, printer_name.empty() ? DefaultUnits(model) : UnitsOf(printer_name), error);
  if (mapping) kept_.push_back(mapping);
  return mapping;
}

std::shared_ptr<const PpdMapping> AppContext::MappingOf(pappl_printer_t* printer) {
  const std::string name = printer ? papplPrinterGetName(printer) : "";
  const std::lock_guard<std::mutex> lock(mappings_mutex_);
  // A reference into the map, so the assignment below fills the entry. If making the mapping
  // fails, the entry stays null and the next call tries again.
  std::shared_ptr<const PpdMapping>& mapping = mappings_[name];
  if (!mapping) mapping = MakeMapping(name);
  return mapping;
}

std::shared_ptr<const PpdMapping> AppContext::RemakeMapping(pappl_printer_t* printer) {
  const std::string name = papplPrinterGetName(printer);
  const std::lock_guard<std::mutex> lock(mappings_mutex_);
  std::shared_ptr<const PpdMapping> mapping = MakeMapping(name);
  // Replaced only on success: after a failure MappingOf goes on giving the previous mapping.
  if (mapping) mappings_[name] = mapping;
  return mapping;
}

AppContext* ContextOf(pappl_printer_t* printer) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(printer, &data);
  // FillDriver stored the context here as an AppContext pointer; the cast relies on that type.
  return static_cast<AppContext*>(data.extension);
}

}  // namespace vqapp
