// The edit-field accessors on real fields: missing arguments, the 255-byte cap, the composite
// selection operations (text and selection as they were), empty strings, and selections in
// UTF-16 units against lengths in Shift_JIS bytes.
#include "edit-field/edit-text-access.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cf/scoped-cf.h"
#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Counts the runs of CountingValidation, which SetUp installs on field_ and which tests expect to
// stay at zero when a program changes the text. The tests load a real window, put text and a
// selection in place, call one accessor, and compare the result through State, which joins text
// and selection so that a stray change to either shows up. Bytes cross over as length-prefixed
// strings in the system script's encoding and expected texts are UTF-8, so Pascal, Bytes and Utf8
// convert between the forms. The counter is shared by the whole process, hence the reset before
// each test.
int validations = 0;
void CountingValidation(ControlRef) {
  ++validations;
}

// A length-prefixed string of text (at most 255 bytes).
std::basic_string<unsigned char> Pascal(const std::string& text) {
  // The length byte comes first, so "pw" becomes 02 'p' 'w'. A size of 256 would wrap to a length
  // of 0 with all the bytes still appended, which is why callers stay within 255.
  std::basic_string<unsigned char> out(1, static_cast<unsigned char>(text.size()));
  out.append(text.begin(), text.end());
  return out;
}

// Trusts the length byte alone: whatever filler lies behind the counted bytes is left out, and a
// buffer that was never written would show its filler as text.
std::string Bytes(const unsigned char* pascal) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

std::string Utf8(CFStringRef text) {
  // A missing string gets its own marker so that it cannot pass for an empty one in a comparison.
  if (!text) return "<null>";
  char buffer[1024];
  // The conversion fails as a whole when the UTF-8 form and its terminating zero do not fit in
  // 1024 bytes, so a long text yields the marker and not a cut text.
  return CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<bad>";
}

// Gives each test a freshly loaded window under the Roman script, with the counting procedure on
// field_ but not on password_. Tests for single cases and the parameterized suites below both
// build on it.
class EditTextAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    validations = 0;
    // SetControlData takes the address and size of the value, so the procedure pointer needs a
    // variable of its own.
    ControlEditTextValidationUPP validation = CountingValidation;
    ASSERT_EQ(SetControlData(field_, 0, kControlEditTextValidationProcTag, sizeof validation,
                             &validation),
              noErr);
  }
  // The field's text and selection, compared whole.
  std::string State(ControlRef field) {
    // Starting from -1 keeps a failed read apart from a real caret at 0. With "abcdef" and units 1
    // to 4 selected the result is "abcdef|1..4".
    SInt16 start = -1, end = -1;
    EXPECT_EQ(GetEditTextSelection(field, &start, &end), noErr);
    return FieldText(field) + "|" + std::to_string(start) + ".." + std::to_string(end);
  }

  // Members are initialized in this order: the script is set before the window loads, and the
  // window must exist before its controls are looked up. Destruction runs in reverse, so the
  // window goes while the Roman script is still in force.
  ScopedSystemScript script_{smRoman};
  ScopedWindow window_ = LoadWindow("fields.nib", "Fields");
  ControlRef field_ = Control(window_.get(), 20);
  ControlRef password_ = Control(window_.get(), 13);
  ControlRef button_ = Control(window_.get(), 21);
};

