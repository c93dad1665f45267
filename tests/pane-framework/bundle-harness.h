// End-to-end harness: the real pane bundles of the build loaded the way the dialog host loads
// them, each pane run through its entry points in a dialog window on a test session. The
// framework itself is not linked here; its contexts are read through its public structures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pane-framework/context.h"
#include "pane-framework/plugin-interface.h"
#include "platform/cf/cf.h"
#include "platform/printing/print-session.h"
#include "platform/toolkit/toolkit-owners.h"
#include "tests/support/temp-folder.h"

namespace vq::pane_e2e {

std::string DataPath(const std::string& name);
std::string ProjectPPD();
// A file of the given text in a temporary folder of its own, deleted at the end of the scope.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& text);
  const std::string& path() const { return path_; }

 private:
  testsupport::TempFolder folder_;
  std::string path_;
};

// The pane interface of a bundle (FinishingPDE, SetupPDE, ImageLayoutPDE), loaded once.
PMPlugInHeaderInterface* PaneOf(const std::string& bundleName);

// One pane in the dialog.
struct Pane {
  const PMPDEInterfaceTable* api = nullptr;
  PMPDEContext context = nullptr;
  ControlRef userPane = nullptr;
  OSStatus initStatus = 0;

  // The own-table row whose choices belong to keyword; null when the pane has none.
  _PDECTRLTBL* Row(const std::string& keyword) const;
  // The other-table row of keyword; null when absent.
  _PDECTRLTBL* OtherRow(const std::string& keyword) const;
  // The option index of keyword's choice in row (by its list), 0 when not listed.
  static UInt16 OptionOf(const _PDECTRLTBL* row, const std::string& choice);
  // The choice keyword the row's control shows.
  std::string Shown(const std::string& keyword) const;
  // Enabled state of each item of a pop-up row (the control's own state for a check box).
  std::vector<bool> Items(const std::string& keyword) const;
  bool Enabled(const std::string& keyword) const;
  // Acts as the user: chooses the pop-up item showing choice, or ticks the check box.
  OSStatus Choose(const std::string& keyword, const std::string& choice) const;
  OSStatus Tick(const std::string& keyword) const;
  OSStatus Sync(PMPrintSession session, Boolean direction) const;
  OSStatus Open() const { return api->Open(context); }
};

// A dialog: a session for a PPD and its installed options, a window, and the panes added.
class Dialog {
 public:
  explicit Dialog(const std::string& ppdPath,
                  const std::map<std::string, std::string>& installed = {});
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs Prologue and Initialize of the bundle's pane in a user pane of its own.
  Pane& Add(const std::string& bundleName);
  PMPrintSession session() const { return session_; }
  WindowRef window() const { return window_.get(); }
  PMTicketRef Ticket(CFStringRef key) const;
  CFMutableDictionaryRef SettingsDict() const;
  // Stores a choice in the print settings' PPD dictionary, as another pane's Sync would.
  void Store(const std::string& keyword, const std::string& choice) const;

 private:
  PMPrintSession session_ = nullptr;
  toolkit::UniqueWindow window_;
  std::vector<std::unique_ptr<Pane>> panes_;
  SInt32 nextPaneID_ = 101;
};

}  // namespace vq::pane_e2e
