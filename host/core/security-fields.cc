// The names of the Security pane's fields and user types on the dialog's command line.
#include "host/core/security-fields.h"

namespace vq::host {
namespace {

// Translates between command-line names and control numbers by searching one constant table in
// both directions. The user types have no table: 1 and 2 are written out in UserTypeItem and again
// in UserTypeName, so the two must change together.
constexpr const auto& kFields = vq::security::kSecurityFields;

}  // namespace

// The result points into the table and is not the caller's to free.
const SecurityField* FindSecurityField(const std::string& name) {
  for (const SecurityField& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

std::optional<SInt32> SecurityFieldID(const std::string& name) {
  if (const SecurityField* field = FindSecurityField(name)) return field->id;
  return std::nullopt;
}

std::string SecurityFieldName(SInt32 id) {
  for (const SecurityField& field : kFields) {
    if (id == field.id) return field.name;
  }
  return std::string();
}

std::optional<SInt16> UserTypeItem(const std::string& type) {
  if (type == "public") return 1;
  if (type == "private") return 2;
  return std::nullopt;
}

std::string UserTypeName(SInt16 item) {
  return item == 1 ? "public" : item == 2 ? "private" : "";
}

}  // namespace vq::host
