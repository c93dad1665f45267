// The compiled-PPD library against libcups's own reading of the same PPD files: options and
// choices in order, defaults, texts, attribute values, constraints and installable conflicts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/platform/ppd/ppd-test-support.h"

namespace {

using vq::testing::CupsPpd;
using vq::testing::FromPascal;
using vq::testing::Installed;
using vq::testing::MainString;
using vq::testing::OpenContext;
using vq::testing::OptionString;
using vq::testing::Pascal;
using vq::testing::PrinterInfo;

// Every UI option of a libcups PPD, in group and file order.
std::vector<ppd_option_t*> CupsOptions(ppd_file_t* ppd) {
  // The pointers refer into the ppd's own arrays, so they are usable only while that ppd stays
  // open.
  std::vector<ppd_option_t*> options;
  // A lambda cannot call itself by name, so it receives itself as `self`. A group's own options
  // come before those of its subgroups.
  auto add = [&](auto& self, ppd_group_t& group) -> void {
    for (int o = 0; o < group.num_options; ++o) options.push_back(&group.options[o]);
    for (int s = 0; s < group.num_subgroups; ++s) self(self, group.subgroups[s]);
  };
  for (int g = 0; g < ppd->num_groups; ++g) add(add, ppd->groups[g]);
  return options;
}

// Options are matched by address, so `option` must come from this same ppd. Only options directly
// in the group count, not those in its subgroups.
bool InInstallableGroup(ppd_file_t* ppd, const ppd_option_t* option) {
  for (int g = 0; g < ppd->num_groups; ++g) {
    const ppd_group_t& group = ppd->groups[g];
    if (strcasecmp(group.name, "InstallableOptions") != 0) continue;
    for (int o = 0; o < group.num_options; ++o)
      if (&group.options[o] == option) return true;
  }
  return false;
}

// Opens the file named by the test parameter twice, once with libcups and once with the
// compiled-PPD library, so that a test can ask both the same question. Members are destroyed in
// reverse order, so context_ goes before the info_ it was opened from.
class CompiledPpdAgainstCups : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    cups_.reset(ppdOpenFile(GetParam().c_str()));
    ASSERT_TRUE(cups_) << "libcups cannot read " << GetParam();
    info_ = std::make_unique<PrinterInfo>(GetParam());
    context_ = std::make_unique<OpenContext>(info_->get());
    ASSERT_EQ(context_->status(), noErr);
  }
  PPDContextViel ctx() const { return context_->get(); }

  CupsPpd cups_;
  std::unique_ptr<PrinterInfo> info_;
  std::unique_ptr<OpenContext> context_;
};

TEST_P(CompiledPpdAgainstCups, OptionsChoicesAndDefaultsMatch) {
  // Declared outside the loop because option indexes must be unique over the whole PPD, not just
  // within one main.
  std::set<int> optionIndexes;
  std::vector<ppd_option_t*> options = CupsOptions(cups_.get());
  ASSERT_FALSE(options.empty());
  // An absent keyword gives main index 0, so starting here makes the first comparison prove that
  // the keyword was found at all.
  SInt16 previousMain = 0;
  for (ppd_option_t* option : options) {
    SCOPED_TRACE(option->keyword);
    SInt16 main = ppdGetMainIndex(ctx(), Pascal(option->keyword).get());
    ASSERT_GT(main, previousMain);  // mains follow the file's order of options
    previousMain = main;
    EXPECT_EQ(MainString(ctx(), main), option->keyword);
    ASSERT_EQ(ppdCountUIOptions(ctx(), main), option->num_choices);
    PPDUIHeader header{};
    ASSERT_TRUE(ppdGetUIHeader(ctx(), main, &header));
    EXPECT_EQ(header.optionCount, option->num_choices);
    EXPECT_EQ(header.installable, InInstallableGroup(cups_.get(), option) ? 1 : 0);
    // libcups keeps the default as a choice name and the library as an option index, so the index
    // is turned into its name before comparing.
    EXPECT_EQ(OptionString(ctx(), header.defaultOptionIndex), option->defchoice);
    for (int c = 0; c < option->num_choices; ++c) {
      const ppd_choice_t& choice = option->choices[c];
      PPDUIOption record{};
      ASSERT_TRUE(ppdGetIndUIOption(ctx(), main, static_cast<SInt16>(c), &record));
      EXPECT_EQ(record.mainIndex, main);
      EXPECT_EQ(record.choiceNumber, c);
      EXPECT_GT(record.optionIndex, 0);
      // insert() reports false in `second` when the index was already given to an earlier choice.
      EXPECT_TRUE(optionIndexes.insert(record.optionIndex).second) << "index reused";
      EXPECT_EQ(OptionString(ctx(), record.optionIndex), choice.choice);
      Str255 alias{};
      ASSERT_TRUE(ppdGetOptionAlias(ctx(), main, record.optionIndex, alias));
      EXPECT_EQ(FromPascal(alias), choice.text);
      EXPECT_EQ(record.isDefault, strcmp(choice.choice, option->defchoice) == 0 ? 1 : 0);
      Str255 code{};
      // A Str255 is one length byte and up to 255 characters, so longer code cannot be returned
      // whole and is not compared here. The 256 passed below is the size with the length byte
      // included.
      if (choice.code && strlen(choice.code) < 256) {
        ASSERT_EQ(ppdGetInvocationString(ctx(), main, record.optionIndex, code, 256), noErr);
        EXPECT_EQ(FromPascal(code), choice.code);
      }
    }
    PPDUIOption past{};
    // Choices count from 0, so with three of them 0 to 2 are valid and 3 must be refused.
    EXPECT_FALSE(ppdGetIndUIOption(ctx(), main, static_cast<SInt16>(option->num_choices), &past));
  }
}

