// Edit fields' data items: every tag with its size, the text as bytes in the system script
// (Roman and Japanese), partial copies, refused texts, selections and masked passwords.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Only the address of this function matters here: the settings test stores it and compares what it
// reads back.
ControlKeyFilterResult PassingFilter(ControlRef, SInt16*, SInt16*, EventModifiers*) {
  return kControlKeyFilterPassKey;
}

// The counter is global because the callback gets nothing but the control. A test that uses it has
// to set it to 0 first.
int validations = 0;
void CountingValidation(ControlRef) {
  ++validations;
}

// Member order matters: script_ comes first, so Roman is in force before the window loads and
// stays so until the window has gone. Field 12 starts with a text, 13 is the password field, 20
// starts empty, and 21 is a control that is no edit field.
class EditTextTest : public ::testing::Test {
 protected:
  ScopedSystemScript script_{smRoman};
  ScopedWindow window_ = LoadWindow("fields.nib", "Fields");
  ControlRef name_ = Control(window_.get(), 12);
  ControlRef password_ = Control(window_.get(), 13);
  ControlRef free_ = Control(window_.get(), 20);
  ControlRef button_ = Control(window_.get(), 21);
};

TEST_F(EditTextTest, NibTitleIsTheStartingTextWithTheCaretAtItsEnd) {
  EXPECT_EQ(FieldText(name_), "Ann");
  EXPECT_EQ(FieldText(password_),
            "s\xC3\xA9"
            "cret");
  EXPECT_EQ(FieldText(free_), "");
  // A caret is a selection whose start and end are equal; 3 is the length of "Ann".
  EXPECT_EQ(SelectionOf(name_).selStart, 3);
  EXPECT_EQ(SelectionOf(name_).selEnd, 3);
}

// One fixed-size item: its tag, size, and a value to store and read back.
struct FixedItem {
  // Becomes the last part of the test's name, so it has to be unique in the list and made only of
  // letters, digits or underscores.
  const char* name;
  ResType tag;
  Size size;
};

class FixedItemTest : public EditTextTest, public ::testing::WithParamInterface<FixedItem> {};

TEST_P(FixedItemTest, SizeIsReportedAndOnlyThatSizeIsAccepted) {
  const FixedItem& item = GetParam();
  // -1 is no possible size, so a call that returned noErr without writing the size would be
  // noticed.
  Size size = -1;
  ASSERT_EQ(GetControlDataSize(name_, kControlEntireControl, item.tag, &size), noErr);
  EXPECT_EQ(size, item.size);
  // GetControlData with no buffer reports the size too.
  size = -1;
  ASSERT_EQ(GetControlData(name_, kControlEntireControl, item.tag, 0, nullptr, &size), noErr);
  EXPECT_EQ(size, item.size);

  // Larger than any item in the list plus one byte, so even the calls with a size too large stay
  // inside real storage.
  unsigned char buffer[32] = {};
  EXPECT_EQ(GetControlData(name_, kControlEntireControl, item.tag, item.size + 1, buffer, nullptr),
            errDataSizeMismatch);
  // For a one-byte item such as the Boolean this passes size 0 with a real buffer. That is a
  // mismatch, while size 0 with a null buffer, as above, is a question about the size.
  EXPECT_EQ(GetControlData(name_, kControlEntireControl, item.tag, item.size - 1, buffer, nullptr),
            errDataSizeMismatch);
  EXPECT_EQ(SetControlData(name_, kControlEntireControl, item.tag, item.size + 1, buffer),
            errDataSizeMismatch);
  // The refused call must leave no trace, not even for the tags that set the text.
  EXPECT_EQ(FieldText(name_), "Ann");
  // Controls that are no edit fields have none of these items ('cfst' aside).
  if (item.tag != kControlEditTextCFStringTag) {
    EXPECT_EQ(GetControlDataSize(button_, kControlEntireControl, item.tag, &size),
              errDataNotSupported);
    // The size is the right one for the tag, so the refusal can only come from the kind of
    // control.
    EXPECT_EQ(SetControlData(button_, kControlEntireControl, item.tag, item.size, buffer),
              errDataNotSupported);
  }
}

