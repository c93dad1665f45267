// What the app's own administrative web pages share: the form sent, and the page's frame.
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace vqapp {

// The form's fields, freed with it.
class WebForm {
 public:
  explicit WebForm(pappl_client_t* client) : count_(papplClientGetForm(client, &fields_)) {}
  ~WebForm() { cupsFreeOptions(count_, fields_); }
  WebForm(const WebForm&) = delete;
  WebForm& operator=(const WebForm&) = delete;

  const char* Get(const char* name) const { return cupsGetOption(name, count_, fields_); }
  // Whether the form carries the page's CSRF token (a form from another site does not).
  bool IsValid(pappl_client_t* client) const {
    return papplClientIsValidForm(client, count_, fields_);
  }

 private:
  cups_option_t* fields_ = nullptr;
  int count_ = 0;
};

// text, escaped for HTML.
void HtmlText(pappl_client_t* client, const std::string& text);

// The page's header, its title and a banner (when not empty) saying what the last form did.
void StartWebPage(pappl_client_t* client, const char* title, const std::string& banner);
void EndWebPage(pappl_client_t* client);

}  // namespace vqapp
