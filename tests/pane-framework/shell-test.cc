// The plug-in shell with the stand-in pane: factory, interfaces, reference counts, the entry
// points' statuses and which hooks each one calls.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pane-framework/shell-internal.h"
#include "platform/cf/cf.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/session-setup.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/toolkit-owners.h"
#include "platform/toolkit/user-actions.h"
#include "platform/toolkit/user-dialog.h"
#include "tests/pane-framework/stub-pane.h"
#include "tests/pane-framework/test-support.h"

namespace {

using namespace vq::pane_test;
using vq::ScopedCF;

// Registers the stub bundle once, so the factory and the context find it.
CFBundleRef StubBundle() {
  // Created on the first call and kept for the rest of the run. Callers borrow the pointer and
  // must not release it.
  static CFBundleRef bundle = [] {
    std::string path = DataPath("StubPDE.plugin");
    // The last argument marks the path as a directory, which is what a bundle is on disk.
    ScopedCF<CFURLRef> url(CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.c_str()),
        static_cast<CFIndex>(path.size()), true));
    return CFBundleCreate(kCFAllocatorDefault, url.get());
  }();
  return bundle;
}

// Gives the caller a reference to release, hence the ScopedCF around its uses.
CFUUIDRef PlugInType() {
  return CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEPlugInTypeString));
}
CFUUIDRef StubFactory() {
  return CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR("5A0C31E2-7D0B-4C1F-9F55-0B9D3E6A2C11"));
}

// The bytes are returned by value, so they stay valid after the string and the UUID object are
// released here.
CFUUIDBytes Bytes(const char* text) {
  ScopedCF<CFStringRef> string(
      CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII));
  ScopedCF<CFUUIDRef> uuid(CFUUIDCreateFromString(kCFAllocatorDefault, string.get()));
  return CFUUIDGetUUIDBytes(uuid.get());
}

// An instance begins with a pointer to its function table, as COM interfaces do, so reading the
// first pointer of the instance yields the table.
IUnknownVTbl* Table(void* instance) {
  return *static_cast<IUnknownVTbl**>(instance);
}

class ShellTest : public testing::Test {
 protected:
  // The counters are shared by the whole process, so they are cleared here to keep one test's
  // calls out of the next test's counts.
  void SetUp() override {
    ASSERT_NE(StubBundle(), nullptr);
    StubCalls() = StubPaneCalls{};
  }
};

TEST_F(ShellTest, TheFactoryMakesOnlyThePanePlugInTypeAndRegistersEachInstance) {
  ScopedCF<CFUUIDRef> factory(StubFactory());
  // Later counts are compared with this starting value, so the test does not depend on how many
  // instances exist already.
  CFIndex before = VQPlugInGetInstanceCountForFactory(factory.get());
  ScopedCF<CFUUIDRef> other(
      CFUUIDCreateFromString(kCFAllocatorDefault, CFSTR(kVQPDEInterfaceString)));
  // A well-formed UUID of the wrong kind, here that of the pane interface, is refused just like a
  // null type, and neither registers an instance.
  EXPECT_EQ(PDEPluginFactory(kCFAllocatorDefault, other.get()), nullptr);
  EXPECT_EQ(PDEPluginFactory(kCFAllocatorDefault, nullptr), nullptr);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory.get()), before);

  ScopedCF<CFUUIDRef> type(PlugInType());
  void* instance = PDEPluginFactory(kCFAllocatorDefault, type.get());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory.get()), before + 1);
  auto* record = static_cast<VQPDEInstance*>(instance);
  // The table is embedded in the record and the record points at its own copy. A bytewise copy of
  // the record would therefore still point into the old one.
  EXPECT_EQ(record->vtable, &record->table);
  EXPECT_EQ(record->table.reserved, nullptr);
  EXPECT_EQ(record->refCount, 1U);
  EXPECT_TRUE(CFEqual(record->factoryID, factory.get()));

  // IUnknown hands out the instance itself with one more reference.
  void* same = nullptr;
  EXPECT_EQ(Table(instance)->QueryInterface(instance, Bytes("00000000-0000-0000-C000-000000000046"),
                                            &same),
            S_OK);
  EXPECT_EQ(same, instance);
  EXPECT_EQ(record->refCount, 2U);
  // Two references are open, one from the factory and one from QueryInterface. The second Release
  // brings the count to 0 and unregisters the instance, so neither instance nor record may be read
  // afterwards.
  EXPECT_EQ(Table(instance)->Release(instance), 1U);
  EXPECT_EQ(Table(instance)->Release(instance), 0U);
  EXPECT_EQ(VQPlugInGetInstanceCountForFactory(factory.get()), before);
}

