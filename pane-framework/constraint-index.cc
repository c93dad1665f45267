// Grouping a constraint list by pairs of mains for the refresh's constraint pass.
#include "pane-framework/constraint-index-internal.h"

#include <algorithm>
#include <new>

#include "pane-framework/constraints.h"

namespace vq::pane {

namespace {

// With main1 in the high half, sorting by key orders by main1 first, then main2: mains 3 and 5
// give 0x00030005, mains 5 and 3 give 0x00050003.
std::uint32_t Key(UInt16 main1, UInt16 main2) {
  return static_cast<std::uint32_t>(main1) << 16 | main2;
}

}  // namespace

ConstraintIndex::ConstraintIndex(const UIConstraintList* list) noexcept : list_(list) {
  // Without a list there are no slots and ok() stays false, so Apply finds nothing to do.
  if (list == nullptr) return;
  try {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. Reserving all slots here keeps the push_back calls below from allocating outside the
    // try.
    slots_.reserve(static_cast<std::size_t>(std::max<SInt16>(list->count, 0)));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (SInt16 e = 0; e < list->count; ++e) {
    const UIConstraintEntry& entry = list->entries[e];
    slots_.push_back({Key(entry.main1, entry.main2), static_cast<UInt16>(e)});
  }
  // The sort must be stable: an entry can change the target's current choice, which later entries
  // of the same pair then read.
  std::stable_sort(slots_.begin(), slots_.end(),
                   [](const Slot& a, const Slot& b) { return a.mains < b.mains; });
  ok_ = true;
}

void ConstraintIndex::Apply(_PDECTRLTBL* target, const _PDECTRLTBL* source) const {
  if (target->mainIndex == 0 || source->mainIndex == 0 || target == source) return;
  std::uint32_t key =
      Key(static_cast<UInt16>(source->mainIndex), static_cast<UInt16>(target->mainIndex));
  auto first = std::lower_bound(slots_.begin(), slots_.end(), key,
                                [](const Slot& slot, std::uint32_t k) { return slot.mains < k; });
  for (auto slot = first; slot != slots_.end() && slot->mains == key; ++slot) {
    _MyApplyConstraintEntry(list_->entries[slot->entry], target, source);
  }
}

}  // namespace vq::pane
