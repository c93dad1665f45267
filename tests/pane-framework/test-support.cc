// Helpers of the pane framework's tests.
#include "tests/pane-framework/test-support.h"

#include <cstdlib>
#include <cstring>

#include "platform/printing/session-setup.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/nib.h"
#include "platform/toolkit/window.h"

namespace vq::pane_test {

// Builds what the pane tests work on: sessions for a PPD file, PPDs opened from a session, string
// conversions, and control rows and constraint lists made by hand. A test usually creates a
// session first, opens its PPD from that session and uses the indexes found there to build or
// check rows. The pop-up and check box builders share one helper that gives the row its own choice
// list, which FreeRow releases later.
std::string DataPath(const std::string& name) {
  return std::string(VQ_PANE_TEST_DATA_DIR) + "/" + name;
}

// Turns the map into a dictionary of strings for the new session. The dictionary retains its keys
// and values, so the scoped strings can go after each pass. An empty map gives an empty
// dictionary, not a null one.
TestSession::TestSession(const std::string& ppdPath,
                         const std::map<std::string, std::string>& installed) {
  ScopedCF<CFMutableDictionaryRef> options(CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  for (const auto& [key, value] : installed) {
    ScopedCF<CFStringRef> k(
        CFStringCreateWithCString(kCFAllocatorDefault, key.c_str(), kCFStringEncodingUTF8));
    ScopedCF<CFStringRef> v(
        CFStringCreateWithCString(kCFAllocatorDefault, value.c_str(), kCFStringEncodingUTF8));
    CFDictionarySetValue(options.get(), k.get(), v.get());
  }
  VQSessionCreateForPrinter(ppdPath.c_str(), options.get(), &session_);
}

TestSession::~TestSession() {
  if (session_ != nullptr) VQSessionRelease(session_);
}

PMTicketRef TestSession::Ticket(CFStringRef key) const {
  return VQSessionGetTicket(session_, key);
}

CFMutableDictionaryRef TestSession::SettingsDict() const {
  CFMutableDictionaryRef dict = nullptr;
  PMTicketGetPPDDict(Ticket(kVQPrintSettingsTicketKey), 0, 0, &dict);
  return dict;
}

// The PPD is found through the session's printer info ticket, so the session must have been made
// for a printer.
OpenPPD::OpenPPD(PMPrintSession session) {
  ppd_.Open(VQSessionGetTicket(session, kVQPrinterInfoTicketKey));
}

SInt16 OpenPPD::Main(const std::string& keyword) const {
  return ppdGetMainIndex(ppd_.get(), Pascal(keyword).data());
}

// Walks the main keyword's choices by position but returns the option index stored in the record,
// which is a different number. The comparison is exact, including case, and 0 is returned when
// nothing matches.
UInt16 OpenPPD::Option(const std::string& keyword, const std::string& choice) const {
  SInt16 main = Main(keyword);
  for (SInt16 i = 0; i < ppdCountUIOptions(ppd_.get(), main); ++i) {
    PPDUIOption record{};
    Str255 text{};
    if (ppdGetIndUIOption(ppd_.get(), main, i, &record) &&
        ppdGetOptionString(ppd_.get(), record.optionIndex, text) &&
        std::string(reinterpret_cast<const char*>(text + 1), text[0]) == choice) {
      // text is a Pascal string, so the length is in byte 0 and the characters start at byte 1.
      return static_cast<UInt16>(record.optionIndex);
    }
  }
  return 0;
}

// Accepts at most 255 bytes, since the length has to fit in one byte and the buffer has 256. "A4"
// becomes 2, 'A', '4' and then zeros. The full size leaves room for code that edits the string in
// place.
std::vector<unsigned char> Pascal(const std::string& text) {
  std::vector<unsigned char> out(256, 0);
  out[0] = static_cast<unsigned char>(text.size());
  std::memcpy(out.data() + 1, text.data(), text.size());
  return out;
}

std::string Text(CFStringRef text) {
  if (text == nullptr) return {};
  char buffer[1024];
  // A text that does not fit in the buffer or cannot be converted gives "?", which keeps it apart
  // from the empty result for null.
  if (!CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8)) return "?";
  return buffer;
}

// The order main keyword, option keyword, name is the one the lists use. The array retains the
// three strings, and the caller owns the array.
CFArrayRef InfoArray(const std::string& main, const std::string& option, const std::string& name) {
  ScopedCF<CFStringRef> m(
      CFStringCreateWithCString(kCFAllocatorDefault, main.c_str(), kCFStringEncodingUTF8));
  ScopedCF<CFStringRef> o(
      CFStringCreateWithCString(kCFAllocatorDefault, option.c_str(), kCFStringEncodingUTF8));
  ScopedCF<CFStringRef> n(
      CFStringCreateWithCString(kCFAllocatorDefault, name.c_str(), kCFStringEncodingUTF8));
  const void* values[3] = {m.get(), o.get(), n.get()};
  return CFArrayCreate(kCFAllocatorDefault, values, 3, &kCFTypeArrayCallBacks);
}

RowControls::RowControls() {
  IBNibRef nibRef = nullptr;
  if (CreateNibReferenceWithPath(DataPath("rows.nib").c_str(), &nibRef) == noErr) {
    // The nib reference is dropped at the end of this block, while the window made from it lives
    // on in window_. If the nib cannot be opened, window_ stays empty.
    const vq::toolkit::UniqueNib nib(nibRef);
    WindowRef window = nullptr;
    CreateWindowFromNib(nib.get(), CFSTR("Window"), &window);
    window_.reset(window);
  }
}

// The signature and the number must both match the nib. The result stays null when no such control
// exists.
ControlRef RowControls::Control(SInt32 id) const {
  ControlID controlID{VQFourCharCode("test"), id};
  ControlRef control = nullptr;
  GetControlByID(window_.get(), &controlID, &control);
  return control;
}

namespace {

// Fills the row's list and option indexes from the choices.
void FillChoices(_PDECTRLTBL& row, const std::string& main,
                 const std::vector<std::pair<std::string, UInt16>>& choices) {
  // The row holds this reference until FreeRow releases it.
  row.uiList = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const auto& [keyword, index] : choices) {
    ScopedCF<CFArrayRef> info(InfoArray(main, keyword, keyword + " name"));
    CFArrayAppendValue(row.uiList, info.get());
    // The count starts at 0 in a fresh row and serves as the next free slot, so optionIndex[k]
    // belongs to entry k of the list.
    row.optionIndex[row.optionCount++] = index;
  }
}

}  // namespace

