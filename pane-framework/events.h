// Event handlers the framework installs: the change handler on each pane control and the
// handler that lets a pane veto the dialog's Print button.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"

// Records the choice of the hit control in its row and refreshes the pane. Always -9874.
OSStatus Common_PDEEventHandler(EventHandlerCallRef handlerCall, EventRef event, void* context);

// -9874 (printing goes on) unless the pane's MyPrint refuses, then 0 (click consumed).
OSStatus Common_PrintButtonEventHandler(EventHandlerCallRef handlerCall, EventRef event,
                                        void* context);

// The event types of the Print-button handler: control hits.
extern const EventTypeSpec printBtnSpec[1];