// The two byte-text tags are missing on purpose: their size follows the text, so they fit no
// fixed-size row. The function at the end names each test after its tag instead of a running
// number.
INSTANTIATE_TEST_SUITE_P(
    Items, FixedItemTest,
    ::testing::Values(
        FixedItem{"cfst", kControlEditTextCFStringTag, sizeof(CFStringRef)},
        FixedItem{"pwcf", kControlEditTextPasswordCFStringTag, sizeof(CFStringRef)},
        FixedItem{"sele", kControlEditTextSelectionTag, sizeof(ControlEditTextSelectionRec)},
        FixedItem{"fltr", kControlEditTextKeyFilterTag, sizeof(ControlKeyFilterUPP)},
        FixedItem{"vali", kControlEditTextValidationProcTag, sizeof(ControlEditTextValidationUPP)},
        FixedItem{"sglc", kControlEditTextSingleLineTag, sizeof(Boolean)},
        FixedItem{"kscr", kControlEditTextKeyScriptBehaviorTag, sizeof(ControlKeyScriptBehavior)}),
    [](const ::testing::TestParamInfo<FixedItem>& param) { return std::string(param.param.name); });

TEST_F(EditTextTest, SettingsAreStoredAndReadBack) {
  ControlKeyFilterUPP filter = nullptr;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextKeyFilterTag, sizeof filter, &filter, nullptr),
            noErr);
  // A field starts with no key filter, and reading it then succeeds with null rather than failing.
  EXPECT_EQ(filter, nullptr);
  filter = PassingFilter;
  ASSERT_EQ(SetControlData(name_, 0, kControlEditTextKeyFilterTag, sizeof filter, &filter), noErr);
  // Each variable is overwritten between storing and reading, here and below, so the value
  // compared has to come from the control and not from the variable left over.
  filter = nullptr;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextKeyFilterTag, sizeof filter, &filter, nullptr),
            noErr);
  EXPECT_EQ(filter, &PassingFilter);

  ControlEditTextValidationUPP validation = CountingValidation;
  ASSERT_EQ(
      SetControlData(name_, 0, kControlEditTextValidationProcTag, sizeof validation, &validation),
      noErr);
  validation = nullptr;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextValidationProcTag, sizeof validation,
                           &validation, nullptr),
            noErr);
  EXPECT_EQ(validation, &CountingValidation);

  Boolean singleLine = 1;
  ASSERT_EQ(SetControlData(name_, 0, kControlEditTextSingleLineTag, sizeof singleLine, &singleLine),
            noErr);
  singleLine = 0;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextSingleLineTag, sizeof singleLine, &singleLine,
                           nullptr),
            noErr);
  EXPECT_EQ(singleLine, 1);

  ControlKeyScriptBehavior behaviour = 0;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextKeyScriptBehaviorTag, sizeof behaviour,
                           &behaviour, nullptr),
            noErr);
  // The value a field has before anything is set. Storing a different one below makes the second
  // read tell stored from default.
  EXPECT_EQ(behaviour, kControlKeyScriptBehaviorAllowAnyScript);
  behaviour = kControlKeyScriptBehaviorRequiresRoman;
  ASSERT_EQ(
      SetControlData(name_, 0, kControlEditTextKeyScriptBehaviorTag, sizeof behaviour, &behaviour),
      noErr);
  behaviour = 0;
  ASSERT_EQ(GetControlData(name_, 0, kControlEditTextKeyScriptBehaviorTag, sizeof behaviour,
                           &behaviour, nullptr),
            noErr);
  EXPECT_EQ(behaviour, kControlKeyScriptBehaviorRequiresRoman);

  // A program's change of the text never calls the validation procedure.
  validations = 0;
  ASSERT_EQ(SetFieldText(name_, "Bob"), noErr);
  const unsigned char bytes[] = {'x', 'y'};
  // The array has no terminating zero: the length is the size passed, 2 bytes here.
  ASSERT_EQ(SetControlData(name_, 0, kControlEditTextTextTag, sizeof bytes, bytes), noErr);
  Select(name_, 0, 1);
  // Covers three kinds of change since the reset: a new text through the helper, new bytes, and a
  // new selection.
  EXPECT_EQ(validations, 0);
  EXPECT_EQ(FieldText(name_), "xy");
}

