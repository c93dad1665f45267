// End-to-end harness over the real pane bundles, loaded through the dialog host's loader.
#include "tests/pane-framework/bundle-harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "host/dialog/pane-plugins.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/session-setup.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/user-actions.h"
#include "platform/toolkit/user-dialog.h"
#include "platform/toolkit/window.h"

namespace vq::pane_e2e {

namespace {

// Null gives an empty string. Text that does not fit in 1023 bytes and a terminator gives "?", so
// a comparison fails visibly without reading a half-filled buffer.
std::string Utf8(CFStringRef text) {
  if (text == nullptr) return {};
  char buffer[1024];
  return CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "?";
}

// The result owns its string. Callers use it as a temporary, which lives until the end of the full
// statement, long enough for a dictionary to retain it.
ScopedCF<CFStringRef> String(const std::string& text) {
  return ScopedCF<CFStringRef>(
      CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8));
}

// Element k of entry position of a row's list.
std::string Info(const _PDECTRLTBL* row, CFIndex position, CFIndex element) {
  // Each entry of uiList is itself an array, with the option keyword at element 0 and the choice
  // at element 1. Nothing is range-checked here, so callers must keep position below optionCount.
  auto info = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(row->uiList, position));
  return Utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(info, element)));
}

// The row of rows[0..count) listing keyword's choices.
_PDECTRLTBL* FindRow(_PDECTRLTBL* rows, SInt32 count, const std::string& keyword) {
  // A null table, as a pane that refused the model has, skips the loop and gives null.
  for (SInt32 i = 0; rows != nullptr && i < count; ++i) {
    // The order of the tests matters: Info reads entry 0 of uiList, so the list must first be
    // known to exist and to have an entry.
    if (rows[i].mainIndex != 0 && rows[i].uiList != nullptr && rows[i].optionCount > 0 &&
        Info(&rows[i], 0, 0) == keyword) {
      return &rows[i];
    }
  }
  return nullptr;
}

// The list position of choice in row, or -1.
SInt32 PositionOf(const _PDECTRLTBL* row, const std::string& choice) {
  // Positions count from 0, while menu items count from 1, so callers convert. A null row gives
  // -1, which lets callers pass on a failed lookup unchecked.
  for (SInt32 k = 0; row != nullptr && k < row->optionCount; ++k) {
    if (Info(row, k, 1) == choice) return k;
  }
  return -1;
}

}  // namespace

std::string DataPath(const std::string& name) {
  return std::string(VQ_PANE_TEST_DATA_DIR) + "/" + name;
}

std::string ProjectPPD() {
  return VQ_PANE_TEST_PROJECT_PPD;
}

// Failures are recorded as test failures and construction goes on; path_ is set either way, to the
// place where the file would have been.
TempFile::TempFile(const std::string& name, const std::string& text)
    : folder_("vq-pane", testing::TempDir()) {
  EXPECT_TRUE(folder_.ok()) << folder_.error();
  const std::optional<std::filesystem::path> written = folder_.Write(name, text);
  EXPECT_TRUE(written) << name;
  path_ = written ? written->string() : folder_.Path(name).string();
}

PMPlugInHeaderInterface* PaneOf(const std::string& bundleName) {
  // Loaded on the first call and deliberately never deleted, so the interfaces handed out stay
  // valid until the process ends. A bundle that did not load shows up as the null returned at the
  // end.
  static std::vector<host::PanePlugin>* loaded = [] {
    auto* panes = new std::vector<host::PanePlugin>;
    std::vector<std::string> warnings;
    std::string error;
    host::LoadPanePlugins(VQ_PANE_TEST_PLUGINS, panes, &warnings, &error);
    return panes;
  }();
  for (const host::PanePlugin& plugin : *loaded) {
    if (plugin.bundleName() == bundleName) return plugin.pane();
  }
  return nullptr;
}

_PDECTRLTBL* Pane::Row(const std::string& keyword) const {
  return FindRow(context->ctrlTable, context->ctrlCount, keyword);
}

_PDECTRLTBL* Pane::OtherRow(const std::string& keyword) const {
  return FindRow(context->otherCtrlTable, context->otherCtrlCount, keyword);
}

// Translates a list position into the table's own option index through optionIndex; the two
// numberings need not agree, so tests compare curOptionIndex with this and not with a position.
UInt16 Pane::OptionOf(const _PDECTRLTBL* row, const std::string& choice) {
  SInt32 k = PositionOf(row, choice);
  return k < 0 ? 0 : row->optionIndex[k];
}

std::string Pane::Shown(const std::string& keyword) const {
  const _PDECTRLTBL* row = Row(keyword);
  if (row == nullptr || row->control == nullptr) return "(absent)";
  // Pop-up values count from 1 and check box values from 0. A pop-up at value 1 shows position 0,
  // while a ticked check box at value 1 shows position 1.
  SInt32 k = GetControlValue(row->control) - (row->popupMenu != nullptr ? 1 : 0);
  if (k < 0 || k >= row->optionCount) return "(none)";
  return Info(row, k, 1);
}