TEST_F(ShellTest, EachPaneRequestGivesAnIndependentObjectAndUnknownInterfacesNone) {
  ScopedCF<CFUUIDRef> type(PlugInType());
  void* instance = PDEPluginFactory(kCFAllocatorDefault, type.get());
  ASSERT_NE(instance, nullptr);
  IUnknownVTbl* table = Table(instance);

  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(table->QueryInterface(instance, Bytes(kVQPDEInterfaceString), &first), S_OK);
  ASSERT_EQ(table->QueryInterface(instance, Bytes(kVQPDEInterfaceString), &second), S_OK);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, second);
  // Pane objects carry their own reference counts. Handing out two of them leaves the instance's
  // count at 1.
  EXPECT_EQ(static_cast<VQPDEInstance*>(instance)->refCount, 1U);

  // Starts as a non-null pointer, its own address, so the null expected below proves that a
  // refused request clears the result.
  void* none = &none;
  // This status is E_NOINTERFACE from the CFPlugIn headers. The cast is needed because HRESULT is
  // signed and the constant is not.
  EXPECT_EQ(table->QueryInterface(instance, Bytes("12345678-1234-1234-1234-123456789ABC"), &none),
            static_cast<HRESULT>(0x80000004U));
  EXPECT_EQ(none, nullptr);

  auto* pane1 = static_cast<PMPlugInHeaderInterface*>(first);
  auto* pane2 = static_cast<PMPlugInHeaderInterface*>(second);
  EXPECT_EQ(pane1->refCount, 1U);
  EXPECT_EQ(pane1->vtable->Retain(pane1), noErr);
  EXPECT_EQ(pane1->refCount, 2U);
  // A null object is accepted by Retain, and a null handle by Release further down. Both answer
  // noErr.
  EXPECT_EQ(pane1->vtable->Retain(nullptr), noErr);
  // Release clears the caller's pointer even while references remain.
  PMPlugInHeaderInterface* handle = pane1;
  EXPECT_EQ(pane1->vtable->Release(&handle), noErr);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(pane1->refCount, 1U);
  // The previous Release set handle to null, so it is pointed at the object again. This call drops
  // the count from 1 to 0, and pane1 must not be used after it.
  handle = pane1;
  pane1->vtable->Release(&handle);
  EXPECT_EQ(pane2->vtable->Release(nullptr), noErr);

  // Filled with nines so that a field the call fails to write shows up in the checks.
  PMPlugInAPIVersion version{9, 9, 9, 9};
  EXPECT_EQ(pane2->vtable->GetAPIVersion(pane2, &version), noErr);
  EXPECT_EQ(version.buildVersionMajor, 1U);
  EXPECT_EQ(version.buildVersionMinor, 0U);
  EXPECT_EQ(version.baseVersionMajor, 1U);
  EXPECT_EQ(version.baseVersionMinor, 0U);
  handle = pane2;
  pane2->vtable->Release(&handle);
  // Drops the factory's reference, which is the last one, since the pane requests added none to
  // the instance.
  table->Release(instance);
}

// Fails the allocation with the given number (1 = the object, 2 = its table).
int gFailAt = 0;
int gAllocations = 0;
// The counter goes up before the comparison, so the first call is number 1. With gFailAt at 0 no
// call matches and each one goes through to malloc.
void* FailingAllocate(std::size_t size) {
  return ++gAllocations == gFailAt ? nullptr : std::malloc(size);
}

