// Control data items, addressed by tag. Every kind keeps its text under 'cfst' (a label's
// text, a button's, check box's or group's title, a field's text), so that a pane can title a
// check box the way it titles a label; edit fields answer their own items as well
// (edit-text-data.cc). Any other tag is errDataNotSupported.
#include <cstring>

#include "platform/cf/cf-string.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/edit-text-data-internal.h"
#include "platform/toolkit/toolkit-internal.h"

OSStatus SetControlData(ControlRef control, ControlPartCode /*part*/, ResType tag, Size size,
                        const void* data) {
  if (!VQIsLive(control) || !data) return paramErr;
  if (control->edit && VQIsEditTextTag(tag)) return VQSetEditTextData(control, tag, size, data);
  if (tag != kControlStaticTextCFStringTag) return errDataNotSupported;
  if (size != static_cast<Size>(sizeof(CFStringRef))) return errDataSizeMismatch;
  CFStringRef text = nullptr;
  std::memcpy(&text, data, sizeof text);
  std::string utf8;
  if (!VQCopyUtf8(text, &utf8)) return paramErr;
  control->title = std::move(utf8);
  return noErr;
}

OSStatus GetControlData(ControlRef control, ControlPartCode /*part*/, ResType tag, Size bufferSize,
                        void* outBuffer, Size* outActualSize) {
  if (!VQIsLive(control)) return paramErr;
  if (control->edit && VQIsEditTextTag(tag)) {
    return VQGetEditTextData(control, tag, bufferSize, outBuffer, outActualSize);
  }
  if (tag != kControlStaticTextCFStringTag) return errDataNotSupported;
  if (outActualSize) *outActualSize = static_cast<Size>(sizeof(CFStringRef));
  if (!outBuffer) return noErr;  // only the size was asked for
  if (bufferSize != static_cast<Size>(sizeof(CFStringRef))) return errDataSizeMismatch;
  CFStringRef text = VQCreateCFString(control->title);
  if (!text) return memFullErr;
  std::memcpy(outBuffer, &text, sizeof text);
  return noErr;
}

OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, ResType tag,
                            Size* outMaxSize) {
  if (!VQIsLive(control) || !outMaxSize) return paramErr;
  return GetControlData(control, part, tag, 0, nullptr, outMaxSize);
}