// Each accessor gets a null control, and those with an output or input pointer mostly get a null
// there too; -50 is paramErr. The control is valid in the second kind of call, so the refusal can
// only come from the other argument.
TEST_F(EditTextAccessTest, MissingArgumentsAreParamErr) {
  Str255 buffer = {3, 'x', 'y', 'z'};
  CFStringRef text = nullptr;
  SInt16 start = 0, end = 0;
  SInt32 size = 0;
  EXPECT_EQ(GetEditTextCFString(nullptr, &text), -50);
  EXPECT_EQ(GetEditTextCFString(field_, nullptr), -50);
  EXPECT_EQ(GetEditTextPasswordCFString(nullptr, &text), -50);
  EXPECT_EQ(SetEditTextCFString(nullptr, CFSTR("a")), -50);
  EXPECT_EQ(SetEditTextPasswordCFString(nullptr, CFSTR("a")), -50);
  EXPECT_EQ(GetEditTextText(nullptr, buffer), -50);
  EXPECT_EQ(GetEditTextText(field_, nullptr), -50);
  EXPECT_EQ(GetEditTextPasswordText(nullptr, buffer), -50);
  EXPECT_EQ(SetEditTextText(nullptr, buffer), -50);
  EXPECT_EQ(SetEditTextPasswordText(nullptr, buffer), -50);
  EXPECT_EQ(GetEditTextSelection(nullptr, &start, &end), -50);
  EXPECT_EQ(GetEditTextSelection(field_, nullptr, &end), -50);
  EXPECT_EQ(GetEditTextSelection(field_, &start, nullptr), -50);
  EXPECT_EQ(SetEditTextSelection(nullptr, 0, 0), -50);
  EXPECT_EQ(GetEditTextTextLength(nullptr, &size), -50);
  EXPECT_EQ(GetEditTextCFStirngLength(nullptr, &size), -50);
  EXPECT_EQ(SetEditTextKeyFilter(nullptr, nullptr), -50);
  // A null filter is refused as well, so this call is no way to remove a filter.
  EXPECT_EQ(SetEditTextKeyFilter(field_, nullptr), -50);
  EXPECT_EQ(GetEditTextCurSelText(nullptr, buffer), -50);
  EXPECT_EQ(GetEditTextCurSelText(field_, nullptr), -50);
  EXPECT_EQ(GetEditTextCurSelCFString(nullptr, &text), -50);
  EXPECT_EQ(GetEditTextCurSelCFString(field_, nullptr), -50);
  EXPECT_EQ(ReplaceEditTextCurSelText(nullptr, buffer), -50);
  EXPECT_EQ(ReplaceEditTextCurSelCFString(nullptr, CFSTR("a")), -50);
  // The toolkit refuses a missing text or string, and nothing changes.
  EXPECT_EQ(SetEditTextText(field_, nullptr), -50);
  // Setting the whole text refuses a null string, whereas ReplaceEditTextCurSelCFString accepts
  // one and deletes the selection, as NullStringDeletesTheSelection shows.
  EXPECT_EQ(SetEditTextCFString(field_, nullptr), -50);
  EXPECT_EQ(ReplaceEditTextCurSelText(field_, nullptr), -50);
  // The buffer was also handed to getters that failed; its first content shows that they wrote
  // nothing.
  EXPECT_EQ(Bytes(buffer), "xyz");
  EXPECT_EQ(FieldText(field_), "");
}

TEST_F(EditTextAccessTest, TextIsCutAt255BytesWithTheLengthByteCapped) {
  const std::string text(300, 'q');
  // The text is 299 times 'q' and a final 'Z', 300 bytes in all. A read that kept the end of the
  // text instead of its start would bring the 'Z' into the result.
  ASSERT_EQ(SetFieldText(field_, (text.substr(0, 299) + "Z").c_str()), noErr);
  // Two bytes longer than a length-prefixed string can be, so that index 256 is a valid place to
  // look for an overrun.
  unsigned char buffer[258];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(GetEditTextText(field_, buffer), noErr);
  EXPECT_EQ(buffer[0], 255);
  EXPECT_EQ(Bytes(buffer), std::string(255, 'q'));
  EXPECT_EQ(buffer[256], '#');  // nothing past the 256 bytes of a length-prefixed string
  SInt32 size = 0;
  ASSERT_EQ(GetEditTextTextLength(field_, &size), noErr);
  // The length accessor reports the full 300 bytes; the cap belongs to the length-prefixed read
  // only.
  EXPECT_EQ(size, 300);
  ASSERT_EQ(GetEditTextCFStirngLength(field_, &size), noErr);
  // This one reports the size of the string reference, not the number of characters in the text.
  EXPECT_EQ(size, static_cast<SInt32>(sizeof(CFStringRef)));
}

// A button holds no edit text, so the toolkit's error must come back unchanged and the old length
// byte must survive, not be zeroed.
TEST_F(EditTextAccessTest, FailedReadLeavesTheBufferAlone) {
  Str255 buffer = {2, 'o', 'k'};
  EXPECT_EQ(GetEditTextText(button_, buffer), errDataNotSupported);
  EXPECT_EQ(GetEditTextPasswordText(button_, buffer), errDataNotSupported);
  EXPECT_EQ(Bytes(buffer), "ok");
}

