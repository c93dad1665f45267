// The printer's PPD<->IPP mapping both ways: every keyword it advertises for a PPD choice is read
// back as that choice, the older names and IPP's synonyms too, and the PPD's constraints are
// checked on the one marking of a job.
#include "printer-app/ppd-mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vqapp {
namespace {

// The PPD is loaded on the first call and the same object is returned afterwards, so the mappings
// in these tests are made from one model.
const PpdModel& Model() {
  static const PpdModel model = [] {
    std::string error;
    auto loaded = PpdModel::Load(VQ_T4410_PPD_PATH, error);
    EXPECT_TRUE(loaded) << error;
    return *loaded;
  }();
  return model;
}

// The default argument is evaluated at the call, so a test that names no units gets the model's
// default ones; a test about units passes a changed copy.
std::shared_ptr<PpdMapping> Mapping(const InstalledUnits& units = DefaultUnits(Model())) {
  std::string error;
  auto mapping = PpdMapping::Make(Model(), units, error);
  EXPECT_TRUE(mapping) << error;
  return mapping;
}

// The choice a job with choices gets for keyword, or the refusal.
std::string ChoiceOf(const PpdMapping& mapping, const IppChoices& choices,
                     const std::string& keyword) {
  PpdOptions out;
  std::string error;
  // A refusal comes back as text with a fixed prefix, so a caller can compare it with an expected
  // choice in a single check.
  if (!mapping.PrepareJob(choices, out, error)) return "refused: " + error;
  std::string choice;
  for (const auto& [k, c] : out) {
    // The loop runs on after a match, so the last entry for keyword counts; a keyword without an
    // entry gives an empty string.
    if (k == keyword) choice = c;
  }
  return choice;
}

TEST(PpdMappingTest, EveryAdvertisedKeywordIsReadBackAsItsChoice) {
  const auto mapping = Mapping();
  // Pairs an advertised attribute with the IppChoices field a job would carry it in, so that one
  // loop can set the field through a pointer to member. An attribute missing from this table is
  // not tested.
  const std::vector<std::pair<const KeywordAttribute*, std::string IppChoices::*>> attributes = {
      {&mapping->source(), &IppChoices::source},
      {&mapping->type(), &IppChoices::type},
      {&mapping->output_bin(), &IppChoices::output_bin},
      {&mapping->sides(), &IppChoices::sides},
      {&mapping->color_mode(), &IppChoices::color_mode}};
  for (const auto& [attribute, member] : attributes) {
    // With no values the inner loop would check nothing and the test would pass.
    ASSERT_FALSE(attribute->values.empty()) << attribute->name;
    for (const KeywordChoice& value : attribute->values) {
      IppChoices choices;
      choices.*member = value.ipp;
      // A value the PPD's constraints rule out with the defaults (a transparency with the
      // default duplex, say) is refused, never read as another choice.
      const std::string got = ChoiceOf(*mapping, choices, attribute->option->keyword);
      // Just the conflict is skipped: a refusal as unsupported goes on to the comparison and fails
      // there.
      if (got.rfind("refused: conflicting", 0) == 0) continue;
      EXPECT_EQ(got, value.choice->choice) << attribute->name << " " << value.ipp;
    }
  }
}

TEST(PpdMappingTest, StandardNamesOlderNamesAndSynonyms) {
  const auto mapping = Mapping();
  struct Case {
    std::string IppChoices::*member;
    std::string value, keyword, choice;
  };
  // The last row expects a refusal, compared in full like a choice, because ChoiceOf returns
  // either as text.
  const std::vector<Case> cases = {
      {&IppChoices::type, "stationery", "MediaType", "Plain"},
      {&IppChoices::type, "plain", "MediaType", "Plain"},
      {&IppChoices::type, "stationery-coated", "MediaType", "Coated"},
      {&IppChoices::type, "photographic-glossy", "MediaType", "Glossy"},
      {&IppChoices::type, "glossy", "MediaType", "Glossy"},
      {&IppChoices::source, "by-pass-tray", "InputSlot", "BypassTray"},
      {&IppChoices::source, "bypass-tray", "InputSlot", "BypassTray"},
      {&IppChoices::source, "auto", "InputSlot", "Tray1"},
      {&IppChoices::output_bin, "top", "OutputBin", "TopTray"},
      {&IppChoices::output_bin, "top-tray", "OutputBin", "TopTray"},
      {&IppChoices::color_mode, "process-monochrome", "SelectColor", "Grayscale"},
      {&IppChoices::type, "no-such-type", "MediaType",
       "refused: unsupported media-type 'no-such-type'"},
  };
  for (const Case& c : cases) {
    IppChoices choices;
    choices.*c.member = c.value;
    EXPECT_EQ(ChoiceOf(*mapping, choices, c.keyword), c.choice) << c.value;
  }
}

TEST(PpdMappingTest, OneCopyIsCollatedWhereTheFinisherNeedsIt) {
  const auto mapping = Mapping();
  struct Case {
    std::vector<int> finishings;
    int copies;
    bool collate;
    std::string collate_choice;  // or the refusal's start
  };
  // A single stapled copy (4) gives True even when the job asks for no collation, as the row with
  // 20 shows. With two copies the job's own wish stands, so uncollated stapling is a conflict.
  // Punching (5) leaves one copy at False.
  const std::vector<Case> cases = {
      {{}, 1, true, "False"},
      {{4}, 1, true, "True"},
      {{20}, 1, false, "True"},
      {{4}, 2, true, "True"},
      {{4}, 2, false, "refused: conflicting options"},
      {{5}, 1, true, "False"},
  };
  for (const Case& c : cases) {
    IppChoices choices;
    choices.finishings = c.finishings;
    choices.copies = c.copies;
    choices.collate = c.collate;
    const std::string got = ChoiceOf(*mapping, choices, "Collate");
    // Compares just as many characters as expected, since a conflict's message goes on after these
    // words.
    EXPECT_EQ(got.substr(0, c.collate_choice.size()), c.collate_choice)
        << c.copies << " copies, " << (c.finishings.empty() ? 0 : c.finishings[0]);
  }
}

TEST(PpdMappingTest, UnitsDecideTheFinishingsAndThePin) {
  InstalledUnits units = DefaultUnits(Model());
  units["OptionPuncher"] = "False";
  units["OptionHardDisk"] = "False";
  const auto mapping = Mapping(units);
  EXPECT_FALSE(mapping->has_hard_disk());
  // Looks at the PPD option behind a finishing rather than its number, so a punch under a number
  // other than 5 is found too.
  for (const FinishingChoice& f : mapping->finishings()) {
    EXPECT_NE(f.option->keyword, "Punch") << f.value;
  }
  IppChoices choices;
  choices.finishings = {5};
  // Without the puncher the value is unsupported, not a conflict with the units.
  EXPECT_EQ(ChoiceOf(*mapping, choices, "Punch"), "refused: unsupported finishings 'punch'");
}

}  // namespace
}  // namespace vqapp