TEST_P(CompiledPpdAgainstCups, EveryAttributeKeywordIsAMainWithItsFirstValue) {
  std::set<std::string> seen;
  for (int a = 0; a < cups_->num_attrs; ++a) {
    const ppd_attr_t* attr = cups_->attrs[a];
    // A keyword may occur several times in a PPD, and only its first value is compared. Keywords
    // that are also UI options are left to the options test. The insert comes first so that they
    // are remembered as well.
    if (!seen.insert(attr->name).second || ppdFindOption(cups_.get(), attr->name)) continue;
    SCOPED_TRACE(attr->name);
    SInt16 main = ppdGetMainIndex(ctx(), Pascal(attr->name).get());
    ASSERT_NE(main, 0);
    // A plain attribute is a main without choices; its value is read with option index 0.
    EXPECT_EQ(ppdCountUIOptions(ctx(), main), 0);
    std::string value = attr->value ? attr->value : "";
    Str255 text{};
    if (value.size() < 256) {
      ASSERT_EQ(ppdGetInvocationString(ctx(), main, 0, text, 256), noErr);
      EXPECT_EQ(FromPascal(text), value);
    } else {
      // A value of 256 or more characters must give an error, not a shortened text.
      EXPECT_NE(ppdGetInvocationString(ctx(), main, 0, text, 256), noErr);
    }
  }
  Str255 text{};
  // libcups also keeps these two in fields of their own, so they are checked against those.
  SInt16 manufacturer = ppdGetMainIndex(ctx(), Pascal("Manufacturer").get());
  ASSERT_EQ(ppdGetInvocationString(ctx(), manufacturer, 0, text, 256), noErr);
  EXPECT_EQ(FromPascal(text), cups_->manufacturer);
  SInt16 model = ppdGetMainIndex(ctx(), Pascal("ModelName").get());
  ASSERT_EQ(ppdGetInvocationString(ctx(), model, 0, text, 256), noErr);
  EXPECT_EQ(FromPascal(text), cups_->modelname);
}