TEST_F(EditTextAccessTest, TextsRoundTripInEveryForm) {
  // 0x8E is e-acute in Mac Roman and C3 A9 in UTF-8, so the two checks that follow prove a
  // conversion in each direction and not a plain copy of bytes. The temporary string lives until
  // the call has returned, which makes c_str() valid here.
  ASSERT_EQ(SetEditTextText(field_, Pascal("caf\x8E").c_str()), noErr);
  EXPECT_EQ(FieldText(field_), "caf\xC3\xA9");
  Str255 buffer;
  ASSERT_EQ(GetEditTextText(field_, buffer), noErr);
  EXPECT_EQ(Bytes(buffer), "caf\x8E");
  ASSERT_EQ(SetEditTextPasswordText(password_, Pascal("pw").c_str()), noErr);
  ASSERT_EQ(GetEditTextPasswordText(password_, buffer), noErr);
  EXPECT_EQ(Bytes(buffer), "pw");
  ASSERT_EQ(SetEditTextPasswordCFString(password_, CFSTR("s\xC3\xA9")), noErr);
  ScopedCF<CFStringRef> text;
  ASSERT_EQ(GetEditTextPasswordCFString(password_, text.out()), noErr);
  EXPECT_EQ(Utf8(text.get()), "s\xC3\xA9");
  ASSERT_EQ(SetEditTextText(field_, Pascal("").c_str()), noErr);
  EXPECT_TRUE(IsEmptyEditText(field_));
  ASSERT_EQ(SetEditTextSelection(password_, 0, 1), noErr);
  SInt16 start = -1, end = -1;
  ASSERT_EQ(GetEditTextSelection(password_, &start, &end), noErr);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(validations, 0);  // programs' changes are not validated
}

TEST_F(EditTextAccessTest, KeyFilterIsInstalled) {
  // The lambda captures nothing and therefore converts to a plain function pointer, which can be
  // compared with the one read back. The filter itself is not run.
  const ControlKeyFilterUPP filter = [](ControlRef, SInt16*, SInt16*, EventModifiers*) {
    return ControlKeyFilterResult{kControlKeyFilterBlockKey};
  };
  ASSERT_EQ(SetEditTextKeyFilter(field_, filter), noErr);
  ControlKeyFilterUPP installed = nullptr;
  ASSERT_EQ(GetControlData(field_, 0, kControlEditTextKeyFilterTag, sizeof installed, &installed,
                           nullptr),
            noErr);
  EXPECT_EQ(installed, filter);
}

TEST_F(EditTextAccessTest, EmptinessOfTheText) {
  // A null control counts as empty, unlike the other accessors, which answer it with an error.
  EXPECT_TRUE(IsEmptyEditText(nullptr));
  EXPECT_TRUE(IsEmptyEditText(field_));
  // The password field already holds text when the window is loaded; nothing in this test sets it.
  EXPECT_FALSE(IsEmptyEditText(password_));
  ASSERT_EQ(SetFieldText(field_, " "), noErr);
  EXPECT_FALSE(IsEmptyEditText(field_));
}

// A text, a selection, and what the selection holds.
struct SelectionCase {
  const char* text;
  SInt16 start, end;
  const char* selected;  // UTF-8
  std::string bytes;     // in the system script (Roman here)
};

class CurrentSelectionTest : public EditTextAccessTest,
                             public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(CurrentSelectionTest, ReadingTheSelectionLeavesTextAndSelectionAsTheyWere) {
  const SelectionCase& c = GetParam();
  ASSERT_EQ(SetFieldText(field_, c.text), noErr);
  ASSERT_EQ(SetEditTextSelection(field_, c.start, c.end), noErr);
  const std::string before = State(field_);

  Str255 buffer;
  // The filler value '#' is 35, so a read that skipped writing the length for an empty selection
  // would come out as 35 characters and not as "".
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(GetEditTextCurSelText(field_, buffer), noErr);
  EXPECT_EQ(Bytes(buffer), c.bytes);
  // Checked after each of the two reads, so that a change made by one is not blamed on the other.
  EXPECT_EQ(State(field_), before);

  ScopedCF<CFStringRef> selected;
  ASSERT_EQ(GetEditTextCurSelCFString(field_, selected.out()), noErr);
  EXPECT_EQ(Utf8(selected.get()), c.selected);
  EXPECT_EQ(State(field_), before);
  EXPECT_EQ(validations, 0);
}

