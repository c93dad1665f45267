// Events and handlers: each control is an event target; handlers are called newest first, and
// when every one answers eventNotHandledErr the toolkit's default behaviour for the event runs.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/vq-api.h"

extern "C" {

// The handler procedure itself; nothing needs disposing.
VQ_API EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc);
// The control's event target (lives as long as the control).
VQ_API EventTargetRef GetControlEventTarget(ControlRef control);
// Installs handler for the typeCount event types of types; userData is passed to every call.
// outRef (may be NULL) receives the installed handler.
VQ_API OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler,
                                    ItemCount typeCount, const EventTypeSpec* types, void* userData,
                                    EventHandlerRef* outRef);

VQ_API UInt32 GetEventClass(EventRef event);
VQ_API UInt32 GetEventKind(EventRef event);
// Copies a parameter of the event into outData (bufferSize bytes; the parameter must fit).
// desiredType must be the parameter's type or typeWildCard; outActualType and outActualSize
// may be NULL. A control parameter (typeControlRef) is sizeof(ControlRef) bytes. Unicode text
// (typeUnicodeText) may be asked for as typeChar: it comes as bytes in the encoding of the
// event's script (kEventParamTextInputSendSLRec, else the system script), each character the
// encoding lacks as '?'.
VQ_API OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                                  EventParamType* outActualType, ByteCount bufferSize,
                                  ByteCount* outActualSize, void* outData);
// Sets (or replaces) a parameter of the event with size bytes from data.
VQ_API OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type,
                                  ByteCount size, const void* data);

}  // extern "C"