TEST_F(EditTextTest, UnknownTagsAreNotSupported) {
  Size size = 0;
  const ResType unknown = VQFourCharCode("zzzz");
  EXPECT_EQ(GetControlDataSize(name_, 0, unknown, &size), errDataNotSupported);
  // Four readable bytes, the terminating zero included, so nothing but the tag is left to refuse.
  EXPECT_EQ(SetControlData(name_, 0, unknown, 4, "abc"), errDataNotSupported);
  EXPECT_EQ(GetControlDataSize(button_, 0, kControlEditTextTextTag, &size), errDataNotSupported);
}

// Every text item reaches the one text of the field, a password field's included.
TEST_F(EditTextTest, TextItemsShareOneText) {
  // Both fields, both tags for setting and all four for reading are crossed, so a tag that kept a
  // text of its own would show in some combination.
  for (ControlRef field : {name_, password_}) {
    for (ResType setTag : {kControlEditTextCFStringTag, kControlEditTextPasswordCFStringTag}) {
      CFStringRef text = CFSTR("caf\xC3\xA9");
      ASSERT_EQ(SetControlData(field, 0, setTag, sizeof text, &text), noErr);
      for (ResType getTag : {kControlEditTextTextTag, kControlEditTextPasswordTag}) {
        Size size = 0;
        ASSERT_EQ(GetControlDataSize(field, 0, getTag, &size), noErr);
        // Five bytes in UTF-8 become four in Mac Roman, where the accented letter is the single
        // byte 0x8E. The size counts encoded bytes.
        EXPECT_EQ(size, 4);
        EXPECT_EQ(ByteItem(field, getTag), "caf\x8E");  // Mac Roman
      }
      for (ResType getTag : {kControlEditTextCFStringTag, kControlEditTextPasswordCFStringTag}) {
        CFStringRef back = nullptr;
        ASSERT_EQ(GetControlData(field, 0, getTag, sizeof back, &back, nullptr), noErr);
        // The reference handed back need not be the one stored, so the contents are compared and
        // not the pointers.
        EXPECT_TRUE(CFEqual(back, text));
        // The caller owns the string that GetControlData hands out and has to release it. The
        // CFSTR constant above is not released.
        CFRelease(back);
      }
    }
    // The other direction: bytes set through the password tag are decoded from Mac Roman, so 0x8E
    // reads back as the two UTF-8 bytes C3 A9.
    const unsigned char bytes[] = {'p', 0x8E};
    ASSERT_EQ(SetControlData(field, 0, kControlEditTextPasswordTag, sizeof bytes, bytes), noErr);
    EXPECT_EQ(FieldText(field), "p\xC3\xA9");
  }
}

// A text in one script and its bytes in 'text' under that system script.
struct ScriptCase {
  ScriptCode script;
  const char* utf8;
  std::string bytes;
};

class SystemScriptTest : public EditTextTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SystemScriptTest, TextItemIsInTheSystemScriptsEncoding) {
  const ScriptCase& c = GetParam();
  // Replaces the fixture's Roman script for this test only; being local, it ends before the window
  // and the fixture's own script setting do.
  ScopedSystemScript script(c.script);
  ASSERT_EQ(SetFieldText(free_, c.utf8), noErr);
  EXPECT_EQ(ByteItem(free_), c.bytes);
  EXPECT_EQ(ByteItem(free_, kControlEditTextPasswordTag), c.bytes);
  EXPECT_EQ(FieldText(free_), c.utf8);  // the field itself keeps every character
  // Bytes without '?' read back as the same text.
  if (c.bytes.find('?') == std::string::npos) {
    // The field is emptied first, or the text set at the start could pass for the one read back.
    ASSERT_EQ(SetFieldText(free_, ""), noErr);
    ASSERT_EQ(SetControlData(free_, 0, kControlEditTextTextTag, static_cast<Size>(c.bytes.size()),
                             c.bytes.data()),
              noErr);
    EXPECT_EQ(FieldText(free_), c.utf8);
  }
}

