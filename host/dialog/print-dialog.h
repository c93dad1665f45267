// The print dialog that vqdialog plays: one session with its three tickets, one window with a
// user pane per pane and the Print button, the panes loaded from their bundles, and the
// user's actions on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/dialog/pane-plugins.h"
#include "host/dialog/ppd-lookup.h"
#include "pane-framework/plugin-interface.h"
#include "platform/printing/print-session.h"
#include "platform/toolkit/toolkit-owners.h"

namespace vq::host {

// One pane of the dialog.
struct DialogPane {
  PanePlugin plugin;
  PMPDEContext context = nullptr;
  bool prologued = false;
  std::string kind;   // the pane's kind (its bundle identifier)
  std::string title;  // the pane's title
  ControlRef userPane = nullptr;
  OSStatus initStatus = 0;  // what Initialize returned
};

// The standard settings the dialog's own panes hold, as PPD choices.
struct StandardSettings {
  std::string paper;  // PageSize keyword, empty when the PPD has no PageSize
  bool collate = true;
  int duplex = 1;      // 1 none, 2 long edge, 3 short edge
  std::string source;  // InputSlot keyword, "ManualFeed", or empty (automatic)
};

class PrintDialog {
 public:
  PrintDialog() = default;
  PrintDialog(const PrintDialog&) = delete;
  PrintDialog& operator=(const PrintDialog&) = delete;
  // Terminates the panes, releases them, disposes of the window and the session.
  ~PrintDialog();

  // Builds the session from the PPD, installed options, standard settings and saved settings,
  // loads the panes of pluginDir and initialises each. False with a message when the dialog
  // cannot be built; a pane whose Initialize fails stays in the dialog, empty, and is reported
  // in warnings().
  bool Open(const DialogOptions& options, const std::string& ppd, const std::string& pluginDir,
            std::string* error);
  // The user's defaults for the dialog's queue (lpoptions), which Open takes as its starting
  // point under the command line's settings; defaults the PPD cannot take are reported in
  // warnings(). Call before Open.
  void StartFrom(std::vector<KeywordChoice> defaults) { startDefaults_ = std::move(defaults); }

  // Makes the choice in the pane that shows the keyword, as a click. False with a message
  // naming the choice when the PPD lacks it, no pane shows it or its item is disabled.
  bool Choose(const KeywordChoice& choice, std::string* error);

  // Chooses the user type (public or private) in the Security pane's radio group, as a click.
  bool ChooseUserType(const std::string& type, std::string* error);
  // Types, pastes, commits into or clears a Security field, as the user does it: the field is
  // focused first; keys it refuses are dropped silently. False with a message when the field
  // is missing or not available, or the text cannot be entered.
  bool ActOnField(const DialogAction& action, std::string* error);
  // Takes the keyboard focus out of the dialog's fields (the field left is validated).
  void LeaveFields();
  // True when the action goes to the Security pane: a field action, the user type, or a
  // choice of an option that pane shows.
  bool IsSecurityAction(const DialogAction& action);
  // The real text of the Security field of that name (a password's too), empty when missing.
  std::string SecurityFieldText(const std::string& name);
  // The texts of the alerts the panes raised, oldest first.
  std::vector<std::string> Alerts() const;

  // Shows the pane: the pane shown so far is closed and synchronised to the ticket first.
  void SwitchTo(DialogPane* pane);
  // Closes the shown pane and synchronises every pane to the ticket.
  void SyncAll();
  // Changes the standard settings after Open, as the dialog's own panes do: those the changes
  // hold (paper, collate, duplex, source; an empty source is automatic) replace the current
  // ones, the rest stay, and the shown pane refreshes. False with a message naming what the
  // PPD lacks; nothing changes then.
  bool ChangeStandardSettings(const DialogOptions& changes, std::string* error);
  // Brings every pane's choices, greyed states and reasons up to date with the others', shown
  // or not: the option panes are saved to the print settings and refreshed until none changes.
  void RefreshPanes();
  // Presses Print; true when printing goes ahead.
  bool PressPrint();

  // The summary of a pane: (title, value) pairs.
  std::vector<std::pair<std::string, std::string>> Summary(DialogPane* pane);

  // The print-settings ticket's PPD dictionary (borrowed), or null.
  CFMutableDictionaryRef PrintSettingsDict() const;
  // The CUPS job options for the print settings: the PPD dictionary's entries in keyword
  // order, the standard settings as PPD options, and the job name when title is not empty.
  std::vector<KeywordChoice> JobOptions(const std::string& title) const;

  std::vector<std::unique_ptr<DialogPane>>& panes() { return panes_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  const PpdLookup& ppd() const { return ppd_; }
  const StandardSettings& standard() const { return standard_; }
  // The dialog's print session, for callers that change its tickets as the dialog's own
  // panes would.
  PMPrintSession session() const { return session_; }
  // The dialog's window and the pane shown in it (null when none is).
  WindowRef window() const { return window_.get(); }
  DialogPane* shown() const { return shown_; }

 private:
  bool BuildSession(const DialogOptions& options, const std::string& ppd, std::string* error);
  bool ApplyStandardSettings(const DialogOptions& options, std::string* error);
  // The PageSize keyword of a paper named by keyword or display name; empty when none.
  std::string FindPaper(const std::string& name) const;
  // The keyword of the main's choice named by keyword or display name, in any letter case when
  // that is unambiguous; empty when none.
  std::string FindChoice(SInt16 mainIndex, const std::string& name) const;
  // What to tell a user whose name matched no choice of the main: the nearest, the choices.
  std::string ChoiceSuggestion(SInt16 mainIndex, const std::string& name) const;
  // The PPD's Duplex choice for a two-sided printing setting (1 to 4), or nullptr when the PPD
  // has no Duplex option or none of the setting's choice names.
  const char* DuplexChoice(int setting) const;
  // The pane and control that show the main index, or false.
  bool FindControl(SInt16 mainIndex, DialogPane** pane, ControlRef* control);
  // The main keywords of the pop-ups and check boxes the panes show, in pane order.
  std::vector<std::string> ShownKeywords();
  // The pane whose user pane holds the control, or null.
  DialogPane* PaneOf(ControlRef control);
  // The Security pane's control with that id, shown; false with a message naming what.
  bool ShowSecurityControl(SInt32 id, const std::string& what, ControlRef* control,
                           std::string* error);
  // Why the Security field cannot take the focus, and what to choose first.
  std::string WhyFieldIsOff(const std::string& name);

  PMPrintSession session_ = nullptr;
  vq::toolkit::UniqueWindow window_;
  PpdLookup ppd_;
  StandardSettings standard_;
  std::vector<std::unique_ptr<DialogPane>> panes_;
  DialogPane* shown_ = nullptr;
  std::vector<std::string> warnings_;
  std::vector<KeywordChoice> startDefaults_;
};

}  // namespace vq::host
