// The five key tables and the supported-model list: counts, numbering, terminators, control
// kinds, keywords unique across the tables, one table per pane, and the id and line rules of
// each table. (The PPD tests check every keyword and kind against the shipped PPD.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pane-framework/key-table.h"
#include "pane-framework/pane-constants.h"
#include "tests/pane-framework/test-support.h"
#include "tests/ppd/key-tables.h"

namespace {

using vq::pane_test::CaseName;
using vq::ppdtest::Pane;

struct TableCase {
  const char* name;
  const _KEYTABLE_PPD* table;
  Pane pane;
  // The terminator is not counted, so table[rows] is the terminator itself.
  SInt32 rows;
  std::set<SInt32> sameLineRows;  // rows whose lineEnd is 0
};

// Byte 0 is the length, so the text is taken by count and needs no closing zero.
std::string Keyword(const _KEYTABLE_PPD& row) {
  return std::string(reinterpret_cast<const char*>(row.keyword + 1), row.keyword[0]);
}

class KeyTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(KeyTableTest, RowsAreNumberedInOrderWithAControlKindAndEndWithAZeroTerminator) {
  const TableCase& c = GetParam();
  // The counted size must equal the declared constant, since the loop and the terminator check
  // below both index by that constant.
  EXPECT_EQ(Common_GetPPDKeyTableSize(c.table), c.rows);
  for (SInt32 i = 0; i < c.rows; ++i) {
    const _KEYTABLE_PPD& row = c.table[i];
    EXPECT_EQ(row.index, i);
    EXPECT_GT(row.keyword[0], 0) << "row " << i;
    // Common options have no control in any pane, so a kind other than none would be wrong here.
    if (c.pane == Pane::kCommon) {
      EXPECT_EQ(row.ctrlKind, kVQCtrlKindNone) << Keyword(row);
    } else {
      EXPECT_TRUE(row.ctrlKind == kVQCtrlKindPopup || row.ctrlKind == kVQCtrlKindCheckBox)
          << Keyword(row);
    }
    // The bytes after the keyword must be zero up to the end of the field. The assertion stops at
    // the first stray byte instead of reporting each one.
    for (int b = row.keyword[0] + 1; b < 256; ++b) ASSERT_EQ(row.keyword[b], 0) << Keyword(row);
    // This checks both directions: a listed row must have lineEnd 0, and an unlisted row must not.
    EXPECT_EQ(row.lineEnd == 0, c.sameLineRows.count(i) == 1) << Keyword(row);
  }
  const _KEYTABLE_PPD& end = c.table[c.rows];
  // The end mark is -1 because 0 is the index of the first real row.
  EXPECT_EQ(end.index, -1);
  EXPECT_EQ(end.keyword[0], 0);
  // The fields are combined with OR, so the result is 0 only if all three are 0.
  EXPECT_EQ(end.ctrlKind | end.ctrlID | end.labelID, 0);
  EXPECT_EQ(end.lineEnd, 0U);
}

TEST_P(KeyTableTest, ControlIdsAreUniqueAndLabelsFollowTheKind) {
  const TableCase& c = GetParam();
  // Controls and separate labels share one set, because they share one id space in the window: a
  // label may not reuse the number of a control either.
  std::set<SInt32> ids;
  for (SInt32 i = 0; i < c.rows; ++i) {
    const _KEYTABLE_PPD& row = c.table[i];
    if (c.pane == Pane::kCommon) {
      EXPECT_EQ(row.ctrlID | row.labelID, 0);
      continue;
    }
    EXPECT_TRUE(ids.insert(row.ctrlID).second) << row.ctrlID;
    // A pop-up outside the security table has a separate label numbered one below it, such as 100
    // for control 101. Other rows repeat the control's own id as the label; that id is already in
    // the set, so inserting it again would report a false duplicate.
    if (row.ctrlKind == kVQCtrlKindPopup && c.pane != Pane::kSecurity) {
      EXPECT_EQ(row.labelID, row.ctrlID - 1) << Keyword(row);
      EXPECT_TRUE(ids.insert(row.labelID).second) << row.labelID;
    } else {
      EXPECT_EQ(row.labelID, row.ctrlID) << Keyword(row);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, KeyTableTest,
    testing::Values(
        TableCase{"Common", _CommonPPDKeyTable, Pane::kCommon, kVQCommonTableRows, {0, 1, 2, 3, 4}},
        TableCase{"Setup", _SetupPPDKeyTable, Pane::kSetup, kVQSetupTableRows, {16}},
        TableCase{"Finishing",
                  _FinishPPDKeyTable,
                  Pane::kFinishing,
                  kVQFinishTableRows,
                  {0, 4, 7, 21, 22, 24, 25, 27, 28, 30, 31, 33, 34}},
        TableCase{"ImageLayout",
                  _ImagePPDKeyTable,
                  Pane::kImageLayout,
                  kVQImageTableRows,
                  {5, 7, 12, 18, 22}},
        TableCase{"Security",
                  _SecurityPPDKeyTable,
                  Pane::kSecurity,
                  kVQSecurityTableRows,
                  {0, 1, 2, 3, 4}}),
    CaseName());

// The rules above are relative, so a table whose ids were all shifted by the same amount would
// still pass them. These fixed numbers catch that.
TEST(KeyTableIds, SpotRowsCarryTheirControlNumbers) {
  struct Spot {
    const _KEYTABLE_PPD* table;
    SInt32 row;
    SInt32 ctrlID;
    SInt32 labelID;
  };
  // Finishing leaves row order after row 25; the pop-ups' labels sit one number lower.
  const Spot spots[] = {{_SetupPPDKeyTable, 0, 101, 100},    {_SetupPPDKeyTable, 17, 129, 129},
                        {_FinishPPDKeyTable, 25, 339, 339},  {_FinishPPDKeyTable, 26, 349, 349},
                        {_FinishPPDKeyTable, 28, 351, 351},  {_FinishPPDKeyTable, 29, 340, 340},
                        {_FinishPPDKeyTable, 35, 346, 346},  {_FinishPPDKeyTable, 36, 348, 347},
                        {_ImagePPDKeyTable, 0, 201, 200},    {_ImagePPDKeyTable, 25, 239, 238},
                        {_SecurityPPDKeyTable, 1, 418, 418}, {_SecurityPPDKeyTable, 4, 412, 412}};
  for (const Spot& spot : spots) {
    EXPECT_EQ(spot.table[spot.row].ctrlID, spot.ctrlID) << Keyword(spot.table[spot.row]);
    EXPECT_EQ(spot.table[spot.row].labelID, spot.labelID) << Keyword(spot.table[spot.row]);
  }
}

// A keyword in two rows would give one PPD option two controls, or a control in one pane and a
// tracked copy in another.
TEST(KeyTableKeywords, EveryKeywordStandsInOneRowOfOneTable) {
  // The size check after the loop matters as much as the insertions: without it, a row missing
  // from the helper's list would go unnoticed.
  std::set<std::string> seen;
  for (const vq::ppdtest::PaneKeyword& row : vq::ppdtest::PaneKeywords()) {
    EXPECT_TRUE(seen.insert(row.keyword).second) << row.keyword;
  }
  EXPECT_EQ(seen.size(),
            static_cast<std::size_t>(kVQCommonTableRows + kVQSetupTableRows + kVQFinishTableRows +
                                     kVQImageTableRows + kVQSecurityTableRows));
}

TEST(KeyTablePanes, EachPaneShowsATableOfItsOwnAndTracksTheOthersInThePanesOrder) {
  // The set starts with the Common table, so a pane that returned it as its own would fail just
  // like two panes sharing one table.
  std::set<const _KEYTABLE_PPD*> tables = {_CommonPPDKeyTable};
  for (int pane = 0; pane < kVQPaneCount; ++pane) {
    const _KEYTABLE_PPD* table = VQPaneKeyTable(static_cast<VQPane>(pane));
    ASSERT_NE(table, nullptr) << kVQPaneBundles[pane].bundleName;
    EXPECT_TRUE(tables.insert(table).second) << kVQPaneBundles[pane].bundleName;
  }
  for (int own = 0; own < kVQPaneCount; ++own) {
    std::vector<const _KEYTABLE_PPD*> expected;
    for (int pane = 0; pane < kVQPaneCount; ++pane) {
      if (pane != own) expected.push_back(VQPaneKeyTable(static_cast<VQPane>(pane)));
    }
    const VQOtherKeyTables others = VQOtherPaneKeyTables(static_cast<VQPane>(own));
    // Table addresses are compared in order, so a missing, repeated or swapped table fails.
    EXPECT_EQ(std::vector<const _KEYTABLE_PPD*>(others.begin(), others.end()), expected)
        << kVQPaneBundles[own].bundleName;
  }
}

// Model names are plain C strings, unlike the Pascal keywords of the key tables. The list ends at
// value -1, since 0 belongs to a real entry.
TEST(KeyTableModels, OneSupportedModelThenTheTerminator) {
  EXPECT_STREQ(_MyPPDModels[0].modelName, "ORVANE corvel PRESS T4410");
  EXPECT_EQ(_MyPPDModels[0].value, 0);
  EXPECT_STREQ(_MyPPDModels[1].modelName, "__dummy");
  EXPECT_EQ(_MyPPDModels[1].value, -1);
}

TEST(KeyTablePointers, CommonIsTheCommonTableAndAnEmptyTableCountsZero) {
  EXPECT_EQ(kCommonPPDKeyTable, _CommonPPDKeyTable);
  // Row 18 is the terminator right after Setup's last row, 17, so a table starting there has no
  // rows. A null table also counts as zero.
  EXPECT_EQ(Common_GetPPDKeyTableSize(&_SetupPPDKeyTable[18]), 0);
  EXPECT_EQ(Common_GetPPDKeyTableSize(nullptr), 0);
}

}  // namespace
