// Constraint evaluation on hand-built rows: any-choice and specific sources, whole-option
// targets, check boxes moved off a forbidden choice, fixed constraints, and the reading of
// other panes' choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pane-framework/constraint-index-internal.h"
#include "pane-framework/constraints.h"
#include "platform/toolkit/control.h"
#include "tests/pane-framework/test-support.h"

namespace {

using namespace vq::pane_test;
using Items = std::vector<bool>;

// Main indexes tie a constraint entry to a row. They share no number with the option indexes
// below, so code that confused the two would not pass by chance.
constexpr SInt16 kStapleMain = 7;
constexpr SInt16 kMediaMain = 3;
constexpr SInt16 kCollateMain = 9;
// Option indexes: Staple None 20, Left 21, Saddle 22; media Plain 10, Thick 11, Clear 12;
// collate False 30, True 31.
const std::vector<std::pair<std::string, UInt16>> kStaple = {
    {"None", 20}, {"Left", 21}, {"Saddle", 22}};
const std::vector<std::pair<std::string, UInt16>> kCollate = {{"False", 30}, {"True", 31}};

// Each test builds only the rows it needs; the others stay zeroed and still go through FreeRow.
// TearDown runs before the members are destroyed, so the controls still exist while the rows are
// freed.
class ConstraintTest : public testing::Test {
 protected:
  void TearDown() override {
    FreeRow(staple_);
    FreeRow(collate_);
    if (list_ != nullptr) VQFreeConstraintList(list_);
  }
  // The Staple pop-up showing its default None.
  _PDECTRLTBL& Staple() {
    // Call this once per test and use staple_ afterwards: the assignment replaces an earlier row
    // without freeing it.
    staple_ = PopupRow(kStapleMain, "Staple", kStaple, 20, 20, controls_.Control(11),
                       controls_.Control(10));
    return staple_;
  }
  // The default is True (31) whatever the current choice, so a test can start the box on either
  // side.
  _PDECTRLTBL& Collate(UInt16 current) {
    collate_ = CheckBoxRow(kCollateMain, "VQCollate", kCollate, current, 31, controls_.Control(30));
    return collate_;
  }
  // Frees the list of an earlier call, so a test may apply several in turn. The result is 1 when
  // the pair of rows was evaluated, even if no entry matched, and 0 when the pair was skipped.
  SInt32 Apply(const std::vector<UIConstraintEntry>& entries, _PDECTRLTBL& target,
               const _PDECTRLTBL& source) {
    if (list_ != nullptr) VQFreeConstraintList(list_);
    list_ = MakeConstraints(entries);
    return Common_SetControlConstraint(nullptr, list_, &target, &source);
  }

