// The page's general settings: read from the dialog's standard settings and the PPD's
// choices, changed through the dialog.
#include "host/web/general-settings.h"

#include <array>

#include "host/dialog/blocker-json.h"
#include "host/dialog/choice-blocker.h"
#include "platform/printing/duplex-choices.h"

namespace vq::host::web {
namespace {

// The two-sided printing settings by the names the command line gives them.
constexpr std::array<const char*, 3> kDuplexNames = {"none", "long", "short"};

Json Items(const std::vector<PpdChoice>& choices) {
  Json items = Json::array();
  for (const PpdChoice& choice : choices) {
    items.push_back({{"value", choice.keyword}, {"text", choice.displayName}});
  }
  return items;
}

// A refusal goes out with status 200 unless the caller gives another; the callers below pass 400
// for a request that is malformed or names something unknown.
ActionResult Refused(const std::string& why, int status = 200) {
  ActionResult result;
  result.status = status;
  result.refusal = why;
  return result;
}

}  // namespace

// Builds the state afresh from the PPD and the standard settings on each call, so
// GeneralSettingInWords and ChangeGeneralSetting see the same values and greyed-out trays as the
// page.
Json GeneralSettings(const PrintDialog& dialog, const PageSettings& page) {
  const PpdLookup& ppd = dialog.ppd();
  const StandardSettings& standard = dialog.standard();
  Json general = Json::object();
  const std::vector<PpdChoice> papers = ppd.Choices(ppd.MainIndex("PageSize"));
  if (!papers.empty()) general["paper"] = {{"value", standard.paper}, {"items", Items(papers)}};

  // A tray the administrator did not install is greyed out with the reason the panes give for
  // it (a cover's source, for one), and what rules it out.
  const std::vector<PpdChoice> slots = ppd.Choices(ppd.MainIndex("InputSlot"));
  Json sources = Items(slots);
  // sources[i] and slots[i] are the same tray only while the lists line up, so Automatic goes in
  // front after this loop.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::optional<ChoiceBlocker> blocker = InstalledBlockerOf(ppd, slots[i].optionIndex);
    sources[i]["enabled"] = !blocker;
    if (blocker) AddDisabledMembers(blocker, &sources[i]);
  }
  sources.insert(sources.begin(), Json{{"value", ""}, {"text", "Automatic"}, {"enabled", true}});
  // Manual feed is a PPD option of its own, not an InputSlot choice, so it is added by hand when
  // the PPD has it; an index of 0 means the option is missing.
  if (ppd.MainIndex("ManualFeed") != 0) {
    sources.push_back({{"value", "ManualFeed"}, {"text", "Manual Feed"}, {"enabled", true}});
  }
  general["source"] = {{"value", standard.source}, {"items", std::move(sources)}};

  const std::vector<PpdChoice> duplex = ppd.Choices(ppd.MainIndex("Duplex"));
  Json sides = Json::array();
  for (std::size_t i = 0; i < kDuplexNames.size(); ++i) {
    // Settings count from 1 in the order of kDuplexNames: "none" is 1, "long" 2 and "short" 3.
    const SInt32 setting = static_cast<SInt32>(i) + 1;
    // The callback answers whether the PPD has a given Duplex keyword. A null name, or one that
    // matches no choice, leaves this setting out of the list.
    const char* name = vq::printing::DuplexChoiceFor(setting, [&](const char* keyword) {
      for (const PpdChoice& choice : duplex) {
        if (choice.keyword == keyword) return true;
      }
      return false;
    });
    for (const PpdChoice& choice : duplex) {
      if (name && choice.keyword == name) {
        sides.push_back({{"value", kDuplexNames[i]}, {"text", choice.displayName}});
      }
    }
  }
  if (!sides.empty()) {
    // A stored value outside 1 to 3 is shown as 1, "none", which also keeps the index below inside
    // kDuplexNames.
    const int value = standard.duplex >= 1 && standard.duplex <= 3 ? standard.duplex : 1;
    general["duplex"] = {{"value", kDuplexNames[static_cast<std::size_t>(value - 1)]},
                         {"items", std::move(sides)}};
  }
  if (ppd.MainIndex("Collate") != 0) general["collate"] = {{"value", standard.collate}};
  if (page.offerCopies) general["copies"] = {{"value", page.copies}};
  return general;
}