TEST_F(ShellTest, AnInterfaceWhoseObjectOrTableCannotBeAllocatedIsNeverHandedOut) {
  // With 1 the very first allocation fails. With 2 the object already exists when its table cannot
  // be had, and the result must still be null.
  for (int failAt : {1, 2}) {
    gFailAt = failAt;
    gAllocations = 0;
    EXPECT_EQ(vq::pane::CreatePaneInterface(FailingAllocate), nullptr) << failAt;
  }
  gFailAt = 0;
  PMPlugInHeaderInterface* object = vq::pane::CreatePaneInterface(FailingAllocate);
  ASSERT_NE(object, nullptr);
  // Comparing one entry shows that the table was filled with the shell's functions and not merely
  // allocated.
  EXPECT_EQ(object->vtable->Sync, vq::pane::Sync);
  vq::pane::Release(&object);
}

TEST_F(ShellTest, PrologueDescribesThePaneAndTerminateFreesTheContext) {
  PMPDEContext context = nullptr;
  OSType creator = 0;
  CFStringRef kind = nullptr;
  CFStringRef title = nullptr;
  UInt32 width = 0;
  UInt32 height = 0;
  ASSERT_EQ(vq::pane::Prologue(&context, &creator, &kind, &title, &width, &height), noErr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(creator, 0x70646520U);
  EXPECT_EQ(Text(kind), kStubBundleIdentifier);
  EXPECT_EQ(Text(title), "Stub Pane");
  // The title handed out is the context's own pointer and not a separate copy, so it must not be
  // used after the Terminate below.
  EXPECT_EQ(title, context->title);
  // Width and height are the stub pane's kPaneMaxWidth and kPaneMaxHeight.
  EXPECT_EQ(width, 500U);
  EXPECT_EQ(height, 430U);
  EXPECT_EQ(context->bundle, StubBundle());
  EXPECT_NE(context->custom, nullptr);
  EXPECT_EQ(StubCalls().createCustom, 1);
  // Terminate of a pane that was never initialised frees title, record and context.
  EXPECT_EQ(vq::pane::Terminate(context, noErr), noErr);
  EXPECT_EQ(StubCalls().releaseCustom, 1);
}

TEST_F(ShellTest, EntryPointsRefuseAMissingContextOrSessionWithoutCallingHooks) {
  CFArrayRef titles = nullptr;
  CFArrayRef values = nullptr;
  TestSession session(DataPath("mini-t4410.ppd"));
  // A missing context or session gives -9530. A session that exists but lacks its tickets gives
  // -30891, as shown further down.
  EXPECT_EQ(vq::pane::Initialize(nullptr, nullptr, nullptr, nullptr, session.get()), -9530);
  EXPECT_EQ(vq::pane::Sync(nullptr, session.get(), 1), -9530);
  EXPECT_EQ(vq::pane::GetSummaryText(nullptr, &titles, &values), -9530);
  EXPECT_EQ(vq::pane::Open(nullptr), -9530);
  EXPECT_EQ(vq::pane::Close(nullptr), -9530);
  EXPECT_EQ(vq::pane::Terminate(nullptr, noErr), -9530);

  PMPDEContext context = nullptr;
  // Apart from the context, the results of Prologue are optional and may be null.
  ASSERT_EQ(vq::pane::Prologue(&context, nullptr, nullptr, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(vq::pane::Initialize(context, nullptr, nullptr, nullptr, nullptr), -9530);
  EXPECT_EQ(vq::pane::Sync(context, nullptr, 1), -9530);
  // A session without tickets.
  PMPrintSession empty = nullptr;
  VQSessionCreate(&empty);
  EXPECT_EQ(vq::pane::Sync(context, empty, 1), -30891);
  VQSessionRelease(empty);
  // The counters only go up, so a sum of 0 means that neither hook ran.
  EXPECT_EQ(StubCalls().syncPaneFromTicket + StubCalls().syncTicketFromPane, 0);
  vq::pane::Terminate(context, noErr);
}

// A dialog window with the stub pane in it.
class ShellDialogTest : public ShellTest {
 protected:
  // The base fixture runs first, since Prologue needs the stub bundle. The window goes to its
  // owner before Prologue is called, so it is released even if that call fails.
  void SetUp() override {
    ShellTest::SetUp();
    WindowRef window = nullptr;
    ASSERT_EQ(vq::toolkit::CreateDialogWindow(&window, &userPane_), noErr);
    window_.reset(window);
    ASSERT_EQ(vq::pane::Prologue(&context_, nullptr, nullptr, nullptr, nullptr, nullptr), noErr);
  }
  // The context goes first because it refers to the window and to controls inside it. It is still
  // null if SetUp stopped before Prologue succeeded.
  void TearDown() override {
    if (context_ != nullptr) vq::pane::Terminate(context_, noErr);
    window_.reset();
  }
  vq::toolkit::UniqueWindow window_;
  ControlRef userPane_ = nullptr;
  PMPDEContext context_ = nullptr;
};

TEST_F(ShellDialogTest, AForeignPrinterIsRefusedBeforeAnyControlIsEmbedded) {
  TestSession session(DataPath("foreign.ppd"));
  EXPECT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), -30891);
  EXPECT_EQ(StubCalls().embedControls, 0);
  EXPECT_EQ(StubCalls().setDefaults, 0);
  EXPECT_EQ(StubCalls().syncPaneFromTicket, 0);
  EXPECT_EQ(context_->ctrlTable, nullptr);
  bool printing = false;
  // The click is still delivered without error, but the stub's print hook does not run, so a
  // refused pane has no say in printing.
  EXPECT_EQ(vq::toolkit::PressPrint(window_.get(), &printing), noErr);
  EXPECT_EQ(StubCalls().print, 0);
}

TEST_F(ShellDialogTest, InitializeEmbedsSetsDefaultsAndEndsWithATicketToPaneSync) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  EXPECT_EQ(StubCalls().embedControls, 1);
  EXPECT_EQ(StubCalls().setDefaults, 1);
  // Exactly one sync is expected, so a second one added to Initialize would fail here.
  EXPECT_EQ(StubCalls().syncPaneFromTicket, 1);
  EXPECT_EQ(context_->session, session.get());
  EXPECT_EQ(context_->userPane, userPane_);
  EXPECT_EQ(context_->window, window_.get());
  ControlRef print = nullptr;
  // The context is expected to remember the window's default button, which is looked up here
  // independently.
  GetWindowDefaultButton(window_.get(), &print);
  EXPECT_EQ(context_->defaultButton, print);
  // The print settings ticket is taken from the session, so its value is compared with the
  // session's own.
  EXPECT_EQ(context_->printSettings, session.Ticket(kVQPrintSettingsTicketKey));
}