  RowControls controls_;
  _PDECTRLTBL staple_{};
  _PDECTRLTBL collate_{};
  UIConstraintList* list_ = nullptr;
};

struct SourceCase {
  const char* name;
  // The order is source main, source option, target main, target option. Option 0 means any choice
  // on the source side and the whole option on the target side.
  UIConstraintEntry entry;
  UInt16 sourceCurrent;  // media's current choice; its default is Plain (10)
  Items expected;        // Staple items enabled afterwards
};

class ConstraintSourceTest : public ConstraintTest,
                             public testing::WithParamInterface<SourceCase> {};

// A specific source matches the current choice only: with media at 11, entry {3, 11, 7, 22}
// disables the third item, and with media at 12 it does nothing. An any-choice source acts only
// when the current choice is neither 0 nor the default, so 12 triggers it while 10 and 0 do not.
TEST_P(ConstraintSourceTest, DisablesTheItemsTheSourceForbids) {
  const SourceCase& c = GetParam();
  _PDECTRLTBL media = SourceRow(kMediaMain, c.sourceCurrent, 10);
  EXPECT_EQ(Apply({c.entry}, Staple(), media), 1);
  EXPECT_EQ(ItemsEnabled(staple_), c.expected);
  // A pop-up is constrained through its menu items. The control itself stays enabled even when
  // every item is disabled, unlike a check box.
  EXPECT_TRUE(IsControlEnabled(staple_.control));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ConstraintSourceTest,
    testing::Values(
        SourceCase{"SpecificChoice", {kMediaMain, 11, kStapleMain, 22}, 11, {true, true, false}},
        SourceCase{"OtherChoice", {kMediaMain, 11, kStapleMain, 22}, 12, {true, true, true}},
        SourceCase{
            "SpecificWholeTarget", {kMediaMain, 11, kStapleMain, 0}, 11, {false, false, false}},
        SourceCase{"AnyChoiceWholeTargetDisablesFirstItemOnly",
                   {kMediaMain, 0, kStapleMain, 0},
                   12,
                   {false, true, true}},
        SourceCase{"AnyChoiceAtDefaultDoesNothing",
                   {kMediaMain, 0, kStapleMain, 0},
                   10,
                   {true, true, true}},
        SourceCase{"AnyChoiceWithoutCurrentDoesNothing",
                   {kMediaMain, 0, kStapleMain, 21},
                   0,
                   {true, true, true}},
        SourceCase{
            "AnyChoiceSpecificTarget", {kMediaMain, 0, kStapleMain, 21}, 11, {true, false, true}},
        SourceCase{
            "UnlistedTargetChoice", {kMediaMain, 11, kStapleMain, 99}, 11, {true, true, true}},
        SourceCase{
            "OtherSourceMain", {kMediaMain + 1, 11, kStapleMain, 22}, 11, {true, true, true}},
        SourceCase{"AnyChoiceOtherTargetMain",
                   {kMediaMain, 0, kStapleMain + 1, 0},
                   0,
                   {true, true, true}}),
    CaseName());

// Disabled items add up: applying the second entry must not re-enable the item disabled by the
// first.
TEST_F(ConstraintTest, TwoEntriesForbiddingTwoItemsBothTakeEffect) {
  _PDECTRLTBL media = SourceRow(kMediaMain, 11, 10);
  Apply({{kMediaMain, 11, kStapleMain, 21}, {kMediaMain, 11, kStapleMain, 22}}, Staple(), media);
  EXPECT_EQ(ItemsEnabled(staple_), (Items{true, false, false}));
}

TEST_F(ConstraintTest, SkipsAbsentRowsAndARowAgainstItself) {
  _PDECTRLTBL absent = SourceRow(0, 11, 10);
  // Staple's current None (20) matches this entry, which would disable Left. The items staying
  // enabled therefore proves that the pair was skipped, not that nothing matched.
  std::vector<UIConstraintEntry> entries = {{kStapleMain, 20, kStapleMain, 21}};
  EXPECT_EQ(Apply(entries, Staple(), absent), 0);
  EXPECT_EQ(Apply(entries, staple_, staple_), 0);
  EXPECT_EQ(ItemsEnabled(staple_), (Items{true, true, true}));
}

struct CheckBoxCase {
  const char* name;
  UInt16 current;       // the check box's current choice
  UInt16 forbidden;     // the choice the entry forbids
  SInt16 valueAfter;    // control value afterwards
  UInt16 currentAfter;  // curOptionIndex afterwards
};

class CheckBoxConstraintTest : public ConstraintTest,
                               public testing::WithParamInterface<CheckBoxCase> {};

// With current and forbidden both 31, the control goes to 0, the row to 30, and the box is then
// disabled. With current 30 and forbidden 31 nothing moves, but the box is still disabled, because
// only one choice is left.
TEST_P(CheckBoxConstraintTest, MovesOffTheForbiddenChoiceThenDisables) {
  const CheckBoxCase& c = GetParam();
  _PDECTRLTBL media = SourceRow(kMediaMain, 12, 10);
  _PDECTRLTBL& box = Collate(c.current);
  Apply({{kMediaMain, 12, kCollateMain, c.forbidden}}, box, media);
  EXPECT_EQ(GetControlValue(box.control), c.valueAfter);
  EXPECT_EQ(box.curOptionIndex, c.currentAfter);
  EXPECT_FALSE(IsControlEnabled(box.control));
}

INSTANTIATE_TEST_SUITE_P(States, CheckBoxConstraintTest,
                         testing::Values(CheckBoxCase{"OnSwitchedOff", 31, 31, 0, 30},
                                         CheckBoxCase{"OffSwitchedOn", 30, 30, 1, 31},
                                         CheckBoxCase{"OtherChoiceStays", 30, 31, 0, 30}),
                         CaseName());

TEST_F(ConstraintTest, FixedConstraintsDisableItemsOrTheWholeCheckBox) {
  _PDECTRLTBL& staple = Staple();
  // fixedConstraint is indexed by the choice's position from zero, not by option index: 1 and 2
  // are Left and Saddle.
  staple.fixedConstraint[1] = 1;
  staple.fixedConstraint[2] = 1;
  _MyApplyFixedConstraints(&staple);
  EXPECT_EQ(ItemsEnabled(staple), (Items{true, false, false}));

  _PDECTRLTBL& box = Collate(31);
  // Position 0 is False while the box stands at True. Forbidding the choice that is not current is
  // enough to disable the whole box.
  box.fixedConstraint[0] = 1;
  _MyApplyFixedConstraints(&box);
  EXPECT_FALSE(IsControlEnabled(box.control));
}

// The lookup compares the whole keyword with case, and answers 0 when nothing matches. That is why
// no real choice may have option index 0.
TEST_F(ConstraintTest, OptionIndexesAreFoundByExactChoiceKeyword) {
  _PDECTRLTBL& staple = Staple();
  EXPECT_EQ(_MyGetOIndexFromTable(&staple, Pascal("Saddle").data()), 22);
  EXPECT_EQ(_MyGetOIndexFromTable(&staple, Pascal("saddle").data()), 0);
  EXPECT_EQ(_MyGetOIndexFromTable(&staple, Pascal("").data()), 0);
  // A row without a choice list must also give 0.
  _PDECTRLTBL bare = SourceRow(kStapleMain, 0, 0);
  EXPECT_EQ(_MyGetOIndexFromTable(&bare, Pascal("None").data()), 0);
}

}  // namespace

