// The dialog's life: building the session and window, loading and initialising the panes,
// switching between them, the user's choices as clicks, synchronising and Print.
#include "host/dialog/print-dialog.h"

#include <algorithm>

#include "bundles/pane-bundles.h"
#include "host/core/cf-text.h"
#include "host/core/job-options.h"
#include "host/core/name-match.h"
#include "host/core/security-fields.h"
#include "host/core/settings-file.h"
#include "host/dialog/choice-blocker.h"
#include "host/dialog/control-walk.h"
#include "host/dialog/user-defaults.h"
#include "pane-framework/control-reference.h"
#include "platform/cf/cf.h"
#include "platform/printing/duplex-choices.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/session-setup.h"
#include "platform/toolkit/toolkit.h"

namespace vq::host {
namespace {

// Where a pane stands in the dialog: the driver's panes in the order of their table, then any
// other pane by kind.
int PaneRank(const std::string& kind) {
  // The position in the driver's table is the rank. All other panes share the rank kVQPaneCount,
  // and the stable sort in Open keeps those in the order in which they were loaded.
  for (int i = 0; i < kVQPaneCount; ++i) {
    if (kind == kVQPaneBundles[i].identifier) return i;
  }
  return kVQPaneCount;
}

// The Duplex choice names of a two-sided printing setting, for messages: "No or None".
std::string DuplexNames(int setting) {
  std::string names;
  for (const auto& entry : vq::printing::kDuplexChoiceNames) {
    if (entry.setting != setting) continue;
    for (const char* name : entry.names) {
      // Unused places in an entry's name list are null and are skipped; the separator is added
      // only from the second name on.
      if (name != nullptr) names += (names.empty() ? "" : " or ") + std::string(name);
    }
  }
  return names;
}

// The PPD options that the dialog's standard settings stand for.
bool IsStandardKeyword(const std::string& keyword) {
  // These options are kept in standard_ and not read from the print settings: JobOptions drops
  // them from the dictionary and appends its own values, and Choose uses the list to point the
  // user to the command-line settings.
  return keyword == "PageSize" || keyword == "Collate" || keyword == "Duplex" ||
         keyword == "InputSlot" || keyword == "ManualFeed";
}

// What a pane's failed Initialize means to the person running the dialog, with the status as
// detail. The dialog always gives the panes a session with all three tickets, so the status that
// stands for a missing ticket here means the panes' model check refused the PPD.
std::string InitializeFailure(OSStatus status) {
  if (status == -30891) {
    return "this PPD is not for the ORVANE corvel PRESS T4410 (Initialize status -30891)";
  }
  return "the pane could not be initialised (Initialize status " + std::to_string(status) + ")";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

PrintDialog::~PrintDialog() {
  // The order matters: each pane is terminated while its plug-in, its controls and the session
  // still exist, then its plug-in is released, and only then do the window and the session go.
  // Panes whose Initialize failed are terminated too, since their Prologue gave them a context.
  for (auto& pane : panes_) {
    if (pane->prologued) pane->plugin.pane()->vtable->Terminate(pane->context, 0);
    pane->plugin.reset();
  }
  panes_.clear();
  window_.reset();
  if (session_) VQSessionRelease(session_);
}

// The steps build on each other: the session and PPD come first, then all settings are written to
// the session, and only then are the panes loaded and initialised with it. On failure the object
// can be left half built, and the destructor copes with whatever exists.
bool PrintDialog::Open(const DialogOptions& options, const std::string& ppd,
                       const std::string& pluginDir, std::string* error) {
  if (!BuildSession(options, ppd, error)) return false;
  // A queue's user defaults come first; the command line and a settings file go over them.
  DialogOptions start = options;
  // The defaults are split in two: those for the standard settings go into start, and the rest
  // come back as keyword and choice pairs for the print settings.
  const SortedDefaults sorted = SortUserDefaults(ppd_, startDefaults_, &start);
  warnings_.insert(warnings_.end(), sorted.notes.begin(), sorted.notes.end());
  if (!ApplyStandardSettings(start, error)) return false;
  for (const auto& [keyword, choice] : sorted.settings) {
    const ScopedCF<CFStringRef> key = MakeString(keyword);
    const ScopedCF<CFStringRef> value = MakeString(choice);
    // A default whose keyword or choice cannot be made into a string is left out without stopping
    // the dialog.
    if (key && value) CFDictionarySetValue(PrintSettingsDict(), key.get(), value.get());
  }
  // The file is loaded after the defaults and before any pane gets the session, so the panes start
  // from the combined settings.
  if (!options.settings.empty() && !LoadSettings(options.settings, PrintSettingsDict(), error)) {
    return false;
  }

  std::vector<PanePlugin> plugins;
  if (!LoadPanePlugins(pluginDir, &plugins, &warnings_, error)) return false;
  WindowRef window = nullptr;
  ControlRef firstUserPane = nullptr;
  const OSStatus created = vq::toolkit::CreateDialogWindow(&window, &firstUserPane);
  // The window is handed to its owner before the status is looked at, so a window made by a call
  // that then failed is still released.
  window_.reset(window);
  if (created != 0) {
    *error = "cannot create the dialog window (status " + std::to_string(created) + ")";
    return false;
  }

  // Prologue runs for all panes before Initialize runs for any, because the kind it reports
  // decides the order, and the order decides which user pane each one gets.
  for (PanePlugin& plugin : plugins) {
    auto pane = std::make_unique<DialogPane>();
    pane->plugin = std::move(plugin);
    const PMPDEInterfaceTable* entry = pane->plugin.pane()->vtable;
    OSType creator = 0;
    CFStringRef kind = nullptr;
    CFStringRef title = nullptr;
    UInt32 width = 0;
    UInt32 height = 0;
    const OSStatus prologue =
        entry->Prologue(&pane->context, &creator, &kind, &title, &width, &height);
    if (prologue != 0) {
      warnings_.push_back(pane->plugin.bundleName() + ": Prologue failed with status " +
                          std::to_string(prologue));
      // The failed pane stays in the list so that it can be shown with its status. Its prologued
      // flag remains false, which is what the other methods test before calling into it.
      pane->initStatus = prologue;
      panes_.push_back(std::move(pane));
      continue;
    }
    pane->prologued = true;
    pane->kind = Utf8(kind);
    // A pane that reports no title is shown under its bundle's name.
    pane->title = title ? Utf8(title) : pane->plugin.bundleName();
    panes_.push_back(std::move(pane));
  }
  std::stable_sort(panes_.begin(), panes_.end(), [](const auto& a, const auto& b) {
    return PaneRank(a->kind) < PaneRank(b->kind);
  });

  // The index is the place after sorting. The first pane takes the user pane that came with the
  // window, and the others get new ones with the IDs kFirstUserPaneID + 1, + 2 and so on.
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    DialogPane& pane = *panes_[i];
    if (i == 0) {
      pane.userPane = firstUserPane;
    } else {
      vq::toolkit::AddDialogUserPane(
          window_.get(), vq::toolkit::kFirstUserPaneID + static_cast<SInt32>(i), &pane.userPane);
    }
    // Every user pane starts hidden, including those of failed panes; SwitchTo is what makes one
    // visible, so at most one is shown at a time.
    SetControlVisibility(pane.userPane, false, false);
    if (!pane.prologued) continue;
    PMPDEFlags flags = 0;
    pane.initStatus = pane.plugin.pane()->vtable->Initialize(pane.context, &flags, nullptr,
                                                             pane.userPane, session_);
    if (pane.initStatus != 0) {
      // A failed Initialize is a warning and not an error: the dialog still opens with the panes
      // that work.
      warnings_.push_back(pane.title + ": " + InitializeFailure(pane.initStatus));
    }
  }
  // The first working pane is opened. If there is none, shown_ stays null and Open still succeeds,
  // so callers cannot count on a shown pane.
  for (auto& pane : panes_) {
    if (pane->initStatus == 0 && pane->prologued) {
      SwitchTo(pane.get());
      break;
    }
  }
  return true;
}

bool PrintDialog::BuildSession(const DialogOptions& options, const std::string& ppd,
                               std::string* error) {
  const ScopedCF<CFMutableDictionaryRef> installed(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  for (const auto& [keyword, choice] : options.installed) {
    const ScopedCF<CFStringRef> key = MakeString(keyword);
    const ScopedCF<CFStringRef> value = MakeString(choice);
    if (!key || !value) {
      *error = "--installed " + keyword + "=" + choice + " is not valid UTF-8";
      return false;
    }
    CFDictionarySetValue(installed.get(), key.get(), value.get());
  }
  // The installed options go in when the session is created, before their names are checked
  // against the PPD below. A refusal there leaves session_ set, for the destructor to release.
  if (const OSStatus status = VQSessionCreateForPrinter(ppd.c_str(), installed.get(), &session_)) {
    *error = "cannot create the print session (status " + std::to_string(status) + ")";
    return false;
  }
  // The PPD is opened through the session's own printer-info ticket, so lookups here and the panes
  // work from the same printer description.
  if (const OSStatus status = ppd_.Open(VQSessionGetTicket(session_, kVQPrinterInfoTicketKey))) {
    *error = "cannot open the PPD " + ppd + " (status " + std::to_string(status) + ")";
    return false;
  }
  // This check needs the open PPD and so comes last. Keyword and choice must match exactly here,
  // without the looser matching that Choose allows.
  for (const auto& [keyword, choice] : options.installed) {
    const SInt16 main = ppd_.MainIndex(keyword);
    if (main == 0 || !ppd_.IsInstallable(main)) {
      *error = "the PPD has no installable option " + keyword;
      return false;
    }
    if (!ppd_.Position(main, choice)) {
      *error = "the PPD has no choice " + choice + " for the installable option " + keyword;
      return false;
    }
  }
  return true;
}

// All names are resolved and refused first, and the session is written to only afterwards, so a
// wrong paper or tray name leaves the session's settings as they were.
bool PrintDialog::ApplyStandardSettings(const DialogOptions& options, std::string* error) {
  // Paper: the PPD's PageSize choice named by keyword or display name; its default otherwise.
  const SInt16 pageSize = ppd_.MainIndex("PageSize");
  if (options.paper) {
    standard_.paper = FindPaper(*options.paper);
    if (standard_.paper.empty()) {
      *error = "the PPD has no paper " + Quoted(*options.paper) +
               ChoiceSuggestion(pageSize, *options.paper);
      return false;
    }
  } else {
    // Without a default paper this is empty; the session then gets no paper name, and JobOptions
    // leaves out PageSize unless a scaling paper is given.
    standard_.paper = ppd_.DefaultKeyword(pageSize);
  }
  // Scaling onto another paper: the page is printed on that paper, whose name the print
  // settings carry as the dialog's paper-handling settings do.
  std::string scaledPaper;
  if (options.scaleToPaper) {
    scaledPaper = FindPaper(*options.scaleToPaper);
    if (scaledPaper.empty()) {
      *error = "the PPD has no paper " + Quoted(*options.scaleToPaper) +
               ChoiceSuggestion(pageSize, *options.scaleToPaper);
      return false;
    }
  }

  // Collation: as given, else on, the dialog's own default whatever the PPD's Collate says.
  if (options.collate && ppd_.MainIndex("Collate") == 0) {
    *error = "the PPD has no Collate option for --collate";
    return false;
  }
  standard_.collate = options.collate.value_or(true);
  // Two-sided printing: as given, else the PPD's default.
  const SInt16 duplex = ppd_.MainIndex("Duplex");
  if (options.duplex) {
    // DuplexChoice gives null when the PPD has the option but none of the names known for this
    // setting, so a one-sided PPD refuses a two-sided request here.
    if (duplex == 0 || DuplexChoice(*options.duplex) == nullptr) {
      *error = "the PPD has no Duplex choice " + DuplexNames(*options.duplex);
      return false;
    }
    standard_.duplex = *options.duplex;
  } else {
    // The default is turned from the PPD's choice name into the setting's number, the form that
    // standard_ and the session use.
    standard_.duplex = vq::printing::DuplexSettingOf(ppd_.DefaultKeyword(duplex));
  }

  // Paper source: an InputSlot choice, or manual feed; none (automatic) unless given.
  const SInt16 inputSlot = ppd_.MainIndex("InputSlot");
  if (options.source) {
    // Manual feed is an option of its own and not a tray. The name counts as such only when the
    // PPD has that option; otherwise it is looked up among the InputSlot choices like any other.
    const bool manual =
        MatchName({"ManualFeed"}, *options.source).has_value() && ppd_.MainIndex("ManualFeed") != 0;
    const std::string slot = manual ? "ManualFeed" : FindChoice(inputSlot, *options.source);
    if (slot.empty()) {
      *error = "the PPD has no paper source " + *options.source +
               ChoiceSuggestion(inputSlot, *options.source);
      return false;
    }
    // A tray the administrator's installed units lack is refused as a choice of it in a pane
    // would be, with the unit that rules it out.
    for (const PpdChoice& choice : ppd_.Choices(inputSlot)) {
      // The loop finds the record of the resolved tray to get its option index. Manual feed has no
      // record in this list, so there is nothing to check for it.
      if (manual || choice.keyword != slot) continue;
      if (const auto blocker = InstalledBlockerOf(ppd_, choice.optionIndex)) {
        *error = "InputSlot=" + slot + " is not available: " + blocker->reason;
        return false;
      }
    }
    // The text "ManualFeed" serves as a marker here: the code below and JobOptions compare with it
    // to write ManualFeed=True in place of an InputSlot choice.
    standard_.source = slot;
  }

  // Each step from here on runs only while status is still 0, so the first failure stops the rest
  // and its status is the one reported.
  OSStatus status = VQSessionSetCollate(session_, standard_.collate);
  if (status == 0) status = VQSessionSetDuplex(session_, standard_.duplex);
  if (status == 0 && !standard_.paper.empty()) {
    // The session wants the keyword and the display name; the keyword stands in for the name when
    // no listed choice matches.
    std::string name = standard_.paper;
    for (const PpdChoice& choice : ppd_.Choices(pageSize)) {
      if (choice.keyword == standard_.paper) name = choice.displayName;
    }
    const ScopedCF<CFStringRef> keyword = MakeString(standard_.paper);
    const ScopedCF<CFStringRef> display = MakeString(name);
    status = VQSessionSetPaperName(session_, keyword.get(), display.get());
  }
  if (status == 0 && !scaledPaper.empty()) {
    // The paper's name as the user gave it when the PPD spells it so; else its keyword.
    std::string given = scaledPaper;
    // The comparison is exact. A name given in another letter case still found its paper in
    // FindPaper, but is replaced by the keyword here.
    for (const PpdChoice& choice : ppd_.Choices(pageSize)) {
      if (choice.keyword == *options.scaleToPaper || choice.displayName == *options.scaleToPaper) {
        given = *options.scaleToPaper;
      }
    }
    const ScopedCF<CFStringRef> name = MakeString(given);
    status = VQSessionSetPageToPaperMapping(session_, 2, name.get());
    // The printed paper replaces the chosen one only after the session has been given the latter.
    // With paper A4 scaled to A3, the session's paper name is A4, its mapping names A3, and
    // JobOptions writes PageSize=A3.
    standard_.paper = scaledPaper;
  }
  if (status == 0 && !standard_.source.empty()) {
    const bool manual = standard_.source == "ManualFeed";
    const ScopedCF<CFStringRef> option = MakeString(manual ? "True" : standard_.source);
    // For manual feed the pair is ManualFeed and True; for a tray it is InputSlot and the tray's
    // keyword.
    status = VQSessionSetPaperSource(session_, manual ? CFSTR("ManualFeed") : CFSTR("InputSlot"),
                                     option.get());
  }
  if (status != 0) {
    *error = "cannot store the dialog's settings (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

const char* PrintDialog::DuplexChoice(int setting) const {
  const SInt16 duplex = ppd_.MainIndex("Duplex");
  if (duplex == 0) return nullptr;
  // A setting can go by several choice names, so the PPD is asked about the candidates. The result
  // is one that it lists with exactly that spelling, or null.
  return vq::printing::DuplexChoiceFor(
      setting, [&](const char* name) { return ppd_.Position(duplex, name).has_value(); });
}

std::string PrintDialog::FindPaper(const std::string& name) const {
  return FindChoice(ppd_.MainIndex("PageSize"), name);
}

std::string PrintDialog::FindChoice(SInt16 mainIndex, const std::string& name) const {
  const std::vector<PpdChoice> choices = ppd_.Choices(mainIndex);
  std::vector<std::string> keywords;
  std::vector<std::string> names;
  for (const PpdChoice& choice : choices) {
    keywords.push_back(choice.keyword);
    names.push_back(choice.displayName);
  }
  // Keywords are tried before display names, so a name that fits one choice's keyword and
  // another's text picks the former. The result is always the keyword, or empty when neither list
  // matches.
  std::optional<std::size_t> found = MatchName(keywords, name);
  if (!found) found = MatchName(names, name);
  return found ? keywords[*found] : std::string();
}

std::string PrintDialog::ChoiceSuggestion(SInt16 mainIndex, const std::string& name) const {
  std::vector<std::string> keywords;
  for (const PpdChoice& choice : ppd_.Choices(mainIndex)) keywords.push_back(choice.keyword);
  return SuggestionText(keywords, name, "choices");
}

CFMutableDictionaryRef PrintDialog::PrintSettingsDict() const {
  CFMutableDictionaryRef dict = nullptr;
  // The dictionary belongs to the ticket: writing to it changes the print settings directly, and
  // the callers do not release it. Null means there is no session or the ticket did not give it.
  if (!session_ || PMTicketGetPPDDict(VQSessionGetTicket(session_, kVQPrintSettingsTicketKey), 0, 0,
                                      &dict) != 0) {
    return nullptr;
  }
  return dict;
}

void PrintDialog::SwitchTo(DialogPane* pane) {
  // Switching to the pane already shown does nothing at all, so it neither saves nor reopens it.
  if (pane == shown_) return;
  if (shown_) {
    // The old pane is closed, saved to the ticket and hidden before the new one is opened, so the
    // new pane can take the old one's choices into account. Null as the new pane just does the
    // first half.
    shown_->plugin.pane()->vtable->Close(shown_->context);
    shown_->plugin.pane()->vtable->Sync(shown_->context, session_, kVQSyncPaneToTicket);
    SetControlVisibility(shown_->userPane, false, false);
  }
  shown_ = pane;
  if (shown_) {
    SetControlVisibility(shown_->userPane, true, false);
    shown_->plugin.pane()->vtable->Open(shown_->context);
  }
}

void PrintDialog::SyncAll() {
  // The shown pane is closed first, and afterwards no pane is shown. The loop then saves every
  // working pane, including the Security pane, which RefreshPanes leaves unsaved.
  SwitchTo(nullptr);
  for (auto& pane : panes_) {
    if (pane->prologued && pane->initStatus == 0) {
      pane->plugin.pane()->vtable->Sync(pane->context, session_, kVQSyncPaneToTicket);
    }
  }
}

bool PrintDialog::PressPrint() {
  bool printing = false;
  // Both conditions are needed: the press itself must succeed, and the dialog must then have gone
  // on to print.
  return vq::toolkit::PressPrint(window_.get(), &printing) == 0 && printing;
}

bool PrintDialog::FindControl(SInt16 mainIndex, DialogPane** pane, ControlRef* control) {
  for (auto& candidate : panes_) {
    if (!candidate->prologued || candidate->initStatus != 0) continue;
    // Only the direct children of the user pane are searched, not controls inside groups. The
    // first match in pane order is taken, and the two results are left untouched when there is
    // none.
    for (ControlRef child : SubControls(candidate->userPane)) {
      const ShownKind kind = KindOf(child);
      if ((kind == ShownKind::kPopup || kind == ShownKind::kCheckBox) &&
          vq::pane::ControlMainIndex(child) == mainIndex) {
        *pane = candidate.get();
        *control = child;
        return true;
      }
    }
  }
  return false;
}

std::vector<std::string> PrintDialog::ShownKeywords() {
  std::vector<std::string> keywords;
  for (auto& pane : panes_) {
    if (!pane->prologued || pane->initStatus != 0) continue;
    for (ControlRef child : SubControls(pane->userPane)) {
      const ShownKind kind = KindOf(child);
      if (kind != ShownKind::kPopup && kind != ShownKind::kCheckBox) continue;
      // A control that is bound to no known main gives an empty keyword and is left out of the
      // suggestions.
      const std::string keyword = ppd_.MainKeyword(vq::pane::ControlMainIndex(child));
      if (!keyword.empty()) keywords.push_back(keyword);
    }
  }
  return keywords;
}

// The choice is made as a click in the pane that shows it, so the pane's own rules apply. True
// means that the control holds the wanted value at the end. On a refusal after the switch below,
// the pane stays shown.
bool PrintDialog::Choose(const KeywordChoice& choice, std::string* error) {
  // The keyword and the choice as the user gave them: the PPD's spelling in any letter case
  // (when only one option or choice has it), or for a choice also its display text; the
  // messages and the settings then use the PPD's own spelling.
  SInt16 main = ppd_.MainIndex(choice.first);
  // The exact keyword is tried first; the looser match runs only if that finds nothing or a main
  // without choices. The same test is then repeated on the result.
  if (main == 0 || ppd_.Choices(main).empty()) {
    const std::vector<std::string> keywords = ppd_.OptionKeywords();
    if (const auto found = MatchName(keywords, choice.first))
      main = ppd_.MainIndex(keywords[*found]);
  }
  if (main == 0 || ppd_.Choices(main).empty()) {
    *error = choice.first + "=" + choice.second + ": the PPD has no option " + choice.first +
             SuggestionText(ShownKeywords(), choice.first, "options the panes show");
    return false;
  }
  const std::string keyword = ppd_.MainKeyword(main);
  const std::vector<PpdChoice> listed = ppd_.Choices(main);
  std::vector<std::string> keywords;
  std::vector<std::string> names;
  for (const PpdChoice& entry : listed) {
    keywords.push_back(entry.keyword);
    names.push_back(entry.displayName);
  }
  std::optional<std::size_t> position = MatchName(keywords, choice.second);
  // As in FindChoice, the display texts are tried only when no keyword fits.
  if (!position) position = MatchName(names, choice.second);
  if (!position) {
    *error = keyword + "=" + choice.second + ": the PPD has no choice " + choice.second + " for " +
             keyword + SuggestionText(keywords, choice.second, "choices of " + keyword);
    return false;
  }
  // From here on the messages use the PPD's own spelling, whatever the user typed.
  const std::string named = keyword + "=" + keywords[*position];
  DialogPane* pane = nullptr;
  ControlRef control = nullptr;
  if (!FindControl(main, &pane, &control)) {
    *error = named + ": no pane shows the option " + keyword;
    if (IsStandardKeyword(keyword)) {
      *error += " (the dialog's own settings: --paper, --collate, --duplex, --source)";
    }
    return false;
  }
  // The pane must be on show before the click, since a hidden control is refused in the same way
  // as a disabled one.
  SwitchTo(pane);
  const bool popup = KindOf(control) == ShownKind::kPopup;
  // A check box can express positions 0 and 1 only, so a third choice in the PPD has no state that
  // would stand for it.
  if (!popup && *position > 1) {
    *error = named + ": the check box of " + keyword + " has only two states";
    return false;
  }
  // Menu items count from 1 and a check box from 0: position 2 in a pop-up is item 3, while
  // position 1 of a check box is the value 1.
  const auto wanted = static_cast<SInt16>(popup ? *position + 1 : *position);
  // The position comes from the PPD's list and is only right if the menu was filled in the same
  // way. Comparing the item's text with the display name keeps a shifted menu from having the
  // wrong item clicked.
  if (popup &&
      MenuItemText(GetControlPopupMenuHandle(control), static_cast<MenuItemIndex>(wanted)) !=
          ppd_.Choices(main)[*position].displayName) {
    *error = named + ": the " + pane->title + " pane lists other choices than the PPD";
    return false;
  }
  // For a check box this is more than a shortcut: TickCheckBox is given no wanted value, so a box
  // already in the right state must not be clicked.
  if (GetControlValue(control) == wanted) return true;  // already chosen: nothing to click
  const OSStatus status =
      popup ? vq::toolkit::ChoosePopupItem(control, static_cast<MenuItemIndex>(wanted))
            : vq::toolkit::TickCheckBox(control);
  if (status == errControlHiddenOrDisabled) {
    // The pane notes what rules the choice out; without a note the pane disabled it itself.
    const auto blocker =
        BlockerOf(ppd_, control, popup ? static_cast<MenuItemIndex>(wanted) : MenuItemIndex{0});
    *error = blocker ? named + " is not available: " + blocker->reason
                     : named + ": the choice is not available (disabled in the " + pane->title +
                           " pane)";
    return false;
  }
  if (status != 0) {
    *error = named + ": the click failed with status " + std::to_string(status);
    return false;
  }
  // A click that succeeded is not enough, since the pane's own handling may have set the control
  // back; the value is read again to find out.
  if (GetControlValue(control) != wanted) {
    *error = named + ": the " + pane->title + " pane did not keep the choice";
    return false;
  }
  return true;
}

DialogPane* PrintDialog::PaneOf(ControlRef control) {
  for (auto& pane : panes_) {
    // The walk goes from the control up through its parents until it meets this pane's user pane,
    // and starts over at the control for the next pane. A control outside every pane runs out of
    // parents each time and gives null.
    for (ControlRef c = control; c;) {
      if (c == pane->userPane) return pane.get();
      ControlRef super = nullptr;
      if (GetSuperControl(c, &super) != 0) break;
      c = super;
    }
  }
  return nullptr;
}

std::vector<std::string> PrintDialog::Alerts() const {
  std::vector<std::string> alerts;
  for (const vq::toolkit::AlertRecord& alert : vq::toolkit::AlertLog()) {
    alerts.push_back(alert.message);
  }
  return alerts;
}

std::vector<std::pair<std::string, std::string>> PrintDialog::Summary(DialogPane* pane) {
  std::vector<std::pair<std::string, std::string>> lines;
  // Without a successful Prologue there is no context to ask about, so the summary is empty.
  if (!pane->prologued) return lines;
  CFArrayRef titles = nullptr;
  CFArrayRef values = nullptr;
  if (pane->plugin.pane()->vtable->GetSummaryText(pane->context, &titles, &values) == 0 && titles &&
      values) {
    // The two arrays are read in pairs, so the shorter one sets the limit; an extra title or value
    // is dropped.
    const CFIndex count = std::min(CFArrayGetCount(titles), CFArrayGetCount(values));
    for (CFIndex i = 0; i < count; ++i) {
      lines.emplace_back(Utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles, i))),
                         Utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, i))));
    }
  }
  // The pane hands over its references to both arrays. They are released outside the test above,
  // so an array returned with a failing status or without its partner does not leak.
  if (titles) CFRelease(titles);
  if (values) CFRelease(values);
  return lines;
}

