// ConstraintIndex: the entries of a constraint list grouped by their pair of mains, so that the
// refresh visits, for each target and source row, only the entries that can act on that pair.
#pragma once

#include <cstdint>
#include <vector>

#include "pane-framework/context.h"

namespace vq::pane {

class ConstraintIndex {
 public:
  // Groups the list's entries; ok() is false when storage for the index could not be had.
  explicit ConstraintIndex(const UIConstraintList* list) noexcept;
  bool ok() const { return ok_; }

  // Does what Common_SetControlConstraint does for the pair: the entries whose first main is
  // the source's and second main the target's act in list order, and no other entry can.
  void Apply(_PDECTRLTBL* target, const _PDECTRLTBL* source) const;

 private:
  struct Slot {
    std::uint32_t mains;  // main1 << 16 | main2
    UInt16 entry;         // position in the list
  };
  const UIConstraintList* list_;
  std::vector<Slot> slots_;  // sorted by mains, list order within equal mains
  bool ok_ = false;
};

}  // namespace vq::pane