// In "xcaf" plus e-acute, units 1 to 5 are four characters: five bytes in UTF-8 but four in Mac
// Roman. In the last case units 1 to 3 cover the Japanese character, a single unit of three UTF-8
// bytes, and the 'z'.
INSTANTIATE_TEST_SUITE_P(
    Selections, CurrentSelectionTest,
    ::testing::Values(SelectionCase{"", 0, 0, "", ""},
                      SelectionCase{"abcdef", 0, 0, "", ""},  // a caret
                      SelectionCase{"abcdef", 3, 3, "", ""}, SelectionCase{"abcdef", 6, 6, "", ""},
                      SelectionCase{"abcdef", 1, 4, "bcd", "bcd"},
                      SelectionCase{"abcdef", 0, 6, "abcdef", "abcdef"},
                      SelectionCase{"xcaf\xC3\xA9", 1, 5, "caf\xC3\xA9", "caf\x8E"},
                      // A character Mac Roman lacks reads as '?'.
                      SelectionCase{"a\xE6\x97\xA5z", 1, 3, "\xE6\x97\xA5z", "?z"}));

TEST_F(EditTextAccessTest, SelectionOf300BytesIsReadCappedAndPutBack) {
  // The markers at both ends lie outside the selection 1..301, which is exactly the 300 'w'. The
  // read returns 255 of them, and the final check shows that the cap did not shorten the text or
  // the selection in the field.
  const std::string text = "<" + std::string(300, 'w') + ">";
  ASSERT_EQ(SetFieldText(field_, text.c_str()), noErr);
  ASSERT_EQ(SetEditTextSelection(field_, 1, 301), noErr);
  Str255 buffer;
  ASSERT_EQ(GetEditTextCurSelText(field_, buffer), noErr);
  EXPECT_EQ(Bytes(buffer), std::string(255, 'w'));
  EXPECT_EQ(State(field_), text + "|1..301");
}

// Selections count UTF-16 units, lengths count bytes: two double-byte characters selected are
// a selection of 2 and 4 bytes of text under the Japanese system script.
TEST_F(EditTextAccessTest, SelectionInCharactersAgainstBytesInShiftJis) {
  // Overrides the fixture's Roman script for this test; being a local, it is gone before script_
  // is destroyed.
  ScopedSystemScript japanese(smJapanese);
  // The literal is split because a 'b' straight after \xAC would be read as another hex digit.
  ASSERT_EQ(SetFieldText(field_,
                         "a\xE6\x97\xA5\xE6\x9C\xAC"
                         "b"),
            noErr);  // a日本b
  ASSERT_EQ(SetEditTextSelection(field_, 1, 3), noErr);
  SInt16 start = 0, end = 0;
  ASSERT_EQ(GetEditTextSelection(field_, &start, &end), noErr);
  EXPECT_EQ(end - start, 2);
  Str255 buffer;
  ASSERT_EQ(GetEditTextCurSelText(field_, buffer), noErr);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(Bytes(buffer), "\x93\xFA\x96\x7B");
  SInt32 size = 0;
  ASSERT_EQ(GetEditTextTextLength(field_, &size), noErr);
  // One byte for 'a', two for each Japanese character and one for 'b' make 6, although the text is
  // only 4 UTF-16 units long.
  EXPECT_EQ(size, 6);
  EXPECT_EQ(State(field_),
            "a\xE6\x97\xA5\xE6\x9C\xAC"
            "b|1..3");

  // Replacing with Shift_JIS bytes: one character in, the caret after it.
  ASSERT_EQ(ReplaceEditTextCurSelText(field_, Pascal("\x82\xA0").c_str()), noErr);
  EXPECT_EQ(State(field_),
            "a\xE3\x81\x82"
            "b|2..2");
  // Bytes that are no Shift_JIS text are refused and nothing changes.
  EXPECT_NE(ReplaceEditTextCurSelText(field_, Pascal("\x82").c_str()), noErr);
  EXPECT_EQ(State(field_),
            "a\xE3\x81\x82"
            "b|2..2");
}

// A replacement of the selection: the text and the selection after it.
struct ReplaceCase {
  // The expected result uses the format of State, so the text and the caret are checked in one
  // comparison.
  const char* text;
  SInt16 start, end;
  std::string replacement;  // Mac Roman bytes
  const char* after;        // text|start..end
};

