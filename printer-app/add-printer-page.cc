// The Add Printer page: a printer named and given a device URI by an administrator.
#include <pappl/pappl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "printer-app/admin-pages.h"
#include "printer-app/app-system.h"
#include "printer-app/file-device.h"
#include "printer-app/web-page.h"

namespace vqapp {

namespace {

// Makes the printer the form asks for; what went wrong, or "" when it was added.
std::string AddFromForm(pappl_client_t* client, const WebForm& form) {
  // Checks run from the cheapest to the one that acts: the form itself, the two fields, the
  // device, then the creation. The first that fails gives its text, so nothing is created unless
  // all of them pass.
  if (!form.IsValid(client)) return "Invalid form submission.";
  const char* name = form.Get("printer_name");
  const char* uri = form.Get("device_uri");
  // The form marks both fields as required, but only a browser enforces that; a request made
  // otherwise can leave them out or empty.
  if (name == nullptr || *name == '\0') return "A printer name is needed.";
  if (uri == nullptr || *uri == '\0') return "A device URI is needed.";
  // The refusal comes back without its full stop, which is added here, as MakePrinter adds it in
  // its log line.
  if (const std::string refusal = FileDeviceRefusal(uri); !refusal.empty()) return refusal + ".";
  if (!papplDeviceIsSupported(uri)) return std::string("Unsupported device URI ") + uri + ".";
  // ID 0 lets PAPPL choose the printer's ID. The driver name must be kDriverName, since FillDriver
  // returns false for any other.
  if (papplPrinterCreate(papplClientGetSystem(client), 0, name, kDriverName, nullptr, uri) ==
      nullptr) {
    return std::string("Unable to add printer ") + name + ": " +
           (errno == EEXIST ? "the name is taken." : std::strerror(errno));
  }
  return {};
}

}  // namespace

bool AddPrinterPage(pappl_client_t* client, void*) {
  // When this is false PAPPL has already answered the client, so the page writes nothing more and
  // reports the request as handled.
  if (!papplClientHTMLAuthorize(client)) return true;
  std::string banner;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) {
    const WebForm form(client);
    banner = AddFromForm(client, form);
    // An empty banner means the printer was added. Redirecting keeps a reload of the resulting
    // page from posting the form again; a failure goes on to show the form with the reason above
    // it.
    if (banner.empty()) return papplClientRespondRedirect(client, HTTP_STATUS_FOUND, "/");
  }
  StartWebPage(client, "Add Printer", banner);
  papplClientHTMLPuts(
      client,
      "          <p>The device is <code>socket://HOST:9100</code> for the printer on the network, "
      "or <code>file:///FOLDER?ext=prn</code> for a folder that receives one file per job: a "
      "folder of the server's user that no other user can write into.</p>\n");
  papplClientHTMLStartForm(client, "/addprinter", false);
  papplClientHTMLPuts(
      client,
      "          <table class=\"form\">\n"
      "            <tbody>\n"
      "              <tr><th><label for=\"printer_name\">Name:</label></th><td><input "
      "type=\"text\" name=\"printer_name\" id=\"printer_name\" required></td></tr>\n"
      "              <tr><th><label for=\"device_uri\">Device URI:</label></th><td><input "
      "type=\"text\" name=\"device_uri\" id=\"device_uri\" required></td></tr>\n"
      "              <tr><th></th><td><input type=\"submit\" value=\"Add Printer\"></td></tr>\n"
      "            </tbody>\n"
      "          </table>\n"
      "          </form>\n");
  EndWebPage(client);
  return true;
}

}  // namespace vqapp