TEST_F(ShellDialogTest, ARowWhoseLabelIsMissingIsHiddenAndForgetsItsControl) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  const _PDECTRLTBL& color = context_->ctrlTable[1];  // VQMediaColor: pop-up 103, label 102
  // A dropped row stays in the table with main index 0 and null controls, so the positions of the
  // rows after it do not change. Code that walks the table has to cope with such rows.
  EXPECT_EQ(color.mainIndex, 0);
  EXPECT_EQ(color.control, nullptr);
  EXPECT_EQ(color.labelControl, nullptr);
  EXPECT_EQ(color.popupMenu, nullptr);
  ControlID id{VQFourCharCode("vqst"), 103};
  ControlRef popup = nullptr;
  // The pop-up itself can no longer be found in the window, although it was the label that was
  // missing.
  EXPECT_NE(GetControlByID(window_.get(), &id, &popup), noErr);
  // The refresh walks every row; the nib window and its controls are gone by now.
  EXPECT_EQ(vq::pane::Open(context_), noErr);
  EXPECT_EQ(vq::pane::Sync(context_, session.get(), 0), noErr);
  // Direction 0 writes the pane's choices to the ticket. The dropped row has none, so its keyword
  // must not appear in the settings.
  EXPECT_FALSE(CFDictionaryContainsKey(session.SettingsDict(), CFSTR("VQMediaColor")));
}

