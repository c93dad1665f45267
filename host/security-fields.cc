// The names of the Security pane's fields and user types on the dialog's command line.
#include "host/security-fields.h"

namespace vq::host {
namespace {

// FindSecurityField and SecurityFieldName both scan this table from the top and stop at the first
// match, so each name and each id must appear in one row only.
constexpr SecurityField kFields[] = {
    {"secureKey", 404, "Job Key", "VQSecurePrintT4410", "printable ASCII", 8, true},
    {"userName", 409, "User Name", "VQAuthenticationT4410", "any character but the double quote",
     64, false},
    {"userKey", 411, "User Password", "VQAuthenticationT4410", "letters and digits", 64, true},
    {"sectionName", 415, "Section Name", "VQSectionManagementT4410", "letters and digits", 8,
     false},
    {"sectionKey", 417, "Section Key", "VQSectionManagementT4410", "letters and digits", 8, true}};

}  // namespace

// The match is exact and case-sensitive. The pointer refers to the static table, so it stays valid
// and the caller must not free it; an unknown name gives null.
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

// The reverse of SecurityFieldID: 415 gives "sectionName", and an id outside the table gives an
// empty string.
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

// Undoes UserTypeItem; an item other than 1 or 2 gives an empty string.
std::string UserTypeName(SInt16 item) {
  return item == 1 ? "public" : item == 2 ? "private" : "";
}

}  // namespace vq::host
