// The main keywords that the driver's panes look up in the PPD, with the pane and the kind of
// control each one gets, read from the panes' own key tables: the rows the PPD is checked against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pane-framework/key-table.h"

namespace vq::ppdtest {

// kCommon for the Common table, then one value per pane in the panes' order.
enum class Pane { kCommon, kSetup, kFinishing, kImageLayout, kSecurity };

// Control kinds: 0 none (standard setting), 3 pop-up menu, 4 check box.
struct PaneKeyword {
  Pane pane;
  std::string keyword;
  int kind;
};

inline Pane PaneFor(VQPane pane) {
  switch (pane) {
    case kVQPaneSetup:
      return Pane::kSetup;
    case kVQPaneFinishing:
      return Pane::kFinishing;
    case kVQPaneImageLayout:
      return Pane::kImageLayout;
    case kVQPaneSecurity:
      return Pane::kSecurity;
    case kVQPaneCount:
      break;
  }
  return Pane::kCommon;
}

// Every row of the Common table, then of each pane's table in the panes' order.
inline const std::vector<PaneKeyword>& PaneKeywords() {
  static const std::vector<PaneKeyword> rows = [] {
    std::vector<PaneKeyword> all;
    auto add = [&all](Pane pane, const _KEYTABLE_PPD* table) {
      for (SInt32 i = 0; table[i].index != -1; ++i) {
        all.push_back(
            {pane,
             std::string(reinterpret_cast<const char*>(table[i].keyword + 1), table[i].keyword[0]),
             table[i].ctrlKind});
      }
    };
    add(Pane::kCommon, _CommonPPDKeyTable);
    for (int pane = 0; pane < kVQPaneCount; ++pane) {
      add(PaneFor(static_cast<VQPane>(pane)), VQPaneKeyTable(static_cast<VQPane>(pane)));
    }
    return all;
  }();
  return rows;
}

// The row that lists `keyword`, if any.
inline const PaneKeyword* FindPaneKeyword(std::string_view keyword) {
  for (const PaneKeyword& row : PaneKeywords()) {
    if (row.keyword == keyword) return &row;
  }
  return nullptr;
}

}  // namespace vq::ppdtest
