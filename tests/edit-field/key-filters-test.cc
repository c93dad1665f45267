// The key predicates against the C library's own classification in the locales at hand, the
// fixed predicates on every value, the two beeping key filters, and a field set up the way a
// pane sets one up (filter plus a validation procedure built on ValidateString).
#include "edit-field/key-filters.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edit-field/edit-text-access.h"
#include "tests/platform/toolkit/toolkit-test-support.h"

namespace vq::toolkit::testing {
namespace {

// Switches the C library's character classification to a locale for the life of the object.
class ScopedCType {
 public:
  explicit ScopedCType(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~ScopedCType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// The locales to compare in: C, C.UTF-8 and the first Latin-1 locale this machine has.
std::vector<std::string> Locales() {
  std::vector<std::string> names{"C", "C.UTF-8"};
  for (const char* candidate : {"en_US.ISO-8859-1", "en_US.iso88591", "de_DE.ISO-8859-1",
                                "de_DE.iso88591", "fr_FR.ISO-8859-1", "en_US", "de_DE"}) {
    ScopedCType probe(candidate);
    if (probe.ok() && std::strcmp(nl_langinfo(CODESET), "ISO-8859-1") == 0) {
      names.push_back(candidate);
      break;
    }
  }
  return names;
}

TEST(KeyPredicates, AlphaNumericFollowsTheCLibrary) {
  const std::vector<std::string> locales = Locales();
  if (locales.size() < 3) std::printf("note: no Latin-1 locale here; C and C.UTF-8 only\n");
  for (const std::string& name : locales) {
    ScopedCType locale(name.c_str());
    ASSERT_TRUE(locale.ok()) << name;
    for (SInt32 c = -128; c <= 255; ++c) {
      // A signed character is asked about as its byte.
      const bool expected = std::isalnum(c < 0 ? c + 256 : c) != 0;
      ASSERT_EQ(AlphaNumericKeyFilter(c) != 0, expected) << name << " " << c;
      if (c >= 0 && c <= 127) {
        ASSERT_EQ(AlphaNumericKeyFilter(c) != 0, std::isalnum(c) != 0) << name << " " << c;
      }
    }
    for (SInt32 c : {-129, -1000, 256, 1000, INT32_MIN, INT32_MAX}) {
      EXPECT_FALSE(AlphaNumericKeyFilter(c)) << name << " " << c;
    }
  }
}

TEST(KeyPredicates, NumericFollowsTheCLibrary) {
  for (const std::string& name : Locales()) {
    ScopedCType locale(name.c_str());
    for (SInt32 c = -300; c <= 300; ++c) {
      const bool expected = c >= 0 && c <= 255 && std::isdigit(c) != 0;
      ASSERT_EQ(NumericKeyFilter(c) != 0, expected) << name << " " << c;
    }
  }
}

// The fixed predicates on every value a caller can hand over, and a little beyond.
TEST(KeyPredicates, FixedSetsOnEveryValue) {
  const std::vector<SInt32> special{3, 8, 9, 13, 16, 27, 28, 29, 30, 31, 127};
  for (SInt32 c = -300; c <= 300; ++c) {
    EXPECT_EQ(AsciiKeyFilter(c) != 0, (c >= 32 && c <= 126) || c == -128) << c;
    EXPECT_EQ(WideCharKeyFilter(c) != 0, c != 34) << c;
    const bool isSpecial = std::find(special.begin(), special.end(), c) != special.end();
    EXPECT_EQ(SpecialKeyFilter(c) != 0, isSpecial) << c;
  }
  for (SInt32 c : {1, 4, 5, 11, 12}) EXPECT_FALSE(SpecialKeyFilter(c)) << c;  // Home, End, ...
  EXPECT_TRUE(AsciiKeyFilter(-128));
  EXPECT_FALSE(AsciiKeyFilter(128));
}

// One key given to a key filter and whether it passes.
struct FilterCase {
  const char* name;
  ControlKeyFilterUPP filter;
  SInt16 charCode;
  bool passes;
};

class BeepingFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BeepingFilterTest, RefusedKeysBeepAndAreBlocked) {
  const FilterCase& c = GetParam();
  ClearBeeps();
  SInt16 keyCode = 7;
  SInt16 charCode = c.charCode;
  EventModifiers modifiers = shiftKey;
  const ControlKeyFilterResult result = c.filter(nullptr, &keyCode, &charCode, &modifiers);
  EXPECT_EQ(result, c.passes ? kControlKeyFilterPassKey : kControlKeyFilterBlockKey);
  EXPECT_EQ(Beeps(), c.passes ? std::vector<SInt16>{} : std::vector<SInt16>{10});
  EXPECT_EQ(keyCode, 7);
  EXPECT_EQ(charCode, c.charCode);
  EXPECT_EQ(modifiers, shiftKey);
  ClearBeeps();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BeepingFilterTest,
    ::testing::Values(FilterCase{"NumericDigit", NumericFilter, '7', true},
                      FilterCase{"NumericLetter", NumericFilter, 'a', false},
                      FilterCase{"NumericSpace", NumericFilter, ' ', false},
                      FilterCase{"NumericBackspace", NumericFilter, kBackspaceCharCode, true},
                      FilterCase{"NumericLeft", NumericFilter, kLeftArrowCharCode, true},
                      FilterCase{"NumericRight", NumericFilter, kRightArrowCharCode, true},
                      FilterCase{"NumericUp", NumericFilter, kUpArrowCharCode, true},
                      FilterCase{"NumericDown", NumericFilter, kDownArrowCharCode, true},
                      FilterCase{"NumericDelete", NumericFilter, kDeleteCharCode, true},
                      FilterCase{"NumericTab", NumericFilter, kTabCharCode, true},
                      FilterCase{"NumericHome", NumericFilter, kHomeCharCode, false},
                      // Only the low byte counts: 0x0137 is '7'.
                      FilterCase{"NumericLowByte", NumericFilter, 0x0137, true},
                      FilterCase{"AlphaNumericLetter", AlphaNumericFilter, 'Q', true},
                      FilterCase{"AlphaNumericDigit", AlphaNumericFilter, '0', true},
                      FilterCase{"AlphaNumericDash", AlphaNumericFilter, '-', false},
                      FilterCase{"AlphaNumericReturn", AlphaNumericFilter, kReturnCharCode, true},
                      // A Shift_JIS first byte is no alphanumeric in the C locale.
                      FilterCase{"AlphaNumericLeadByte", AlphaNumericFilter, 0x82, false}),
    [](const ::testing::TestParamInfo<FilterCase>& param) {
      return std::string(param.param.name);
    });

TEST(BeepingFilters, MissingCharacterIsRefused) {
  ClearBeeps();
  EXPECT_EQ(NumericFilter(nullptr, nullptr, nullptr, nullptr), kControlKeyFilterBlockKey);
  EXPECT_EQ(Beeps(), std::vector<SInt16>{10});
  ClearBeeps();
}

// The validation procedure of a numeric field of at most 8 bytes: what a paste brought in is
// cleaned and cut.
void ValidateNumber(ControlRef field) {
  Str255 text;
  if (GetEditTextText(field, text) != noErr) return;
  if (ValidateString(text, VQGetSystemScript(), 8, NumericKeyFilter)) {
    SetEditTextText(field, text);
  }
}

TEST(FilteredField, TypingAndPastingAsAPaneSetsItUp) {
  ScopedSystemScript roman(smRoman);
  ScopedWindow window = LoadWindow("fields.nib", "Fields");
  ControlRef field = Control(window.get(), 20);
  ASSERT_EQ(SetEditTextKeyFilter(field, NumericFilter), noErr);
  ControlEditTextValidationUPP validation = ValidateNumber;
  ASSERT_EQ(
      SetControlData(field, 0, kControlEditTextValidationProcTag, sizeof validation, &validation),
      noErr);
  ASSERT_EQ(FocusField(field), noErr);
  ClearBeeps();
  ASSERT_EQ(TypeText(window.get(), "12a3"), noErr);
  EXPECT_EQ(FieldText(field), "123");
  EXPECT_EQ(Beeps(), std::vector<SInt16>{10});
  ASSERT_EQ(PressKey(window.get(), kBackspaceCharCode), noErr);
  EXPECT_EQ(FieldText(field), "12");
  // Pasted text does not pass the key filter; the validation procedure cleans it.
  ASSERT_EQ(PutTextOnClipboard("4-5 6x789"), noErr);
  ASSERT_EQ(PressKey(window.get(), 'v', cmdKey), noErr);
  EXPECT_EQ(FieldText(field), "12456789");
  EXPECT_EQ(Beeps(), std::vector<SInt16>{10});
  ClearBeeps();
}

}  // namespace
}  // namespace vq::toolkit::testing
