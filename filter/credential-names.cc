// Finding credential options that a job names in another letter case.
#include "filter/credential-names.h"

#include <strings.h>

#include <cstring>

#include "security-pane/security-fields.h"

namespace vqfilter {

MiscasedName CredentialNameInAnotherCase(int num_options, const cups_option_t* options) {
  for (int i = 0; i < num_options; ++i) {
    for (const vq::security::CredentialOption& credential : vq::security::kCredentialOptions) {
      const char* name = credential.name;
      if (strcasecmp(options[i].name, name) == 0 && std::strcmp(options[i].name, name) != 0) {
        return {options[i].name, name};
      }
    }
  }
  return {};
}

}  // namespace vqfilter
