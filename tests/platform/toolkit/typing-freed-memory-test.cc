// Typed text in freed memory: a window that goes away while text is being typed into one of its
// fields must not leave the rest of the text behind. Every block given back through operator
// delete is searched for the typed text; its own program, as it replaces operator new/delete.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace {

// What is searched for, in static storage so that arming the search allocates nothing.
struct FreedMemoryWatch {
  bool armed = false;
  unsigned char pattern[64] = {};
  std::size_t length = 0;
  int found = 0;  // freed blocks holding the pattern
};

FreedMemoryWatch watch;

void* Allocate(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void Release(void* block) noexcept {
  if (watch.armed && block != nullptr &&
      memmem(block, malloc_usable_size(block), watch.pattern, watch.length) != nullptr) {
    ++watch.found;
  }
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}

namespace vq::toolkit::testing {
namespace {

WindowRef closing = nullptr;  // the window the handler disposes of
int keysSeen = 0;

// Disposes of the window at the third key, as a field's handler may.
OSStatus CloseAtThirdKey(EventHandlerCallRef, EventRef, void*) {
  if (++keysSeen == 3 && closing != nullptr) {
    DisposeWindow(closing);
    closing = nullptr;
  }
  return eventNotHandledErr;
}

TEST(TypingFreedMemory, AWindowClosedMidwayLeavesNoTypedText) {
  ScopedSystemScript script(smRoman);
  ScopedWindow window = LoadWindow("fields.nib", "Fields");
  ControlRef password = Control(window.get(), 13);
  ASSERT_EQ(FocusField(password), noErr);
  const EventTypeSpec raw{kEventClassKeyboard, kEventRawKeyDown};
  ASSERT_EQ(InstallEventHandler(GetControlEventTarget(password),
                                NewEventHandlerUPP(CloseAtThirdKey), 1, &raw, nullptr, nullptr),
            noErr);

  // The typed text as the toolkit holds it: UTF-16.
  const std::u16string typed = u"Zq7-typed-secret-Wx9";
  watch.length = typed.size() * sizeof(char16_t);
  std::memcpy(watch.pattern, typed.data(), watch.length);
  closing = window.release();
  watch.armed = true;
  const OSStatus status = TypeText(closing, "Zq7-typed-secret-Wx9");
  watch.armed = false;
  EXPECT_EQ(status, noErr);
  EXPECT_EQ(closing, nullptr) << "the window was not closed while typing";
  EXPECT_EQ(watch.found, 0);
}

}  // namespace
}  // namespace vq::toolkit::testing
