// The toolkit's event record and the delivery of events to a target's handlers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cf/cf-string.h"
#include "platform/toolkit/toolkit-internal.h"

// One parameter of an event: its type and its bytes.
struct VQEventParameter {
  EventParamType type = 0;
  std::vector<unsigned char> bytes;
};

// An event: class, kind and named parameters.
struct VQEvent {
  UInt32 eventClass = 0;
  UInt32 eventKind = 0;
  std::map<EventParamName, VQEventParameter> parameters;
};

// What a handler is given as its call reference; nothing reads it so far.
struct VQEventHandlerCall {
  VQEventTarget* target = nullptr;
};

// Sets a parameter of an event from a value of a trivially copyable type.
template <typename T>
void VQSetEventParameter(VQEvent* event, EventParamName name, EventParamType type, const T& value) {
  VQEventParameter& parameter = event->parameters[name];
  parameter.type = type;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  parameter.bytes.assign(bytes, bytes + sizeof value);
}

// The text parameter (kEventParamTextInputSendText) as the handlers left it: Unicode, or 8-bit
// text a handler wrote back, read in encoding. Nothing when there is none or the 8-bit text is
// not valid in the encoding.
std::optional<std::u16string> VQEventText(const VQEvent& event, CFStringEncoding encoding);

// Sends the event to the target's handlers for its class and kind, newest first, until one
// answers something other than eventNotHandledErr; returns that answer, or
// eventNotHandledErr when every handler passed the event on (or there was none), in which case
// the caller performs the event's default behaviour. Delivery ends with noErr when a handler
// disposed of the target.
OSStatus VQSendEventToTarget(VQEventTarget* target, VQEvent* event);

// The toolkit's handling of a click on the control once its value has changed: sends the
// control-hit event and, when every handler passes it on, performs the hit's default
// behaviour (a window's default button carries out the window's default action). Returns true
// when the default behaviour ran.
bool VQSendControlHit(VQControl* control);