// Each kanji takes three bytes in UTF-8 and two in Shift_JIS, so the pair shrinks from six bytes
// to four, while in Roman it becomes two question marks. The accented letter shows the reverse:
// one byte in Roman, '?' in Japanese.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SystemScriptTest,
    ::testing::Values(
        ScriptCase{smRoman, "Ann", "Ann"}, ScriptCase{smRoman, "caf\xC3\xA9", "caf\x8E"},
        ScriptCase{smRoman, "\xE2\x82\xAC", "\xDB"},  // the euro sign has a Mac Roman byte
        // A character the script lacks is one '?', a surrogate pair too.
        ScriptCase{smRoman, "\xE6\x97\xA5\xE6\x9C\xAC", "??"},
        ScriptCase{smRoman, "a\xF0\x9F\x98\x80z", "a?z"}, ScriptCase{smJapanese, "Ann", "Ann"},
        ScriptCase{smJapanese, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
        ScriptCase{smJapanese, "a\xE3\x81\x82", "a\x82\xA0"},
        ScriptCase{smJapanese, "\xEF\xBD\xB1", "\xB1"},  // halfwidth katakana: one byte
        ScriptCase{smJapanese, "caf\xC3\xA9", "caf?"},
        ScriptCase{smJapanese, "\xF0\x9F\x98\x80", "?"}));

TEST_F(EditTextTest, BytesInvalidInTheSystemScriptAreRefused) {
  ScopedSystemScript japanese(smJapanese);
  // 0x93 opens a two-byte character but nothing follows it, and 0x20 can't be the second byte
  // after 0x82. The valid 'a' in front is not stored either: a text is taken whole or not at all.
  for (const std::string& bytes : {std::string("a\x93"), std::string("\x82\x20")}) {
    EXPECT_EQ(SetControlData(name_, 0, kControlEditTextTextTag, static_cast<Size>(bytes.size()),
                             bytes.data()),
              paramErr);
    EXPECT_EQ(FieldText(name_), "Ann");
  }
  // A negative size, and a null pointer with a size above 0, are refused whatever the script.
  EXPECT_EQ(SetControlData(name_, 0, kControlEditTextTextTag, -1, "x"), paramErr);
  EXPECT_EQ(SetControlData(name_, 0, kControlEditTextTextTag, 1, nullptr), paramErr);
  EXPECT_EQ(FieldText(name_), "Ann");
}

TEST_F(EditTextTest, SmallBufferGetsThePartThatFitsAndTheWholeSize) {
  ScopedSystemScript japanese(smJapanese);
  ASSERT_EQ(SetFieldText(free_, "ab\xE6\x97\xA5\xE6\x9C\xAC"), noErr);  // 6 bytes in Shift_JIS
  // Sizes 3 and 5 end in the middle of a two-byte character. The copy cuts by bytes all the same:
  // 3 gives "ab" and the lone lead byte 0x93.
  for (Size bufferSize : {0, 1, 3, 5, 6}) {
    char buffer[8];
    // The filler makes a write past the given size visible, since '#' is not in the text.
    std::memset(buffer, '#', sizeof buffer);
    Size size = -1;
    ASSERT_EQ(GetControlData(free_, 0, kControlEditTextTextTag, bufferSize, buffer, &size), noErr);
    // The size reported is that of the whole text, however little was copied, so a caller can tell
    // that its buffer was too small.
    EXPECT_EQ(size, 6);
    const std::string whole = "ab\x93\xFA\x96\x7B";
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(bufferSize)),
              whole.substr(0, static_cast<size_t>(bufferSize)));
    EXPECT_EQ(std::string(buffer + bufferSize, sizeof buffer - static_cast<size_t>(bufferSize)),
              std::string(sizeof buffer - static_cast<size_t>(bufferSize), '#'))
        << "nothing past the buffer, size " << bufferSize;
  }
}