TEST_F(ShellDialogTest, AChangeOfAControlStoresItsChoiceAndRefreshesThePaneOnce) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  OpenPPD ppd(session.get());
  _PDECTRLTBL& media = context_->ctrlTable[0];
  _PDECTRLTBL& punched = context_->ctrlTable[2];
  // Initialize has already run several hooks, so the counters restart here and the numbers below
  // belong to the user's actions alone.
  StubCalls() = StubPaneCalls{};
  StubCalls().lastUpdateFlag = VQUpdateRefresh;
  // Menu items count from 1, so item 4 is the fourth choice: Plain, Thick, Transparency, Dashed.
  ASSERT_EQ(vq::toolkit::ChoosePopupItem(media.control, 4), noErr);
  EXPECT_EQ(media.curOptionIndex, ppd.Option("MediaType", "Dashed"));
  EXPECT_EQ(StubCalls().updateControls, 1);
  EXPECT_EQ(StubCalls().lastUpdateFlag, VQUpdateUserChange);
  // A check box takes the same route as a pop-up: the row's option index changes and the pane is
  // updated once more, making two.
  ASSERT_EQ(vq::toolkit::TickCheckBox(punched.control), noErr);
  EXPECT_EQ(punched.curOptionIndex, ppd.Option("Prepunched", "True"));
  EXPECT_EQ(StubCalls().updateControls, 2);

  // A control whose reference value names no row is left to the toolkit.
  SetControlReference(media.control, 0);
  ASSERT_EQ(vq::toolkit::ChoosePopupItem(media.control, 2), noErr);
  EXPECT_EQ(media.curOptionIndex, ppd.Option("MediaType", "Dashed"));
  SetControlReference(media.control, 0x7FFF0000 | 999);
  ASSERT_EQ(vq::toolkit::ChoosePopupItem(media.control, 1), noErr);
  EXPECT_EQ(media.curOptionIndex, ppd.Option("MediaType", "Dashed"));
  EXPECT_EQ(StubCalls().updateControls, 2);
}

TEST_F(ShellDialogTest, DefaultsNeedThePrinterInfoTicket) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  _PDECTRLTBL& media = context_->ctrlTable[0];
  // Moves the pop-up off its default, so that a reset, or the lack of one, can be seen.
  ASSERT_EQ(vq::toolkit::ChoosePopupItem(media.control, 2), noErr);
  PMPrintSession empty = nullptr;
  VQSessionCreate(&empty);
  // The failed call must leave the pop-up at item 2. With the real session the same call brings it
  // back to item 1 and the current option back to the default.
  EXPECT_EQ(Common_SetDefaultValues(context_, empty), -30891);
  VQSessionRelease(empty);
  EXPECT_EQ(GetControlValue(media.control), 2);
  EXPECT_EQ(Common_SetDefaultValues(context_, session.get()), noErr);
  EXPECT_EQ(GetControlValue(media.control), 1);
  EXPECT_EQ(media.curOptionIndex, media.defOptionIndex);
}

TEST_F(ShellDialogTest, ThePaperMarksWhatItExcludesUntilTheFlagsAreReloaded) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  OpenPPD ppd(session.get());
  SInt16 pageSize = ppd.Main("PageSize");
  SInt16 media = ppd.Main("MediaType");
  UInt16 a3 = ppd.Option("PageSize", "A3");
  UInt16 a4 = ppd.Option("PageSize", "A4");
  UInt16 letter = ppd.Option("PageSize", "Letter");
  // The context owns its constraint list, so the one loaded by Initialize is freed before a
  // hand-built one replaces it.
  VQFreeConstraintList(context_->constraints);
  // A3 excludes Thick, at position 1 of the row, and Letter excludes Transparency, at position 2.
  // The two papers therefore leave marks in different places.
  context_->constraints =
      MakeConstraints({{static_cast<UInt16>(pageSize), a3, static_cast<UInt16>(media),
                        ppd.Option("MediaType", "Thick")},
                       {static_cast<UInt16>(pageSize), letter, static_cast<UInt16>(media),
                        ppd.Option("MediaType", "Transparency")}});
  _PDECTRLTBL& row = context_->ctrlTable[0];  // Plain, Thick, Transparency, Dashed, Tab

  VQSessionSetPaperName(session.get(), CFSTR("A3"), nullptr);
  // The result tells whether the paper changed: true for the move to A3, then false when the same
  // paper is seen again.
  EXPECT_TRUE(_MyUpdatePaperSettings(context_, ppd.get(), session.get()));
  // The paper size has no control in this pane, so it is tracked in the table of other options.
  EXPECT_EQ(context_->otherCtrlTable[0].mainIndex, pageSize);
  EXPECT_EQ(context_->otherCtrlTable[0].curOptionIndex, a3);
  EXPECT_EQ(row.fixedConstraint[1], 1);
  EXPECT_EQ(row.fixedConstraint[2], 0);
  EXPECT_FALSE(_MyUpdatePaperSettings(context_, ppd.get(), session.get()));

  // Marks are only ever set; the reload after a change of paper clears them.
  VQSessionSetPaperName(session.get(), CFSTR("US Letter"), nullptr);
  EXPECT_TRUE(_MyUpdatePaperSettings(context_, ppd.get(), session.get()));
  EXPECT_EQ(row.fixedConstraint[1], 1);
  EXPECT_EQ(row.fixedConstraint[2], 1);
  // The reload clears both marks, even that of Transparency, which the current paper still
  // excludes. Marks wanted for the current paper must be set after a reload, not before.
  _MyLoadFixedConstraints(ppd.get(), &row);
  EXPECT_EQ(row.fixedConstraint[1], 0);
  EXPECT_EQ(row.fixedConstraint[2], 0);

  SInt16 main = -1;
  SInt16 option = -1;
  // With neither a paper name nor a paper info ticket the call reports -9589, yet it still fills
  // in both results with PageSize and A4. The starting values of -1 show that they were written.
  VQSessionSetPaperName(session.get(), nullptr, nullptr);
  PMTicketRef format = session.Ticket(kVQPageFormatTicketKey);
  VQTicketRemoveItem(format, kVQPaperInfoTicketKey);
  EXPECT_EQ(Common_GetCurrentPaperIndex(context_, ppd.get(), session.get(), &main, &option), -9589);
  EXPECT_EQ(main, pageSize);
  EXPECT_EQ(option, static_cast<SInt16>(a4));
}

