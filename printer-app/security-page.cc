// The Security page: the web interface's password, set and changed by an administrator.
#include <cctype>
#include <cstring>
#include <string>

#include "printer-app/admin-pages.h"
#include "printer-app/default-access.h"
#include "printer-app/web-page.h"

namespace vqapp {

namespace {

// Whether password is hard enough to guess: PAPPL's own rule (8 characters or more, with an
// upper-case letter, a lower-case letter and a digit).
bool IsStrong(const char* password) {
  bool upper = false, lower = false, digit = false;
  for (const char* p = password; *p; ++p) {
    // The ctype functions need unsigned char values; a negative char from a non-ASCII password
    // would be undefined behaviour.
    const auto c = static_cast<unsigned char>(*p);
    upper = upper || std::isupper(c);
    lower = lower || std::islower(c);
    digit = digit || std::isdigit(c);
  }
  // "Printer1" just passes with eight characters; "printer1" fails for want of an upper-case
  // letter.
  return upper && lower && digit && std::strlen(password) >= 8;
}

// Sets the password the form asks for; what the page says about it.
std::string ChangeFromForm(pappl_client_t* client, const WebForm& form) {
  if (!form.IsValid(client)) return "Invalid form submission.";
  pappl_system_t* system = papplClientGetSystem(client);
  // Stays empty when no password is set, which lets the first one be set without an old one.
  char stored[256] = "";
  papplSystemGetPassword(system, stored, sizeof stored);
  const char* old_password = form.Get("old_password");
  const char* new_password = form.Get("new_password");
  const char* again = form.Get("new_password2");
  // The old password is checked against its hash in full (PAPPL 1.3.1's page compares a hash
  // made with the wrong salt, so it never matches).
  if (stored[0] != '\0' && !IsWebPassword(stored, old_password)) return "Wrong old password.";
  // A field absent from the form is a null pointer here, so that is tested before strcmp reads it.
  if (new_password == nullptr || again == nullptr || std::strcmp(new_password, again) != 0) {
    return "Passwords do not match.";
  }
  if (!IsStrong(new_password)) {
    return "Password must be at least eight characters long and contain at least one upper "
           "and lower case letter and digit.";
  }
  char hash[256];
  // With no salt given, PAPPL makes a new one; the system is handed the hash, not the password
  // itself.
  papplSystemHashPassword(system, nullptr, new_password, hash, sizeof hash);
  papplSystemSetPassword(system, hash);
  return "Password changed.";
}

// papplClientHTMLPrintf escapes the strings it inserts. name is both the field's name and the id
// its label points to, and must match a name that ChangeFromForm looks up.
void PasswordRow(pappl_client_t* client, const char* name, const char* label) {
  papplClientHTMLPrintf(client,
                        "              <tr><th><label for=\"%s\">%s:</label></th><td><input "
                        "type=\"password\" name=\"%s\" id=\"%s\"></td></tr>\n",
                        name, label, name, name);
}

}  // namespace

// Authorizes first, then applies a posted form, then draws the page, so that the page shows the
// outcome. It returns true on each path because a response has been sent by then, by
// papplClientHTMLAuthorize itself when it refuses.
bool SecurityPage(pappl_client_t* client, void*) {
  if (!papplClientHTMLAuthorize(client)) return true;
  pappl_system_t* system = papplClientGetSystem(client);
  const char* service = papplSystemGetAuthService(system);
  std::string banner;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) {
    const WebForm form(client);
    // Where a service authenticates administrators, a posted password is not stored.
    banner = service != nullptr && *service != '\0'
                 ? "Administrators sign in with their own accounts here."
                 : ChangeFromForm(client, form);
  }
  StartWebPage(client, "Security", banner);
  if (service != nullptr && *service != '\0') {
    char group[256] = "";
    papplSystemGetAdminGroup(system, group, sizeof group);
    papplClientHTMLPuts(client,
                        "          <p>Administrators sign in with their accounts on "
                        "this machine (authentication service ");
    HtmlText(client, service);
    if (group[0] != '\0') {
      papplClientHTMLPuts(client, ", group ");
      HtmlText(client, group);
    }
    papplClientHTMLPuts(client, "); there is no web password.</p>\n");
    EndWebPage(client);
    return true;
  }
  // Read after the change: once a first password is saved, this same response already shows the
  // form with the old-password row.
  char stored[256] = "";
  papplSystemGetPassword(system, stored, sizeof stored);
  papplClientHTMLPuts(client, stored[0] != '\0' ? "          <h2 class=\"title\">Change Access "
                                                  "Password</h2>\n"
                                                : "          <h2 class=\"title\">Set Access "
                                                  "Password</h2>\n");
  // Also writes the hidden session token for PAPPL's form validation, and leaves the form open for
  // the closing tag below.
  papplClientHTMLStartForm(client, "/security", false);
  papplClientHTMLPuts(client, "          <table class=\"form\">\n            <tbody>\n");
  // The same test as in ChangeFromForm, which checks the old password only when one is stored.
  if (stored[0] != '\0') PasswordRow(client, "old_password", "Old Password");
  PasswordRow(client, "new_password", "New Password");
  PasswordRow(client, "new_password2", "New Password (again)");
  papplClientHTMLPuts(client,
                      "              <tr><th></th><td><input type=\"submit\" value=\"Change "
                      "Access Password\"></td></tr>\n"
                      "            </tbody>\n"
                      "          </table>\n"
                      "          </form>\n");
  EndWebPage(client);
  return true;
}

}  // namespace vqapp
