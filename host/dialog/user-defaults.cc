// Sorting the user's defaults for a queue into the dialog's starting point.
#include "host/dialog/user-defaults.h"

#include <strings.h>

#include "platform/printing/duplex-choices.h"

namespace vq::host {
namespace {

// Walks a queue's defaults once, in order, and sends each to the dialog's own settings, to the
// list bound for the ticket or to the notes, or passes over it. SortStandard gets the first look
// and claims the paper, collation, duplex and source names; what it does not claim is tested as a
// driver key and then as a PPD option. One flag per standard setting, started from what the
// options already hold, makes the first accepted value stand.
constexpr char kDriverPrefix[] = "orvane.printers.T4410.";

// Not the opposite of IsFalse: a word such as "maybe" fails both, so a caller that needs a valid
// switch value tests the two together.
bool IsTrue(const std::string& value) {
  return strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0 ||
         strcasecmp(value.c_str(), "on") == 0;
}
bool IsFalse(const std::string& value) {
  return strcasecmp(value.c_str(), "false") == 0 || strcasecmp(value.c_str(), "no") == 0 ||
         strcasecmp(value.c_str(), "off") == 0;
}

std::string NotAChoice(const KeywordChoice& option) {
  return "left out your default " + option.first + "=" + option.second +
         " for the queue: its PPD has no such choice";
}

// The two-sided printing setting of a Duplex choice or an IPP sides value, 0 for none.
int DuplexSetting(const PpdLookup& ppd, const KeywordChoice& option) {
  // The three IPP words map straight to settings, so two-sided-long-edge gives kVQDuplexNoTumble;
  // another word gives 0, which the caller turns into a note.
  if (option.first == "sides") {
    if (option.second == "one-sided") return kVQDuplexNone;
    if (option.second == "two-sided-long-edge") return kVQDuplexNoTumble;
    if (option.second == "two-sided-short-edge") return kVQDuplexTumble;
    return 0;
  }
  if (!ppd.Position(ppd.MainIndex("Duplex"), option.second)) return 0;
  return vq::printing::DuplexSettingOf(option.second);
}

// Fills one of the dialog's own settings from a default; false when the option is none of them.
bool SortStandard(const PpdLookup& ppd, const KeywordChoice& option, DialogOptions* options,
                  std::vector<bool>* given, std::vector<std::string>* notes) {
  const std::string& name = option.first;
  const std::string& value = option.second;
  // The order must match the flags built in SortUserDefaults, as these values index that vector.
  enum { kPaper, kCollate, kDuplex, kSource };
  int which = 0;
  if (name == "PageSize" || name == "media") {
    which = kPaper;
  } else if (name == "Collate" || name == "collate") {
    which = kCollate;
  } else if (name == "Duplex" || name == "sides") {
    which = kDuplex;
  } else if (name == "InputSlot" || name == "ManualFeed") {
    which = kSource;
  } else {
    return false;
  }
  if ((*given)[which]) return true;  // the command line's choice wins
  bool taken = false;
  switch (which) {
    case kPaper:
      if ((taken = ppd.Position(ppd.MainIndex("PageSize"), value).has_value())) {
        options->paper = value;
      }
      break;
    case kCollate:
      if ((taken = ppd.MainIndex("Collate") != 0 && (IsTrue(value) || IsFalse(value)))) {
        options->collate = IsTrue(value);
      }
      break;
    case kDuplex:
      if (const int setting = DuplexSetting(ppd, option); (taken = setting != 0)) {
        options->duplex = setting;
      }
      break;
    case kSource:
      if (name == "ManualFeed") {
        // Manual feed off leaves the source as the other defaults make it.
        taken = ppd.MainIndex("ManualFeed") != 0 && (IsTrue(value) || IsFalse(value));
        if (taken && IsTrue(value)) options->source = "ManualFeed";
        // Returning here skips the flag below, so an InputSlot default later in the list can still
        // set the source.
        if (taken && IsFalse(value)) return true;
      } else if ((taken = ppd.Position(ppd.MainIndex("InputSlot"), value).has_value())) {
        if (options->source != "ManualFeed") options->source = value;
      }
      break;
  }
  // A refused default leaves its flag clear: PageSize=Bogus followed by media=A4 gives one note
  // and, if the PPD has A4, that paper.
  if (taken) {
    (*given)[which] = true;  // a later default of the same setting does not replace it
  } else {
    notes->push_back(NotAChoice(option));
  }
  return true;
}

}  // namespace

SortedDefaults SortUserDefaults(const PpdLookup& ppd, const std::vector<KeywordChoice>& defaults,
                                DialogOptions* options) {
  SortedDefaults sorted;
  std::vector<bool> given = {options->paper.has_value(), options->collate.has_value(),
                             options->duplex.has_value(), options->source.has_value()};
  for (const KeywordChoice& option : defaults) {
    if (SortStandard(ppd, option, options, &given, &sorted.notes)) continue;
    // A key with this prefix goes on without a PPD lookup; the test further down would drop it
    // silently as unknown to the PPD.
    if (option.first.rfind(kDriverPrefix, 0) == 0) {
      sorted.settings.push_back(option);
      continue;
    }
    const SInt16 main = ppd.MainIndex(option.first);
    if (main == 0 || ppd.Choices(main).empty()) continue;  // not the PPD's option
    // Tested before the choice itself, so an installable option gets this note even when its value
    // is one the PPD lists.
    if (ppd.IsInstallable(main)) {
      sorted.notes.push_back("left out your default " + option.first + "=" + option.second +
                             ": the queue's installed options are its administrator's");
    } else if (!ppd.Position(main, option.second)) {
      sorted.notes.push_back(NotAChoice(option));
    } else {
      sorted.settings.push_back(option);
    }
  }
  return sorted;
}

}  // namespace vq::host