namespace {

// Rows of four options shown by the controls of one rows.nib window.
struct RowSet {
  RowControls controls;
  std::vector<_PDECTRLTBL> rows;
  // The current choices come in the order Staple, MediaType, VQCollate, Offset, which is also the
  // order of the rows.
  explicit RowSet(const std::vector<UInt16>& current) {
    rows.push_back(PopupRow(7, "Staple", {{"None", 20}, {"Left", 21}, {"Saddle", 22}}, current[0],
                            20, controls.Control(11), controls.Control(10)));
    rows.push_back(PopupRow(3, "MediaType", {{"Plain", 10}, {"Thick", 11}, {"Clear", 12}},
                            current[1], 10, controls.Control(21), controls.Control(20)));
    rows.push_back(CheckBoxRow(9, "VQCollate", {{"False", 30}, {"True", 31}}, current[2], 31,
                               controls.Control(30)));
    rows.push_back(CheckBoxRow(5, "Offset", {{"False", 50}, {"True", 51}}, current[3], 50,
                               controls.Control(40)));
  }
  // The destructor body runs before the members are destroyed, so the rows are freed while their
  // controls still exist.
  ~RowSet() {
    for (auto& row : rows) FreeRow(row);
  }
};

// Random constraint lists are applied to two identical sets of rows, once by scanning the list and
// once through the index, and the resulting choices, values and enabled states must agree.
TEST(ConstraintIndexTest, ActsExactlyAsScanningTheWholeListForEachPair) {
  // Entry i lists the choices of mains[i]. The fifth main, 8, has no row and no choices here, so
  // entries naming it must have no effect by either route.
  const std::vector<std::vector<UInt16>> choices = {{20, 21, 22}, {10, 11, 12}, {30, 31}, {50, 51}};
  const UInt16 mains[] = {7, 3, 9, 5, 8};
  // The fixed seed gives the same cases on each run, so a failing round can be repeated. The
  // generator's low bits have short periods, so the draw uses the bits above 33.
  std::uint64_t state = 42;
  auto below = [&state](std::size_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33) % n;
  };
  int rowsChanged = 0;  // the cases must exercise the entries, not pass vacuously
  for (int round = 0; round < 40; ++round) {
    std::vector<UIConstraintEntry> entries;
    for (int e = 0; e < 30; ++e) {
      std::size_t a = below(5);
      std::size_t b = below(5);
      auto pick = [&](std::size_t m) -> UInt16 {
        // The first test also keeps choices[4] from being read, as it does not exist. For the
        // other mains about one draw in four gives 0, which produces any-choice and whole-option
        // entries.
        if (m == 4 || below(4) == 0) return 0;
        return choices[m][below(choices[m].size())];
      };
      // Braced initializers are evaluated left to right, so the sequence of draws, and with it the
      // test data, does not depend on the compiler.
      entries.push_back({mains[a], pick(a), mains[b], pick(b)});
    }
    std::vector<UInt16> current;
    for (const auto& c : choices) current.push_back(c[below(c.size())]);
    UIConstraintList* list = MakeConstraints(entries);
    // Applying a constraint changes choices and controls, so each method needs rows of its own
    // with the same start.
    RowSet scanned(current);
    RowSet indexed(current);
    vq::pane::ConstraintIndex index(list);
    ASSERT_TRUE(index.ok());
    // All sixteen pairs are run, including a row against itself. Order matters: a check box moved
    // off a forbidden choice acts as a source with its new choice in later pairs, so both methods
    // must take the pairs in the same sequence.
    for (std::size_t t = 0; t < 4; ++t) {
      for (std::size_t s = 0; s < 4; ++s) {
        Common_SetControlConstraint(nullptr, list, &scanned.rows[t], &scanned.rows[s]);
        index.Apply(&indexed.rows[t], &indexed.rows[s]);
      }
    }
    for (std::size_t t = 0; t < 4; ++t) {
      const _PDECTRLTBL& a = scanned.rows[t];
      const _PDECTRLTBL& b = indexed.rows[t];
      EXPECT_EQ(a.curOptionIndex, b.curOptionIndex) << round << " row " << t;
      // A row counts as changed if its choice moved, its control was disabled or one of its menu
      // items was disabled.
      if (a.curOptionIndex != current[t] || !IsControlEnabled(a.control) ||
          (a.popupMenu != nullptr && ItemsEnabled(a) != std::vector<bool>(3, true))) {
        ++rowsChanged;
      }
      EXPECT_EQ(GetControlValue(a.control), GetControlValue(b.control)) << round << " row " << t;
      EXPECT_EQ(IsControlEnabled(a.control), IsControlEnabled(b.control)) << round << " row " << t;
      if (a.popupMenu != nullptr) {
        EXPECT_EQ(ItemsEnabled(a), ItemsEnabled(b)) << round;
      }
    }
    VQFreeConstraintList(list);
  }
  // Forty rounds of four rows give 160 results, and more than 40 of them must show an effect.
  EXPECT_GT(rowsChanged, 40);
}

}  // namespace
