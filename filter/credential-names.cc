// Finding credential options that a job names in another letter case.
#include "filter/credential-names.h"

#include <strings.h>

#include <cstring>

#include "filter/pjl-header.h"
#include "filter/standard-attributes.h"

namespace vqfilter {
namespace {

constexpr const char* kCredentialNames[] = {kOptSecureKey,    kOptSectionName,
                                            kOptSectionKey,   kOptUserType,
                                            kOptUserName,     kOptUserKey,
                                            kOptJobPassword,  kOptJobPasswordEncryption,
                                            kOptJobAccountId, kOptJobAccountingUserId};

}  // namespace

MiscasedName CredentialNameInAnotherCase(int num_options, const cups_option_t* options) {
  for (int i = 0; i < num_options; ++i) {
    for (const char* name : kCredentialNames) {
      if (strcasecmp(options[i].name, name) == 0 && std::strcmp(options[i].name, name) != 0) {
        return {options[i].name, name};
      }
    }
  }
  return {};
}

}  // namespace vqfilter
