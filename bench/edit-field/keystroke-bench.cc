// One keystroke's whole path on an edit field of 64 bytes, set up as a pane sets up its
// fields: the raw key event through a handler that passes it on, the text-for-key event, the
// alphanumeric key filter, the insertion, and a validation procedure built on ValidateString.
#include <benchmark/benchmark.h>

#include "edit-field/edit-text-access.h"
#include "edit-field/key-filters.h"
#include "platform/cf/cf.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/toolkit.h"

namespace {

constexpr SInt32 kFieldBytes = 64;

OSStatus PassingHandler(EventHandlerCallRef, EventRef, void*) {
  return eventNotHandledErr;
}

// Keeps the field alphanumeric and at most kFieldBytes long.
void ValidateField(ControlRef field) {
  Str255 text;
  if (GetEditTextText(field, text) != noErr) return;
  if (ValidateString(text, VQGetSystemScript(), kFieldBytes, AlphaNumericKeyFilter)) {
    SetEditTextText(field, text);
  }
}

void BM_Keystroke(benchmark::State& state) {
  VQSetSystemScript(0);
  IBNibRef nibRef = nullptr;
  WindowRef windowRef = nullptr;
  OSStatus status = CreateNibReferenceWithPath(VQ_FIELDS_NIB, &nibRef);
  const vq::toolkit::UniqueNib nib(nibRef);
  if (status == noErr) status = CreateWindowFromNib(nib.get(), CFSTR("Fields"), &windowRef);
  const vq::toolkit::UniqueWindow owned(windowRef);
  if (status != noErr) {
    state.SkipWithError("the fields' window description did not load");
    return;
  }
  WindowRef window = owned.get();
  const ControlID id{VQFourCharCode("vqts"), 20};
  ControlRef field = nullptr;
  GetControlByID(window, &id, &field);
  const EventTypeSpec types[] = {{kEventClassKeyboard, kEventRawKeyDown},
                                 {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent}};
  InstallEventHandler(GetControlEventTarget(field), NewEventHandlerUPP(PassingHandler), 2, types,
                      nullptr, nullptr);
  SetEditTextKeyFilter(field, AlphaNumericFilter);
  ControlEditTextValidationUPP validation = ValidateField;
  SetControlData(field, 0, kControlEditTextValidationProcTag, sizeof validation, &validation);
  vq::toolkit::FocusField(field);

  SInt32 length = 0;
  for (auto _ : state) {
    if (vq::toolkit::PressKey(window, 'k') != noErr) {
      state.SkipWithError("the key was refused");
      break;
    }
    // A full field is emptied (once every 64 keys), so that every key inserts.
    if (++length == kFieldBytes) {
      SetEditTextCFString(field, CFSTR(""));
      length = 0;
    }
  }
  if (vq::toolkit::FieldText(field).size() != static_cast<size_t>(length)) {
    state.SkipWithError("a key did not reach the field");
  }
}
BENCHMARK(BM_Keystroke);

}  // namespace

BENCHMARK_MAIN();
