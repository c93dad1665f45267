// Names and properties of the control kinds.
#include "platform/toolkit/control-kind.h"

#include <array>
#include <utility>

namespace {

// One table links kinds and names, and both lookups scan it, so the two directions agree. The two
// predicates list their kinds explicitly, so a new kind neither embeds nor chooses until it is
// added there.
constexpr std::array<std::pair<VQControlKind, std::string_view>, 9> kKindNames{{
    {VQControlKind::kRoot, "root"},
    {VQControlKind::kUserPane, "user-pane"},
    {VQControlKind::kGroup, "group"},
    {VQControlKind::kStaticText, "static-text"},
    {VQControlKind::kPopupButton, "popup-button"},
    {VQControlKind::kCheckBox, "check-box"},
    {VQControlKind::kRadioGroup, "radio-group"},
    {VQControlKind::kEditText, "edit-text"},
    {VQControlKind::kPushButton, "push-button"},
}};

}  // namespace

std::string_view VQControlKindName(VQControlKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  return "unknown";
}

std::optional<VQControlKind> VQControlKindFromName(std::string_view name) {
  for (const auto& [kind, n] : kKindNames) {
    // Skipping the root entry makes "root" end in nullopt like an unknown name, while
    // VQControlKindName still returns it.
    if (n == name && kind != VQControlKind::kRoot) return kind;
  }
  return std::nullopt;
}

bool VQControlKindEmbeds(VQControlKind kind) {
  return kind == VQControlKind::kRoot || kind == VQControlKind::kUserPane ||
         kind == VQControlKind::kGroup;
}

bool VQControlKindChooses(VQControlKind kind) {
  return kind == VQControlKind::kPopupButton || kind == VQControlKind::kRadioGroup;
}