// Reads the value back from the current state, not from the action, so the words show what the
// dialog really holds. A current value that matches no item gives an empty string.
std::string GeneralSettingInWords(const PrintDialog& dialog, const PageSettings& page,
                                  const Json& action) {
  static const std::pair<const char*, const char*> kTitles[] = {{"paper", "Paper Size"},
                                                                {"source", "Paper Source"},
                                                                {"duplex", "Two-Sided"},
                                                                {"collate", "Collate Copies"}};
  const std::string name = action.value("setting", "");
  const Json general = GeneralSettings(dialog, page);
  for (const auto& [setting, title] : kTitles) {
    // A setting that the PPD lacks has no entry in general, and indexing a const Json by a missing
    // key is not allowed, so contains must come first.
    if (name != setting || !general.contains(name)) continue;
    const Json& current = general[name];
    if (name == "collate")
      return std::string(title) + (current["value"].get<bool>() ? " On" : " Off");
    for (const Json& item : current["items"]) {
      if (item["value"] == current["value"])
        return std::string(title) + " " + item["text"].get<std::string>();
    }
  }
  return std::string();
}

// Copies are kept in page; the other settings go to the dialog as a DialogOptions with just the
// one named field filled in.
ActionResult ChangeGeneralSetting(PrintDialog* dialog, const Json& action, PageSettings* page) {
  auto setting = action.find("setting");
  auto value = action.find("value");
  if (setting == action.end() || !setting->is_string() || value == action.end()) {
    return Refused("setting needs a setting and a value", 400);
  }
  const std::string name = setting->get<std::string>();
  if (name == "copies") {
    if (!page->offerCopies) return Refused("copies are set only for a job to a queue");
    // The type is tested before the range, so 2.5 or "3" is refused here and the conversion to int
    // below gets only 1 to 9999.
    if (!value->is_number_integer() || *value < 1 || *value > 9999) {
      return Refused("copies is a number from 1 to 9999", 400);
    }
    page->copies = value->get<int>();
    return ActionResult{};
  }
  if (!value->is_string()) return Refused(name + " takes a text value", 400);
  const std::string text = value->get<std::string>();
  DialogOptions changes;
  if (name == "paper") {
    changes.paper = text;
  } else if (name == "source") {
    // A tray greyed out on the page is refused with its reason, as a pane refuses a choice.
    const Json general = GeneralSettings(*dialog, *page);
    // Only a listed tray that is greyed out is refused here. A name that is not in the list passes
    // on to ChangeStandardSettings.
    for (const Json& item : general["source"]["items"]) {
      if (item["value"] == text && !item.value("enabled", true)) {
        return Refused("Paper Source " + item["text"].get<std::string>() +
                       " is not available: " + item.value("reason", std::string()));
      }
    }
    changes.source = text;
  } else if (name == "collate") {
    // The change arrives as the text "on" or "off", although GeneralSettings reports collate as a
    // boolean.
    if (text != "on" && text != "off") return Refused("collate is on or off", 400);
    changes.collate = text == "on";
  } else if (name == "duplex") {
    for (std::size_t i = 0; i < kDuplexNames.size(); ++i) {
      // For example, "long" is at index 1 and gives 2. With no match duplex stays unset, which the
      // check after the loop turns into a refusal.
      if (text == kDuplexNames[i]) changes.duplex = static_cast<int>(i) + 1;
    }
    if (!changes.duplex) return Refused("duplex is none, long or short", 400);
  } else {
    return Refused("no general setting \"" + name + "\"", 400);
  }
  std::string error;
  // A change that the dialog turns down keeps status 200 and carries the dialog's own message as
  // the refusal.
  if (!dialog->ChangeStandardSettings(changes, &error)) return Refused(error);
  return ActionResult{};
}

}  // namespace vq::host::web