class ReplaceSelectionTest : public EditTextAccessTest,
                             public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceSelectionTest, BytesOrStringTakeThePlaceOfTheSelection) {
  const ReplaceCase& c = GetParam();
  ASSERT_EQ(SetFieldText(field_, c.text), noErr);
  ASSERT_EQ(SetEditTextSelection(field_, c.start, c.end), noErr);
  ASSERT_EQ(ReplaceEditTextCurSelText(field_, Pascal(c.replacement).c_str()), noErr);
  EXPECT_EQ(State(field_), c.after);

  // The same replacement as a string.
  ASSERT_EQ(SetFieldText(field_, c.text), noErr);
  // The first replacement moved the caret and may have changed the text, so both are set up again
  // before the second form is tried.
  ASSERT_EQ(SetEditTextSelection(field_, c.start, c.end), noErr);
  // Decoding the same bytes as Mac Roman gives the string form the same characters, so one
  // expected result serves both. An empty replacement gives an empty string here, not a null one.
  ScopedCF<CFStringRef> string(CFStringCreateWithBytes(
      kCFAllocatorDefault, reinterpret_cast<const UInt8*>(c.replacement.data()),
      static_cast<CFIndex>(c.replacement.size()), kCFStringEncodingMacRoman, false));
  ASSERT_EQ(ReplaceEditTextCurSelCFString(field_, string.get()), noErr);
  EXPECT_EQ(State(field_), c.after);
  EXPECT_EQ(validations, 0);
}

// The caret lands at the start plus the UTF-16 length of the replacement: "XY" over 2..4 gives 2 +
// 2 = 4. The byte 0x8E becomes one unit, so its caret is 1 despite two UTF-8 bytes. The emoji in
// the last case is a surrogate pair, which is why 1..3 selects a single character.
INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplaceSelectionTest,
    ::testing::Values(ReplaceCase{"abcdef", 2, 4, "XY", "abXYef|4..4"},
                      ReplaceCase{"abcdef", 2, 2, "XY", "abXYcdef|4..4"},  // at a caret
                      ReplaceCase{"abcdef", 0, 0, "X", "Xabcdef|1..1"},
                      ReplaceCase{"abcdef", 6, 6, "X", "abcdefX|7..7"},
                      ReplaceCase{"abcdef", 0, 6, "\x8E", "\xC3\xA9|1..1"},
                      ReplaceCase{"", 0, 0, "new", "new|3..3"},
                      // An empty string deletes the selection; the caret stays at its start.
                      ReplaceCase{"abcdef", 1, 5, "", "af|1..1"},
                      ReplaceCase{"abcdef", 3, 3, "", "abcdef|3..3"},
                      ReplaceCase{"a\xF0\x9F\x98\x80z", 1, 3, "b", "abz|2..2"}));

TEST_F(EditTextAccessTest, NullStringDeletesTheSelection) {
  ASSERT_EQ(SetFieldText(field_, "abcdef"), noErr);
  ASSERT_EQ(SetEditTextSelection(field_, 2, 5), noErr);
  ASSERT_EQ(ReplaceEditTextCurSelCFString(field_, nullptr), noErr);
  // Units 2 to 5 are "cde"; the caret is left where they began.
  EXPECT_EQ(State(field_), "abf|2..2");
}

// A replacement the field cannot hold is refused, and the field keeps its text and selection.
TEST_F(EditTextAccessTest, ReplacementThatDoesNotFitChangesNothing) {
  // One byte short of the 32767 that the field is shown to hold: three more would make 32769 and
  // are refused, one more fits exactly.
  const std::string full(32766, 'f');
  ASSERT_EQ(SetFieldText(field_, full.c_str()), noErr);
  ASSERT_EQ(SetEditTextSelection(field_, 10, 10), noErr);
  EXPECT_NE(ReplaceEditTextCurSelText(field_, Pascal("xyz").c_str()), noErr);
  EXPECT_EQ(State(field_), full + "|10..10");
  EXPECT_NE(ReplaceEditTextCurSelCFString(field_, CFSTR("xyz")), noErr);
  EXPECT_EQ(State(field_), full + "|10..10");
  // What fits goes in.
  ASSERT_EQ(ReplaceEditTextCurSelText(field_, Pascal("x").c_str()), noErr);
  // The exact size also shows that neither refused replacement left a part of itself behind.
  EXPECT_EQ(FieldText(field_).size(), 32767u);
}

}  // namespace
}  // namespace vq::toolkit::testing