TEST_F(EditTextTest, NullStringIsRefusedAndTheTextKept) {
  for (ResType tag : {kControlEditTextCFStringTag, kControlEditTextPasswordCFStringTag}) {
    CFStringRef none = nullptr;
    // The size is right and the pointer to the item is valid; only the reference stored in it is
    // null.
    EXPECT_EQ(SetControlData(password_, 0, tag, sizeof none, &none), paramErr);
    EXPECT_EQ(FieldText(password_),
              "s\xC3\xA9"
              "cret");
  }
  // An empty string is a text like any other.
  CFStringRef empty = CFSTR("");
  ASSERT_EQ(SetControlData(password_, 0, kControlEditTextCFStringTag, sizeof empty, &empty), noErr);
  EXPECT_EQ(FieldText(password_), "");
}

TEST_F(EditTextTest, SelectionIsPinnedIntoTheText) {
  struct Case {
    SInt16 start, end, wantStart, wantEnd;
  };
  // "Ann" allows positions 0 to 3, so -4 becomes 0 and 99 becomes 3. An end before the start is
  // raised to it: 2..1 gives 2..2, and 5..0 gives 3..3 because the start is pinned to 3.
  for (const Case& c : {Case{0, 3, 0, 3}, Case{1, 2, 1, 2}, Case{2, 2, 2, 2}, Case{-4, 2, 0, 2},
                        Case{1, 99, 1, 3}, Case{2, 1, 2, 2}, Case{5, 0, 3, 3}}) {
    Select(name_, c.start, c.end);
    const ControlEditTextSelectionRec got = SelectionOf(name_);
    EXPECT_EQ(got.selStart, c.wantStart) << c.start << ".." << c.end;
    EXPECT_EQ(got.selEnd, c.wantEnd) << c.start << ".." << c.end;
  }
  // A new text puts the caret at its end.
  ASSERT_EQ(SetFieldText(name_, "Anna"), noErr);
  EXPECT_EQ(SelectionOf(name_).selStart, 4);
  EXPECT_EQ(SelectionOf(name_).selEnd, 4);
}

TEST_F(EditTextTest, TextLongerThanASelectionCanReachIsRefused) {
  // Selection positions are SInt16, so 32767 is the last one a caret at the end can have. One more
  // character is refused and the old text stays; it is not cut to fit.
  const std::string most(32767, 'x');
  ASSERT_EQ(SetFieldText(free_, most.c_str()), noErr);
  EXPECT_EQ(SelectionOf(free_).selEnd, 32767);
  EXPECT_EQ(SetFieldText(free_, (most + "y").c_str()), paramErr);
  EXPECT_EQ(FieldText(free_), most);
}

TEST_F(EditTextTest, PasswordIsDescribedMaskedNeverInTheClear) {
  // Six characters, the last but one outside the 16-bit range. It needs two UTF-16 units but has
  // to give one asterisk, so the mask is six long and not seven.
  ASSERT_EQ(SetFieldText(password_,
                         "s\xC3\xA9"
                         "cr\xF0\x9F\x98\x80t"),
            noErr);
  const std::string text = DescribeWindow(window_.get());
  const std::string json = DescribeWindowJson(window_.get());
  EXPECT_NE(text.find("edit-text 'vqts' 13 \"******\" password"), std::string::npos) << text;
  EXPECT_NE(json.find("\"title\": \"******\""), std::string::npos) << json;
  EXPECT_EQ(ShownText(password_), "******");
  for (const std::string& description : {text, json}) {
    // "cr" is a piece of the password. The check holds only while nothing else in the window's
    // description contains these letters, so keep them out of the nib's names and titles.
    EXPECT_EQ(description.find("cr"), std::string::npos) << description;
  }
  // An ordinary field shows its text.
  EXPECT_NE(text.find("edit-text 'vqts' 12 \"Ann\""), std::string::npos) << text;
  EXPECT_EQ(ShownText(name_), "Ann");
}

}  // namespace
}  // namespace vq::toolkit::testing
