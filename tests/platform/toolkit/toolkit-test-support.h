// Shared helpers of the toolkit tests: owning wrappers for windows and nib references, loading
// the test windows' descriptions, and edit-field helpers (system script, texts as bytes).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/cf-url.h"
#include "platform/cf/system-script.h"
#include "platform/toolkit/toolkit.h"

namespace vq::toolkit::testing {

using ScopedWindow = UniqueWindow;
using ScopedNib = UniqueNib;

inline std::string DataPath(const std::string& name) {
  return std::string(VQ_TOOLKIT_TEST_DATA) + "/" + name;
}

// A window built from the named window of a description in the test data.
inline ScopedWindow LoadWindow(const std::string& file, const char* name) {
  IBNibRef nib = nullptr;
  EXPECT_EQ(CreateNibReferenceWithPath(DataPath(file).c_str(), &nib), noErr) << LastNibError();
  ScopedNib owned(nib);
  WindowRef window = nullptr;
  if (nib) {
    EXPECT_EQ(CreateWindowFromNib(nib, CFStringMakeConstantString(name), &window), noErr);
  }
  return ScopedWindow(window);
}

// The control of the window with signature 'vqts' and that number (fails the test if absent).
inline ControlRef Control(WindowRef window, SInt32 number) {
  ControlID id{VQFourCharCode("vqts"), number};
  ControlRef control = nullptr;
  EXPECT_EQ(GetControlByID(window, &id, &control), noErr) << "control " << number;
  return control;
}

// The control's 'cfst' text as UTF-8.
inline std::string TextOf(ControlRef control) {
  CFStringRef text = nullptr;
  if (GetControlData(control, kControlEntireControl, kControlStaticTextCFStringTag, sizeof text,
                     &text, nullptr) != noErr) {
    return "<none>";
  }
  char buffer[512];
  bool ok = CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8);
  CFRelease(text);
  return ok ? buffer : "<unconvertible>";
}

// Sets the system script for the life of the object and puts the former one back.
class ScopedSystemScript {
 public:
  explicit ScopedSystemScript(ScriptCode script) : saved_(VQGetSystemScript()) {
    EXPECT_TRUE(VQSetSystemScript(script));
  }
  ~ScopedSystemScript() { VQSetSystemScript(saved_); }
  ScopedSystemScript(const ScopedSystemScript&) = delete;
  ScopedSystemScript& operator=(const ScopedSystemScript&) = delete;

 private:
  ScriptCode saved_;
};

// An edit field's byte item ('text' or 'pass') as a string; "<error>" when the read fails.
inline std::string ByteItem(ControlRef field, ResType tag = kControlEditTextTextTag) {
  Size size = 0;
  if (GetControlDataSize(field, kControlEntireControl, tag, &size) != noErr) return "<error>";
  std::string bytes(static_cast<size_t>(size), '\0');
  if (GetControlData(field, kControlEntireControl, tag, size, bytes.data(), nullptr) != noErr) {
    return "<error>";
  }
  return bytes;
}

// Stores UTF-8 text as the field's CFString text ('cfst'); the status of SetControlData.
inline OSStatus SetFieldText(ControlRef field, const char* utf8) {
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, utf8, kCFStringEncodingUTF8);
  const OSStatus status =
      SetControlData(field, kControlEntireControl, kControlEditTextCFStringTag, sizeof text, &text);
  if (text) CFRelease(text);
  return status;
}

// The field's selection.
inline ControlEditTextSelectionRec SelectionOf(ControlRef field) {
  ControlEditTextSelectionRec selection{-1, -1};
  EXPECT_EQ(GetControlData(field, kControlEntireControl, kControlEditTextSelectionTag,
                           sizeof selection, &selection, nullptr),
            noErr);
  return selection;
}

inline void Select(ControlRef field, SInt16 start, SInt16 end) {
  const ControlEditTextSelectionRec selection{start, end};
  EXPECT_EQ(SetControlData(field, kControlEntireControl, kControlEditTextSelectionTag,
                           sizeof selection, &selection),
            noErr);
}

}  // namespace vq::toolkit::testing
