// The page of installed units in the web interface.
#include "printer-app/units-page.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "owners/cups-options.h"
#include "printer-app/app-context.h"

namespace vqapp {

namespace {

// The form's fields, freed with it.
using Form = vq::cups::UniqueOptions;

// For a GET, papplClientGetForm takes the fields from the URL's query, for a POST from the
// request's body, so a link's ?printer= and the form's hidden printer field are both found under
// the same name.
Form FormOf(pappl_client_t* client) {
  return Form::Filled([&](cups_option_t** fields) { return papplClientGetForm(client, fields); });
}

// Printer names and the PPD's keywords and texts go out through this, so that a quote or an angle
// bracket in them cannot break the markup or end an attribute early.
void Escaped(pappl_client_t* client, const std::string& text) {
  papplClientHTMLEscape(client, text.c_str(), text.size());
}

// text made safe for a URL's query.
std::string QueryValue(const std::string& text) {
  std::string out;
  // Taken as unsigned bytes, so that each byte of a UTF-8 character gives two hex digits: "Lab 2"
  // becomes "Lab%202" and an e with an acute accent "%C3%A9".
  for (const unsigned char c : text) {
    if (std::isalnum(c) || std::strchr("-._~", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The names of the system's printers.
std::vector<std::string> PrinterNames(pappl_system_t* system) {
  std::vector<std::string> names;
  // PAPPL's iterator takes a plain function pointer, so the lambda captures nothing and gets the
  // vector through data. Each name is copied into a string, which stays valid after the iteration.
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        static_cast<std::vector<std::string>*>(data)->emplace_back(papplPrinterGetName(printer));
      },
      &names);
  return names;
}

void StartPage(pappl_client_t* client, const std::string& banner) {
  // The status goes out here, so an answer with another status, such as UnitsPage's 404, must be
  // chosen before this call.
  papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0);
  papplClientHTMLHeader(client, "Installed Units", 0);
  papplClientHTMLPuts(client,
                      "    <div class=\"content\">\n"
                      "      <div class=\"row\">\n"
                      "        <div class=\"col-12\">\n"
                      "          <h1 class=\"title\">Installed Units</h1>\n");
  if (!banner.empty()) {
    papplClientHTMLPuts(client, "          <div class=\"banner\">");
    Escaped(client, banner);
    papplClientHTMLPuts(client, "</div>\n");
  }
}

// Closes the three div elements that StartPage left open, so the two calls belong together around
// a page's content.
void EndPage(pappl_client_t* client) {
  papplClientHTMLPuts(client,
                      "        </div>\n"
                      "      </div>\n"
                      "    </div>\n");
  papplClientHTMLFooter(client);
}

void PrinterList(pappl_client_t* client, const std::vector<std::string>& names) {
  if (names.empty()) {
    papplClientHTMLPuts(client, "          <p>No printers have been added.</p>\n");
    return;
  }
  papplClientHTMLPuts(client,
                      "          <p>The units installed on each printer:</p>\n"
                      "          <ul>\n");
  for (const std::string& name : names) {
    papplClientHTMLPuts(client, "            <li><a href=\"");
    // The name is encoded twice, in this order: for the query first, then the whole address for
    // the HTML attribute it stands in.
    Escaped(client, std::string(kUnitsPagePath) + "?printer=" + QueryValue(name));
    papplClientHTMLPuts(client, "\">");
    Escaped(client, name);
    papplClientHTMLPuts(client, "</a></li>\n");
  }
  papplClientHTMLPuts(client, "          </ul>\n");
}

// One choice per unit, with the PPD's texts, the current choice selected.
void UnitsForm(pappl_client_t* client, const AppContext& context, const std::string& name) {
  // Asked for after ApplyForm has run, so that the page drawn in answer to a POST starts from the
  // units as they then stand.
  const InstalledUnits units = context.UnitsOf(name);
  papplClientHTMLPuts(client, "          <h2 class=\"title\">");
  Escaped(client, name);
  papplClientHTMLPuts(client,
                      "</h2>\n"
                      "          <p>The printer offers the choices that its units allow: without a "
                      "hard disk there is no held print, without a booklet finisher no booklet "
                      "tray. Changes apply within a second.</p>\n");
  // PAPPL adds a hidden session token to the form here; papplClientIsValidForm in ApplyForm
  // refuses a POST without it.
  papplClientHTMLStartForm(client, kUnitsPagePath, false);
  papplClientHTMLPuts(client, "          <input type=\"hidden\" name=\"printer\" value=\"");
  // Brings the printer's name back with the POST, as the form's address carries no query.
  Escaped(client, name);
  papplClientHTMLPuts(client, "\">\n          <table class=\"form\">\n            <tbody>\n");
  for (const PpdOption& option : context.model.options()) {
    if (option.group != kInstallableGroup) continue;
    // A unit with no entry, or with a choice the PPD does not list, gets no selected option; the
    // browser then shows the first choice, and saving submits it.
    const auto current = units.find(option.keyword);
    papplClientHTMLPuts(client, "              <tr><th><label for=\"");
    Escaped(client, option.keyword);
    papplClientHTMLPuts(client, "\">");
    Escaped(client, option.text.empty() ? option.keyword : option.text);
    // The field is named by the PPD keyword and its value is the PPD choice, so ApplyForm can pass
    // the pair on without translating it.
    papplClientHTMLPuts(client, ":</label></th><td><select name=\"");
    Escaped(client, option.keyword);
    papplClientHTMLPuts(client, "\" id=\"");
    Escaped(client, option.keyword);
    papplClientHTMLPuts(client, "\">");
    for (const PpdChoice& choice : option.choices) {
      papplClientHTMLPuts(client, "<option value=\"");
      Escaped(client, choice.choice);
      papplClientHTMLPuts(client, "\"");
      if (current != units.end() && current->second == choice.choice) {
        papplClientHTMLPuts(client, " selected");
      }
      papplClientHTMLPuts(client, ">");
      Escaped(client, choice.text.empty() ? choice.choice : choice.text);
      papplClientHTMLPuts(client, "</option>");
    }
    papplClientHTMLPuts(client, "</select></td></tr>\n");
  }
  papplClientHTMLPuts(client,
                      "              <tr><th></th><td><input type=\"submit\" value=\"Save "
                      "Changes\"></td></tr>\n"
                      "            </tbody>\n"
                      "          </table>\n"
                      "          </form>\n");
}

// Sets the units a valid form from an administrator asks for; what the page says about it.
std::string ApplyForm(pappl_client_t* client, const AppContext& context, const Form& form,
                      const std::string& name) {
  if (!papplClientIsValidForm(client, form.count(), form.options())) {
    return "Invalid form submission.";
  }
  std::vector<std::pair<std::string, std::string>> changes;
  // The hidden printer and session fields go along with the units, so ChangeUnits is also handed
  // names that are not PPD keywords.
  for (int i = 0; i < form.count(); ++i) {
    changes.emplace_back(form[i].name, form[i].value);
  }
  std::string error;
  // An empty result means failure, with the reason in error; the closing full stop is added here.
  if (!context.ChangeUnits(name, changes, error)) return "Not saved: " + error + ".";
  return "Changes saved.";
}

// The order matters: authorize, read the form, find the printer, apply the changes, and only then
// start the page, whose banner needs the result.
bool UnitsPage(pappl_client_t* client, void* data) {
  const auto& context = *static_cast<const AppContext*>(data);
  // Administrators only: PAPPL's web authentication answers everyone else.
  if (!papplClientHTMLAuthorize(client)) return true;
  pappl_system_t* system = papplClientGetSystem(client);
  const bool post = papplClientGetMethod(client) == HTTP_STATE_POST;
  const Form form = FormOf(client);
  const char* requested = form.Get("printer");
  const std::vector<std::string> names = PrinterNames(system);
  std::optional<std::string> name;
  for (const std::string& n : names) {
    // The requested name counts only when it equals that of an existing printer, so the calls
    // below never get a name made up in the request.
    if (requested != nullptr && n == requested) name = n;
  }
  if (requested != nullptr && !name) {
    return papplClientRespond(client, HTTP_STATUS_NOT_FOUND, nullptr, nullptr, 0, 0);
  }
  std::string banner;
  if (post && name) banner = ApplyForm(client, context, form, *name);
  // An unknown printer was answered above, so this is a POST with no printer field at all; it gets
  // the printer list with the banner.
  if (post && !name) banner = "Invalid form submission.";
  StartPage(client, banner);
  if (name) {
    UnitsForm(client, context, *name);
  } else {
    PrinterList(client, names);
  }
  EndPage(client);
  return true;
}

}  // namespace

void AddUnitsPage(pappl_system_t* system, void* context) {
  // PAPPL keeps the context pointer and passes it to UnitsPage on each request, so it must point
  // to an AppContext that lives as long as the system serves pages.
  papplSystemAddResourceCallback(system, kUnitsPagePath, "text/html", UnitsPage, context);
  papplSystemAddLink(system, "Installed Units", kUnitsPagePath, PAPPL_LOPTIONS_PRINTER);
}

}  // namespace vqapp
