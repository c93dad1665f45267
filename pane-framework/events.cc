// The framework's event handlers: recording a user's change of a pane control, and asking the
// pane whether the Print button may print.
#include "pane-framework/events.h"

#include "pane-framework/context.h"
#include "pane-framework/control-reference.h"
#include "pane-framework/pane-hooks.h"
#include "pane-framework/statuses.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/event.h"

const EventTypeSpec printBtnSpec[1] = {{kEventClassControl, kEventControlHit}};

namespace {

// The control an event is about, or null.
ControlRef HitControl(EventRef event) {
  ControlRef control = nullptr;
  if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control,
                        nullptr, &control) != noErr) {
    return nullptr;
  }
  return control;
}

}  // namespace

OSStatus Common_PDEEventHandler(EventHandlerCallRef /*handlerCall*/, EventRef event,
                                void* userData) {
  auto* context = static_cast<_MyContextBlock*>(userData);
  if (context == nullptr) return kVQEventNotHandledErr;
  ControlRef control = HitControl(event);
  if (control == nullptr) return kVQEventNotHandledErr;
  // The reference value holds the row's main index.
  auto mainIndex = vq::pane::ControlMainIndex(control);
  if (mainIndex == 0) return kVQEventNotHandledErr;
  _PDECTRLTBL* row = nullptr;
  for (SInt32 i = 0; i < context->ctrlCount; ++i) {
    if (context->ctrlTable[i].mainIndex == mainIndex) {
      row = &context->ctrlTable[i];
      break;
    }
  }
  if (row == nullptr) return kVQEventNotHandledErr;

  SInt16 value = GetControlValue(control);
  SInt32 position = row->popupMenu != nullptr ? value - 1 : value;
  // A pop-up showing no item (value 0) names no position; the row keeps its choice.
  if (position >= 0 && position < kVQMaxChoices) {
    row->curOptionIndex = row->optionIndex[position];
  }
  MyUpdateControls(context, VQUpdateUserChange);
  return kVQEventNotHandledErr;
}

OSStatus Common_PrintButtonEventHandler(EventHandlerCallRef /*handlerCall*/, EventRef event,
                                        void* userData) {
  auto* context = static_cast<_MyContextBlock*>(userData);
  if (GetEventClass(event) != kEventClassControl || GetEventKind(event) != kEventControlHit) {
    return kVQEventNotHandledErr;
  }
  ControlRef control = HitControl(event);
  if (control == nullptr || control != context->defaultButton) return kVQEventNotHandledErr;
  if (MyPrint(context) == noErr) return kVQEventNotHandledErr;
  return noErr;
}