TEST_P(CompiledPpdAgainstCups, ConstraintListIsTheFilesConstraintsInOrder) {
  // The list comes as a handle, a pointer to a pointer, and both levels must be set before it is
  // read.
  UIConstraintListHandle handle = getUIConstraintListH(ctx());
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(*handle, nullptr);
  // libcups names options where the library uses indexes, so both sides are written out as text. A
  // constraint of OptionFinisher None against Staple with no choice becomes "OptionFinisher None
  // Staple ", with the blank at the end.
  std::vector<std::string> expected, actual;
  for (int c = 0; c < cups_->num_consts; ++c) {
    const ppd_const_t& k = cups_->consts[c];
    ppd_option_t* o1 = ppdFindOption(cups_.get(), k.option1);
    ppd_option_t* o2 = ppdFindOption(cups_.get(), k.option2);
    // A constraint naming something the PPD lacks cannot be expressed as indexes.
    if (!o1 || !o2 || (k.choice1[0] && !ppdFindChoice(o1, k.choice1)) ||
        (k.choice2[0] && !ppdFindChoice(o2, k.choice2)))
      continue;
    expected.push_back(std::string(k.option1) + " " + k.choice1 + " " + k.option2 + " " +
                       k.choice2);
  }
  const UIConstraintList& list = **handle;
  for (int i = 0; i < list.count; ++i) {
    const UIConstraintEntry& e = list.entries[i];
    // Option index 0 means that no choice was named, which matches the empty choice string in
    // libcups.
    auto choice = [&](UInt16 option) {
      return option == 0 ? std::string() : OptionString(ctx(), static_cast<SInt16>(option));
    };
    actual.push_back(MainString(ctx(), static_cast<SInt16>(e.main1)) + " " + choice(e.option1) +
                     " " + MainString(ctx(), static_cast<SInt16>(e.main2)) + " " +
                     choice(e.option2));
  }
  // Comparing whole vectors checks order, count and repeated entries together.
  EXPECT_EQ(actual, expected);
}

// For several sets of installed options, every choice of an ordinary option is flagged
// exactly when libcups reports an installable conflict for it.
TEST_P(CompiledPpdAgainstCups, FixedConstraintsMatchInstallableConflicts) {
  std::vector<ppd_option_t*> options = CupsOptions(cups_.get());
  // Begins with one case that sets nothing. One case follows for each choice of each installable
  // option, and a last one sets them all to their second choice. Two such options with 2 and 3
  // choices give 1 + 2 + 3 + 1 = 7 cases.
  std::vector<Installed> cases{{}};
  Installed allSecond;
  for (ppd_option_t* option : options) {
    if (!InInstallableGroup(cups_.get(), option)) continue;
    for (int c = 0; c < option->num_choices; ++c)
      cases.push_back({{option->keyword, option->choices[c].choice}});
    if (option->num_choices > 1) allSecond[option->keyword] = option->choices[1].choice;
  }
  cases.push_back(allSecond);
  int flagged = 0;
  for (const Installed& installed : cases) {
    info_->SetInstalled(installed);
    // The same context serves all cases, so this call must replace the flags of the previous case,
    // not add to them.
    ASSERT_EQ(setInstallableOptions(ctx(), info_->get()), noErr);
    // Returns libcups to the file's defaults first; otherwise the marks of the previous case would
    // still count.
    ppdMarkDefaults(cups_.get());
    for (const auto& [keyword, choice] : installed)
      ppdMarkOption(cups_.get(), keyword.c_str(), choice.c_str());
    for (ppd_option_t* option : options) {
      if (InInstallableGroup(cups_.get(), option)) continue;
      SInt16 main = ppdGetMainIndex(ctx(), Pascal(option->keyword).get());
      for (int c = 0; c < option->num_choices; ++c) {
        PPDUIOption record{};
        ASSERT_TRUE(ppdGetIndUIOption(ctx(), main, static_cast<SInt16>(c), &record));
        // libcups answers 1 for a conflict and 0 for none, so the result compares directly with
        // the flag.
        int expected =
            ppdInstallableConflict(cups_.get(), option->keyword, option->choices[c].choice);
        EXPECT_EQ(record.fixedConstraint, expected)
            << option->keyword << " " << option->choices[c].choice << " with " << installed.size()
            << " installed options set";
        flagged += record.fixedConstraint;
      }
    }
  }
  // Only recorded, not asserted, so a PPD without installable conflicts passes with 0.
  RecordProperty("flagged", flagged);
}

INSTANTIATE_TEST_SUITE_P(Printers, CompiledPpdAgainstCups,
                         ::testing::Values(VQ_T4410_PPD_PATH, VQ_FIXTURE_PPD_PATH, VQ_SJIS_PPD_PATH,
                                           VQ_HP_PPD_DIR "/HP_LaserJet_5000_Series.ppd",
                                           VQ_HP_PPD_DIR "/HP_Business_Inkjet_2500C_Series.ppd",
                                           VQ_SAMPLE_PPD_DIR "/generic.ppd"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           // Builds the test name from the file name, as gtest wants names of
                           // letters, digits and underscores: "fixture-latin1.ppd" becomes
                           // "fixture_latin1". Names must also be unique, so two files with the
                           // same base name in different folders would clash.
                           std::string name = param.param.substr(param.param.rfind('/') + 1);
                           name = name.substr(0, name.rfind('.'));
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