TEST_F(ShellDialogTest, SyncInAnUnknownDirectionStoresTheTicketAndCallsNoHook) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  StubCalls() = StubPaneCalls{};
  // Cleared so that the comparison below proves that Sync stored the ticket again, even for
  // direction 2, which it does not know.
  context_->printSettings = 0;
  EXPECT_EQ(vq::pane::Sync(context_, session.get(), 2), noErr);
  EXPECT_EQ(context_->printSettings, session.Ticket(kVQPrintSettingsTicketKey));
  EXPECT_EQ(StubCalls().syncPaneFromTicket + StubCalls().syncTicketFromPane, 0);
  EXPECT_EQ(vq::pane::Sync(context_, session.get(), 0), noErr);
  EXPECT_EQ(StubCalls().syncTicketFromPane, 1);
}

TEST_F(ShellDialogTest, APaneThatRefusesToPrintConsumesThePrintClick) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  struct Case {
    OSStatus answer;
    bool printing;
  };
  // A negative and a positive status both stop printing, so noErr is the one answer that lets it
  // go ahead.
  for (Case c : {Case{noErr, true}, Case{-9530, false}, Case{1, false}}) {
    StubCalls().printResult = c.answer;
    // Preset to the opposite of the expected answer, so PressPrint has to write it for the check
    // to pass.
    bool printing = !c.printing;
    // A refusal is not an error of the click. It shows only in the printing result.
    EXPECT_EQ(vq::toolkit::PressPrint(window_.get(), &printing), noErr);
    EXPECT_EQ(printing, c.printing) << c.answer;
  }
  EXPECT_EQ(StubCalls().print, 3);
}

TEST_F(ShellDialogTest, SummaryArraysAreNewAndParallel) {
  TestSession session(DataPath("mini-t4410.ppd"));
  ASSERT_EQ(vq::pane::Initialize(context_, nullptr, nullptr, userPane_, session.get()), noErr);
  CFArrayRef titles = nullptr;
  CFArrayRef values = nullptr;
  ASSERT_EQ(vq::pane::GetSummaryText(context_, &titles, &values), noErr);
  // Both arrays belong to the caller, who must release them.
  ScopedCF<CFArrayRef> ownedTitles(titles);
  ScopedCF<CFArrayRef> ownedValues(values);
  // The title at a position goes with the value at the same position, so the counts must agree.
  // The colour row, dropped for its missing label, adds no entry.
  ASSERT_EQ(CFArrayGetCount(titles), 2);
  ASSERT_EQ(CFArrayGetCount(values), 2);
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles, 0))), "Paper Type");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, 0))), "Plain");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles, 1))), "Prepunched");
  EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(values, 1))), "Off");
}

}  // namespace
