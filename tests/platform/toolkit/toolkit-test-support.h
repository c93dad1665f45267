// Shared helpers of the toolkit tests: owning wrappers for windows and nib references, and
// loading the test pane's window description.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cf/cf-bundle.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/cf-url.h"
#include "platform/toolkit/toolkit.h"

namespace vq::toolkit::testing {

struct WindowDisposer {
  void operator()(WindowRef window) const { DisposeWindow(window); }
};
using ScopedWindow = std::unique_ptr<VQWindow, WindowDisposer>;

struct NibDisposer {
  void operator()(IBNibRef nib) const { DisposeNibReference(nib); }
};
using ScopedNib = std::unique_ptr<VQNib, NibDisposer>;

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

}  // namespace vq::toolkit::testing