std::vector<bool> Pane::Items(const std::string& keyword) const {
  std::vector<bool> items;
  const _PDECTRLTBL* row = Row(keyword);
  if (row == nullptr) return items;
  // A missing row and a row without a pop-up both give an empty vector.
  for (SInt16 k = 1; row->popupMenu != nullptr && k <= row->optionCount; ++k) {
    items.push_back(IsMenuItemEnabled(row->popupMenu, static_cast<MenuItemIndex>(k)) != 0);
  }
  return items;
}

// False also covers a row or control that is absent, so a test that needs the difference has to
// check Row.
bool Pane::Enabled(const std::string& keyword) const {
  const _PDECTRLTBL* row = Row(keyword);
  return row != nullptr && row->control != nullptr && IsControlEnabled(row->control);
}

OSStatus Pane::Choose(const std::string& keyword, const std::string& choice) const {
  const _PDECTRLTBL* row = Row(keyword);
  SInt32 k = PositionOf(row, choice);
  // The test of k comes first because it also covers a null row, which must not be dereferenced.
  // paramErr means the harness found nothing to choose; a greyed item is reported by the toolkit
  // with its own error.
  if (k < 0 || row->popupMenu == nullptr) return paramErr;
  return toolkit::ChoosePopupItem(row->control, static_cast<MenuItemIndex>(k + 1));
}

OSStatus Pane::Tick(const std::string& keyword) const {
  const _PDECTRLTBL* row = Row(keyword);
  if (row == nullptr || row->control == nullptr) return paramErr;
  return toolkit::TickCheckBox(row->control);
}

// Direction 0 writes the pane's choices to the ticket.
OSStatus Pane::Sync(PMPrintSession session, Boolean direction) const {
  return api->Sync(context, session, direction);
}

Dialog::Dialog(const std::string& ppdPath, const std::map<std::string, std::string>& installed) {
  // The type callbacks make the dictionary retain keys and values, so the temporary strings stored
  // below may be released at once.
  ScopedCF<CFMutableDictionaryRef> options(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  for (const auto& [key, value] : installed) {
    CFDictionarySetValue(options.get(), String(key).get(), String(value).get());
  }
  EXPECT_EQ(VQSessionCreateForPrinter(ppdPath.c_str(), options.get(), &session_), noErr);
  WindowRef window = nullptr;
  ControlRef firstPane = nullptr;
  EXPECT_EQ(toolkit::CreateDialogWindow(&window, &firstPane), noErr);
  // Handed to the owner as soon as it exists; the destructor closes it from there.
  window_.reset(window);
  // The pane that comes with the window is hidden, since Add makes a user pane for each bundle.
  SetControlVisibility(firstPane, false, false);
}

// The order is fixed: contexts are terminated while their controls and session still exist, then
// the window goes, then the session. Without the explicit reset, window_ would be destroyed after
// this body, and so after the session.
Dialog::~Dialog() {
  for (auto& pane : panes_) {
    if (pane->context != nullptr) pane->api->Terminate(pane->context, noErr);
  }
  window_.reset();
  if (session_ != nullptr) VQSessionRelease(session_);
}

Pane& Dialog::Add(const std::string& bundleName) {
  // Held by pointer so that the returned reference survives growth of panes_; tests keep
  // references to several panes at once.
  auto pane = std::make_unique<Pane>();
  PMPlugInHeaderInterface* object = PaneOf(bundleName);
  EXPECT_NE(object, nullptr) << bundleName;
  pane->api = object->vtable;
  toolkit::AddDialogUserPane(window_.get(), nextPaneID_++, &pane->userPane);
  SetControlVisibility(pane->userPane, true, false);
  CFStringRef kind = nullptr;
  CFStringRef title = nullptr;
  OSType creator = 0;
  UInt32 width = 0;
  UInt32 height = 0;
  EXPECT_EQ(pane->api->Prologue(&pane->context, &creator, &kind, &title, &width, &height), noErr);
  // Kept for the test to judge, because some tests expect a refusal. The pane is stored whatever
  // the status, so the destructor still terminates its context.
  pane->initStatus =
      pane->api->Initialize(pane->context, nullptr, nullptr, pane->userPane, session_);
  panes_.push_back(std::move(pane));
  return *panes_.back();
}

PMTicketRef Dialog::Ticket(CFStringRef key) const {
  return VQSessionGetTicket(session_, key);
}

// Gives the ticket's own dictionary, so changes made through it are what the panes read. It stays
// null if the ticket yields none, and callers do not release it.
CFMutableDictionaryRef Dialog::SettingsDict() const {
  CFMutableDictionaryRef dict = nullptr;
  PMTicketGetPPDDict(Ticket(kVQPrintSettingsTicketKey), 0, 0, &dict);
  return dict;
}

// Replaces any earlier choice for the keyword. A pane takes notice only at its next Open.
void Dialog::Store(const std::string& keyword, const std::string& choice) const {
  CFDictionarySetValue(SettingsDict(), String(keyword).get(), String(choice).get());
}

}  // namespace vq::pane_e2e