// The list is what the job is printed with: first the panes' choices in sorted order, then the
// dialog's standard settings, and last the job's name.
std::vector<KeywordChoice> PrintDialog::JobOptions(const std::string& title) const {
  std::vector<KeywordChoice> options;
  if (CFDictionaryRef dict = PrintSettingsDict()) {
    const CFIndex count = CFDictionaryGetCount(dict);
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Only entries with text for both key and value can be written as an option; the others are
      // passed over.
      if (CFGetTypeID(keys[i]) != CFStringGetTypeID() ||
          CFGetTypeID(values[i]) != CFStringGetTypeID()) {
        continue;
      }
      std::string keyword = Utf8(static_cast<CFStringRef>(keys[i]));
      // The standard options are added from standard_ below, and leaving in the dictionary's
      // copies would list them twice, possibly with different values.
      if (IsStandardKeyword(keyword)) continue;
      options.emplace_back(std::move(keyword), Utf8(static_cast<CFStringRef>(values[i])));
    }
  }
  // A CFDictionary gives its entries in no fixed order, so sorting makes the same settings give
  // the same list. It is done before the standard settings are appended, which keeps those at the
  // end.
  std::sort(options.begin(), options.end());
  if (!standard_.paper.empty()) options.emplace_back("PageSize", standard_.paper);
  // Collate is written only for a PPD that has the option, though standard_ holds a value in any
  // case.
  if (ppd_.MainIndex("Collate") != 0) {
    options.emplace_back("Collate", standard_.collate ? "True" : "False");
  }
  // A null here means the PPD has no Duplex choice for the setting, and the option is left out.
  if (const char* duplex = DuplexChoice(standard_.duplex)) {
    options.emplace_back("Duplex", duplex);
  }
  // An empty source means automatic selection and writes neither option; otherwise exactly one of
  // the two is written.
  if (standard_.source == "ManualFeed") {
    options.emplace_back("ManualFeed", "True");
  } else if (!standard_.source.empty()) {
    options.emplace_back("InputSlot", standard_.source);
  }
  if (!title.empty()) options.emplace_back(kJobNameOption, title);
  return options;
}

}  // namespace vq::host
