// What the app's own administrative web pages share: the form sent, and the page's frame.
#pragma once

#include <pappl/pappl.h>

#include <string>

#include "owners/cups-options.h"

namespace vqapp {

// The form's fields, freed with it.
class WebForm {
 public:
  explicit WebForm(pappl_client_t* client)
      : fields_(vq::cups::UniqueOptions::Filled(
            [&](cups_option_t** out) { return papplClientGetForm(client, out); })) {}

  const char* Get(const char* name) const { return fields_.Get(name); }
  // Whether the form carries the page's CSRF token (a form from another site does not).
  bool IsValid(pappl_client_t* client) const {
    return papplClientIsValidForm(client, fields_.count(), fields_.options());
  }

 private:
  vq::cups::UniqueOptions fields_;
};

// text, escaped for HTML.
void HtmlText(pappl_client_t* client, const std::string& text);

// The page's header, its title and a banner (when not empty) saying what the last form did.
void StartWebPage(pappl_client_t* client, const char* title, const std::string& banner);
void EndWebPage(pappl_client_t* client);

}  // namespace vqapp
