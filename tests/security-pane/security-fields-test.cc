// The Security pane's edit fields under a keyboard, the clipboard and an input method: each
// field keeps to its character set and maximum length whichever way text comes in.
#include <gtest/gtest.h>

#include "platform/cf/cf.h"
#include "platform/toolkit/toolkit.h"
#include "tests/security-pane/security-fixture.h"

namespace vq::security_test {
namespace {

// Feeds text to the pane's edit fields through toolkit events and compares what is left in them. A
// test first turns on the feature that enables its field, then sets a starting text as a program
// would, which isn't filtered, and then types, pastes, tabs or commits input. Two tables hold the
// typing and inline input cases; single tests cover selections, overlong text, pasting and leaving
// a field. Lengths count bytes in the script's encoding, so a Japanese character such as 山 takes
// two.
enum class Field { kJobKey, kUserName, kUserKey, kSectionName, kSectionKey };

struct TypingCase {
  // Becomes part of the test's name, so it must be unique in the table and hold letters and digits
  // only.
  const char* name;
  Field field;
  ScriptCode script;   // the system script while typing
  std::string before;  // the field's text, set as a program does
  std::string typed;   // typed key by key
  // The field's whole text afterwards, not just what typing added.
  std::string after;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingTest : public SecurityPaneTest, public ::testing::WithParamInterface<TypingCase> {
 protected:
  // The section key is the default case, so a new Field value needs a case of its own or it tests
  // that field.
  ControlRef FieldControl(Field field) const {
    switch (field) {
      case Field::kJobKey:
        return c().jobKeyField;
      case Field::kUserName:
        return c().userNameField;
      case Field::kUserKey:
        return c().userKeyField;
      case Field::kSectionName:
        return c().sectionNameField;
      default:
        return c().sectionKeyField;
    }
  }
};

// The three features are switched on together so that whichever field the case names is enabled.
TEST_P(TypingTest, KeepsTheFieldsCharactersAndLength) {
  SecurePrintOn();
  PrivateUserOn();
  AccountTrackOn();
  VQSetSystemScript(GetParam().script);
  ControlRef field = FieldControl(GetParam().field);
  SetText(field, GetParam().before);
  Type(field, GetParam().typed);
  EXPECT_EQ(Text(field), GetParam().after);
}

// One byte short of the user name's maximum of 64: a two-byte character would make 65, while the x
// typed after it still fits.
const std::string k63 = Letters(63);

// In the editing keys case two backspaces cut "abc" to "a", the hyphen is refused, the left and
// right arrows cancel out, and z gives "az".
INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(
        TypingCase{"SectionKeyTakesLettersNotAHyphen", Field::kSectionKey, smRoman, "", "ab-9",
                   "ab9"},
        TypingCase{"UserNameDropsTheDoubleQuote", Field::kUserName, smRoman, "", "bob \"b\"",
                   "bob b"},
        TypingCase{"JobKeyDropsTheNinthByte", Field::kJobKey, smRoman, "", "123456789", "12345678"},
        TypingCase{"JobKeyTakesPrintableAscii", Field::kJobKey, smRoman, "", "a B~!", "a B~!"},
        TypingCase{"EditingKeysAlwaysPass", Field::kSectionKey, smRoman, "abc", "\b\b-\x1c\x1dz",
                   "az"},
        TypingCase{"AlphanumericFieldsRefuseDoubleByteCharacters", Field::kSectionName, smJapanese,
                   "", "A日本B", "AB"},
        TypingCase{"UserNameTakesDoubleByteCharactersWhileTheyFit", Field::kUserName, smJapanese,
                   "", "山田", "山田"},
        TypingCase{"UserNameRefusesADoubleByteCharacterPastTheMaximum", Field::kUserName,
                   smJapanese, k63, "田x", k63 + "x"},
        TypingCase{"RomanScriptAccentsArePerFieldKind", Field::kUserName, smRoman, "", "Zoë",
                   "Zoë"},
        TypingCase{"RomanScriptAccentsStayOutOfAlphanumericFields", Field::kSectionName, smRoman,
                   "", "Zoë", "Zo"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(SecurityPaneTest, ACharacterReplacingASelectionFitsTheMaximum) {
  SecurePrintOn();
  Type(c().jobKeyField, "12345678");
  // Selects "34". The key replaces it, so the new length is 8 - 2 + 1 = 7 and fits, although the
  // field was at its maximum of 8.
  ASSERT_EQ(toolkit::SelectText(c().jobKeyField, 2, 4), noErr);
  ASSERT_EQ(toolkit::TypeText(window(), "x"), noErr);
  EXPECT_EQ(Text(c().jobKeyField), "12x5678");
}

TEST_F(SecurityPaneTest, AFieldOf254BytesTakesNoKeyAtAll) {
  PrivateUserOn();
  // A program can set far more than the 64 bytes a user may enter. At 254 even backspace is
  // ignored; at 253 it works again, which fixes the boundary.
  const std::string full = Letters(254);
  SetText(c().userNameField, full);
  ASSERT_EQ(toolkit::FocusField(c().userNameField), noErr);
  for (UInt8 key : {UInt8{kBackspaceCharCode}, UInt8{'a'}, UInt8{kLeftArrowCharCode}}) {
    ASSERT_EQ(toolkit::PressKey(window(), key), noErr);
    EXPECT_EQ(Text(c().userNameField), full) << int{key};
  }
  SetText(c().userNameField, Letters(253));
  ASSERT_EQ(toolkit::PressKey(window(), kBackspaceCharCode), noErr);
  EXPECT_EQ(Text(c().userNameField), Letters(252));
}

// The length check uses the clipboard text as it stands, before refused characters go: "d-e-f"
// counts as 5, and 3 + 5 = 8 just fits, though only 6 characters remain.
TEST_F(SecurityPaneTest, PasteIsPerformedOnlyWhenItFitsAndThenCleaned) {
  AccountTrackOn();
  SetText(c().sectionNameField, "abc");
  ASSERT_EQ(toolkit::FocusField(c().sectionNameField), noErr);
  ASSERT_EQ(toolkit::PutTextOnClipboard("defghi"), noErr);  // 3 + 6 > 8
  ASSERT_EQ(toolkit::PressKey(window(), 'v', cmdKey), noErr);
  EXPECT_EQ(Text(c().sectionNameField), "abc");
  ASSERT_EQ(toolkit::PutTextOnClipboard("d-e-f"), noErr);  // fits; the hyphens go afterwards
  ASSERT_EQ(toolkit::SendPasteCommand(window()), noErr);
  EXPECT_EQ(Text(c().sectionNameField), "abcdef");
  // A selection makes room.
  ASSERT_EQ(toolkit::SelectText(c().sectionNameField, 0, 6), noErr);
  // The six selected bytes are taken off first: 6 - 6 + 8 = 8.
  ASSERT_EQ(toolkit::PutTextOnClipboard("12345678"), noErr);
  ASSERT_EQ(toolkit::PressKey(window(), 'v', cmdKey), noErr);
  EXPECT_EQ(Text(c().sectionNameField), "12345678");
}

TEST_F(SecurityPaneTest, LeavingAFieldWithTabValidatesIt) {
  PrivateUserOn();
  SetText(c().userNameField, "x\"y\"");
  ASSERT_EQ(toolkit::FocusField(c().userNameField), noErr);
  // Neither setting the text nor focusing the field cleans it; the quotes go when the focus
  // leaves.
  EXPECT_EQ(Text(c().userNameField), "x\"y\"");
  ASSERT_EQ(toolkit::PressKey(window(), kTabCharCode), noErr);
  EXPECT_EQ(toolkit::FocusedField(window()), c().userKeyField);
  // The pane's own record of the focus must follow the toolkit's.
  EXPECT_EQ(c().focusControl, c().userKeyField);
  EXPECT_EQ(Text(c().userNameField), "xy");
}

struct CommitCase {
  const char* name;
  ScriptCode system;  // the system script
  size_t before;      // ASCII letters already in the user name
  std::string committed;
  // Relative to the starting letters, and empty when nothing fits.
  std::string added;  // what the field gains
};

void PrintTo(const CommitCase& c, std::ostream* os) {
  *os << c.name;
}

class CommitTest : public SecurityPaneTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, CommitsOnlyWholeCharactersThatFit) {
  VQSetSystemScript(GetParam().system);
  PrivateUserOn();
  SetText(c().userNameField, Letters(GetParam().before));
  ASSERT_EQ(toolkit::FocusField(c().userNameField), noErr);
  // The commit reports noErr even when the text is cut or dropped, so the field's text has to be
  // compared.
  ASSERT_EQ(toolkit::CommitInlineInput(window(), GetParam().committed, smJapanese, langJapanese),
            noErr);
  EXPECT_EQ(Text(c().userNameField), Letters(GetParam().before) + GetParam().added);
  // Both counters must be back at zero after a commit, also when part of it was refused.
  EXPECT_EQ(c().inputEventCount, 0);
  EXPECT_EQ(c().pendingFixLen, 0);
}

// Worked against the maximum of 64: 62 + 2 takes one character, 63 + 2 takes none, and 60 + 1 + 1
// + 2 takes "aｱ山" and leaves out 田.
INSTANTIATE_TEST_SUITE_P(
    InlineInput, CommitTest,
    ::testing::Values(CommitCase{"AllFits", smJapanese, 0, "山田太郎", "山田太郎"},
                      CommitCase{"OneOfThreeFits", smJapanese, 62, "山田太", "山"},
                      CommitCase{"NoHalfCharacter", smJapanese, 63, "山田", ""},
                      CommitCase{"MixedWidthCut", smJapanese, 60, "aｱ山田", "aｱ山"},
                      CommitCase{"RefusedQuoteRemoved", smJapanese, 0, "山\"田", "山田"},
                      // Under the Roman system script the text keeps its characters.
                      CommitCase{"RomanSystemScript", smRoman, 62, "山田", "山"}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(SecurityPaneTest, RomanOnlyFieldsTakeNoJapaneseInput) {
  AccountTrackOn();
  ASSERT_EQ(toolkit::FocusField(c().sectionNameField), noErr);
  // Here the commit itself fails with an error, unlike typed double-byte characters, which the
  // section name drops silently.
  EXPECT_EQ(toolkit::CommitInlineInput(window(), "山", smJapanese, langJapanese),
            errTextNotInScript);
  EXPECT_EQ(Text(c().sectionNameField), "");
}

TEST_F(SecurityPaneTest, ADigitCommittedToAFullFieldIsDropped) {
  VQSetSystemScript(smJapanese);
  PrivateUserOn();
  SetText(c().userNameField, Letters(64));
  ASSERT_EQ(toolkit::FocusField(c().userNameField), noErr);
  // A digit committed as the first input counts as a typed key.
  ASSERT_EQ(toolkit::CommitInlineInput(window(), "1", smJapanese, langJapanese), noErr);
  EXPECT_EQ(Text(c().userNameField), Letters(64));
}

}  // namespace
}  // namespace vq::security_test
