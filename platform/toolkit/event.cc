// Event handlers, event parameters and the delivery of an event to a target's handlers.
#include "platform/toolkit/event.h"

#include <algorithm>
#include <cstring>

#include "platform/cf/string-encoding.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/event-internal.h"

bool VQEventHandler::Takes(UInt32 eventClass, UInt32 eventKind) const {
  return std::any_of(types.begin(), types.end(), [&](const EventTypeSpec& type) {
    return type.eventClass == eventClass && type.eventKind == eventKind;
  });
}

EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc) {
  return proc;
}

EventTargetRef GetControlEventTarget(ControlRef control) {
  return VQIsLive(control) ? &control->target : nullptr;
}

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, ItemCount typeCount,
                             const EventTypeSpec* types, void* userData, EventHandlerRef* outRef) {
  if (outRef) *outRef = nullptr;
  if (!VQIsLive(target) || !handler || typeCount == 0 || !types) return paramErr;
  auto installed = std::make_unique<VQEventHandler>();
  installed->proc = handler;
  installed->types.assign(types, types + typeCount);
  installed->userData = userData;
  if (outRef) *outRef = installed.get();
  target->handlers.push_back(std::move(installed));
  return noErr;
}

UInt32 GetEventClass(EventRef event) {
  return event ? event->eventClass : 0;
}

UInt32 GetEventKind(EventRef event) {
  return event ? event->eventKind : 0;
}

namespace {

// The script of an event's text: its script-language record, else the system script.
ScriptCode ScriptOfEvent(const VQEvent& event) {
  auto found = event.parameters.find(kEventParamTextInputSendSLRec);
  if (found != event.parameters.end() && found->second.type == typeIntlWritingCode &&
      found->second.bytes.size() == sizeof(ScriptLanguageRecord)) {
    ScriptLanguageRecord record;
    std::memcpy(&record, found->second.bytes.data(), sizeof record);
    return record.fScript;
  }
  return VQGetSystemScript();
}

// Unicode text asked for as 8-bit text: the bytes in the encoding of the event's script, each
// character the encoding lacks as '?'.
VQEventParameter CoercedToChar(const VQEvent& event, const VQEventParameter& unicode) {
  const std::u16string text = VQUnitsOfBytes(unicode.bytes.data(), unicode.bytes.size());
  CFStringEncoding encoding = VQScriptTextEncoding(ScriptOfEvent(event));
  if (encoding == kCFStringEncodingInvalidId) encoding = CFStringGetSystemEncoding();
  const std::string bytes = VQEncodeLossy(text, encoding);
  VQEventParameter coerced;
  coerced.type = typeChar;
  coerced.bytes.assign(bytes.begin(), bytes.end());
  return coerced;
}

}  // namespace

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, ByteCount bufferSize,
                           ByteCount* outActualSize, void* outData) {
  if (!event) return paramErr;
  auto it = event->parameters.find(name);
  if (it == event->parameters.end()) return eventParameterNotFoundErr;
  VQEventParameter coerced;
  const VQEventParameter* found = &it->second;
  if (desiredType == typeChar && found->type == typeUnicodeText) {
    coerced = CoercedToChar(*event, *found);
    found = &coerced;
  }
  const VQEventParameter& parameter = *found;
  if (desiredType != typeWildCard && desiredType != parameter.type) {
    return eventParameterNotFoundErr;
  }
  if (outActualType) *outActualType = parameter.type;
  if (outActualSize) *outActualSize = parameter.bytes.size();
  if (!outData) return noErr;
  // A parameter is handed over whole or not at all: a short buffer would leave a caller with
  // a truncated control reference.
  if (bufferSize < parameter.bytes.size()) return errDataSizeMismatch;
  if (!parameter.bytes.empty()) {
    std::memcpy(outData, parameter.bytes.data(), parameter.bytes.size());
  }
  return noErr;
}

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, ByteCount size,
                           const void* data) {
  if (!event || (size > 0 && !data)) return paramErr;
  VQEventParameter& parameter = event->parameters[name];
  parameter.type = type;
  const auto* bytes = static_cast<const unsigned char*>(data);
  parameter.bytes.assign(bytes, bytes + size);
  return noErr;
}

std::optional<std::u16string> VQEventText(const VQEvent& event, CFStringEncoding encoding) {
  auto found = event.parameters.find(kEventParamTextInputSendText);
  if (found == event.parameters.end()) return std::nullopt;
  const std::vector<unsigned char>& bytes = found->second.bytes;
  if (found->second.type == typeUnicodeText) return VQUnitsOfBytes(bytes.data(), bytes.size());
  if (found->second.type != typeChar) return std::nullopt;
  return vq::cf::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        encoding);
}

OSStatus VQSendEventToTarget(VQEventTarget* target, VQEvent* event) {
  // Handlers may install further handlers (or dispose of the control) while the event is
  // delivered, so the handlers to call are chosen before the first call.
  struct Call {
    EventHandlerUPP proc;
    void* userData;
  };
  std::vector<Call> calls;
  for (auto it = target->handlers.rbegin(); it != target->handlers.rend(); ++it) {
    if ((*it)->Takes(event->eventClass, event->eventKind)) {
      calls.push_back({(*it)->proc, (*it)->userData});
    }
  }
  VQEventHandlerCall handlerCall{target};
  for (const Call& call : calls) {
    // A handler may have disposed of the target's control (closing its window): the remaining
    // handlers belonged to it and their data may be gone too, so delivery ends there.
    if (!VQIsLive(target)) return noErr;
    OSStatus status = call.proc(&handlerCall, event, call.userData);
    if (status != eventNotHandledErr) return status;
  }
  return eventNotHandledErr;
}