_PDECTRLTBL PopupRow(SInt16 mainIndex, const std::string& main,
                     const std::vector<std::pair<std::string, UInt16>>& choices, UInt16 current,
                     UInt16 defaultOption, ControlRef popup, ControlRef label) {
  _PDECTRLTBL row{};
  row.mainIndex = mainIndex;
  row.curOptionIndex = current;
  row.defOptionIndex = defaultOption;
  row.control = popup;
  row.labelControl = label;
  row.popupMenu = GetControlPopupMenuHandle(popup);
  FillChoices(row, main, choices);
  // The menu belongs to the control and may still hold items, so it is emptied before the choices
  // are added.
  DeleteMenuItems(row.popupMenu, 1, CountMenuItems(row.popupMenu));
  for (const auto& choice : choices) {
    ScopedCF<CFStringRef> name(CFStringCreateWithCString(kCFAllocatorDefault, choice.first.c_str(),
                                                         kCFStringEncodingUTF8));
    AppendMenuItemTextWithCFString(row.popupMenu, name.get(), 0, 0, nullptr);
  }
  // The range is set before the value, because a control limits its value to its current minimum
  // and maximum.
  SetControlMinimum(popup, 1);
  SetControlMaximum(popup, row.optionCount);
  // Control values count from 1 and choices from 0, so the third choice, k = 2, gives value 3. A
  // default that is not among the choices leaves defCtrlValue at 0.
  for (SInt16 k = 0; k < row.optionCount; ++k) {
    if (row.optionIndex[k] == defaultOption) row.defCtrlValue = static_cast<SInt16>(k + 1);
    if (row.optionIndex[k] == current) SetControlValue(popup, static_cast<SInt16>(k + 1));
  }
  EnableAllMenuItems(row.popupMenu);
  EnableControl(popup);
  EnableControl(label);
  return row;
}

// Here the control value is the position itself, so the choice for the unticked state must come
// first and the ticked one second. The check box carries its own title and therefore serves as its
// own label.
_PDECTRLTBL CheckBoxRow(SInt16 mainIndex, const std::string& main,
                        const std::vector<std::pair<std::string, UInt16>>& choices, UInt16 current,
                        UInt16 defaultOption, ControlRef checkBox) {
  _PDECTRLTBL row{};
  row.mainIndex = mainIndex;
  row.curOptionIndex = current;
  row.defOptionIndex = defaultOption;
  row.control = checkBox;
  row.labelControl = checkBox;
  FillChoices(row, main, choices);
  for (SInt16 k = 0; k < row.optionCount; ++k) {
    if (row.optionIndex[k] == defaultOption) row.defCtrlValue = k;
    if (row.optionIndex[k] == current) SetControlValue(checkBox, k);
  }
  EnableControl(checkBox);
  return row;
}

// Makes a row without control, menu or list, for an option that takes part through its indexes
// alone.
_PDECTRLTBL SourceRow(SInt16 mainIndex, UInt16 current, UInt16 defaultOption) {
  _PDECTRLTBL row{};
  row.mainIndex = mainIndex;
  row.curOptionIndex = current;
  row.defOptionIndex = defaultOption;
  return row;
}

// Releases the list but not the controls or the menu, which belong to the window. Clearing the
// pointer lets a second call do nothing.
void FreeRow(_PDECTRLTBL& row) {
  if (row.uiList != nullptr) CFRelease(row.uiList);
  row.uiList = nullptr;
}

// Menu items count from 1 and the result from 0, so item k is found at k - 1.
std::vector<bool> ItemsEnabled(const _PDECTRLTBL& row) {
  std::vector<bool> enabled;
  for (UInt16 k = 1; k <= CountMenuItems(row.popupMenu); ++k) {
    enabled.push_back(IsMenuItemEnabled(row.popupMenu, k) != 0);
  }
  return enabled;
}

UIConstraintList* MakeConstraints(const std::vector<UIConstraintEntry>& entries) {
  // Keeps room for one entry even when there are none. The count below is still 0 in that case.
  std::size_t slots = entries.empty() ? 1 : entries.size();
  // A single zeroed block holds the header and the entries behind it, so the list is released as
  // one piece. Ownership passes to the caller, or to the context it is stored in.
  auto* list = static_cast<UIConstraintList*>(
      std::calloc(1, sizeof(UIConstraintList) + slots * sizeof(UIConstraintEntry)));
  list->count = static_cast<SInt16>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) list->entries[i] = entries[i];
  return list;
}

}  // namespace vq::pane_test
