// The Held jobs page.
#include "printer-app/held-jobs-page.h"

#include <grp.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "owners/cups-options.h"
#include "printer-app/admin-auth.h"
#include "printer-app/app-context.h"
#include "printer-app/pin-wait.h"

namespace vqapp {

namespace {

// The form's fields, the PIN wiped when they go.
class Form {
 public:
  // Filled hands papplClientGetForm the place for its option array and keeps the returned count
  // with it.
  explicit Form(pappl_client_t* client)
      : fields_(vq::cups::UniqueOptions::Filled(
            [&](cups_option_t** out) { return papplClientGetForm(client, out); })) {}
  ~Form() {
    // Goes through every field instead of looking one up, so a repeated "pin" or one spelled "PIN"
    // is wiped too.
    for (int i = 0; i < fields_.count(); ++i) {
      cups_option_t& field = fields_.options()[i];
      if (!strcasecmp(field.name, "pin")) explicit_bzero(field.value, std::strlen(field.value));
    }
  }
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const char* Get(const char* name) const { return fields_.Get(name); }
  int count() const { return fields_.count(); }
  cups_option_t* fields() const { return fields_.options(); }

 private:
  vq::cups::UniqueOptions fields_;  // freed after the destructor's body has wiped the PIN
};

// Job, user and printer names reach the page through here, so that a job called "<b>" shows as
// text and is not read as markup.
void Escaped(pappl_client_t* client, const std::string& text) {
  papplClientHTMLEscape(client, text.c_str(), text.size());
}

// The signed-in user: PAM must accept the Basic credentials; being in the admin group makes an
// administrator. Nothing when the client has been answered (asked for credentials).
std::optional<Releaser> SignedIn(pappl_client_t* client) {
  pappl_system_t* system = papplClientGetSystem(client);
  const char* service = papplSystemGetAuthService(system);
  char group_name[256] = "";
  papplSystemGetAdminGroup(system, group_name, sizeof group_name);
  // A group name that the system does not know gives a null entry and is treated like no group at
  // all: nobody becomes an administrator.
  const group* entry = group_name[0] != '\0' ? getgrnam(group_name) : nullptr;
  Releaser releaser;
  // With a group PAM's answer says both: CONTINUE for an administrator, FORBIDDEN for another
  // user PAM accepted. Without one nobody is an administrator here (not every user PAM accepts,
  // as for the administrative pages): whoever gives another user's job a PIN of their own can
  // take its pages at the printer.
  const http_status_t status = entry
                                   ? AuthenticateWithPam(client, service, group_name, entry->gr_gid)
                                   : AuthenticateWithPam(client, service, nullptr, 0);
  // CONTINUE has two meanings here: an administrator when a group was passed, merely an accepted
  // user when none was. The entry tells them apart.
  if (status == HTTP_STATUS_CONTINUE) {
    releaser.admin = entry != nullptr;
  } else if (status != HTTP_STATUS_FORBIDDEN) {
    papplClientRespond(client, HTTP_STATUS_UNAUTHORIZED, nullptr, nullptr, 0, 0);
    return std::nullopt;
  }
  const std::optional<BasicCredentials> credentials = BasicCredentialsOf(client);
  if (!credentials) {
    papplClientRespond(client, HTTP_STATUS_UNAUTHORIZED, nullptr, nullptr, 0, 0);
    return std::nullopt;
  }
  // The name comes from the same credentials PAM has just checked, and is what WaitingJobIds and
  // ReleaseWithPin are given as the user.
  releaser.user = credentials->user;
  return releaser;
}

// A job with the printer it was found on, since job ids are looked up per printer. Both pointers
// are borrowed from PAPPL and are used only while one request is answered.
struct WaitingJob {
  pappl_printer_t* printer;
  pappl_job_t* job;
};

// Collects the printers first and looks up their jobs once the iteration is over, so that none of
// this work runs inside PAPPL's callback.
std::vector<WaitingJob> JobsOf(AppContext& context, pappl_system_t* system,
                               const Releaser& releaser) {
  std::vector<pappl_printer_t*> printers;
  papplSystemIteratePrinters(
      system,
      [](pappl_printer_t* printer, void* data) {
        static_cast<std::vector<pappl_printer_t*>*>(data)->push_back(printer);
      },
      &printers);
  std::vector<WaitingJob> jobs;
  for (pappl_printer_t* printer : printers) {
    for (const int id : WaitingJobIds(context, printer, releaser.user, releaser.admin)) {
      // A job that has gone since its id was listed is left out, so JobForm always gets a job
      // pointer that is not null.
      if (pappl_job_t* job = papplPrinterFindJob(printer, id)) jobs.push_back({printer, job});
    }
  }
  return jobs;
}

// Gives the PIN a valid form asks for; what the page says about it, or nothing when the client
// has been answered (403 for someone else's job).
std::optional<std::string> ApplyForm(pappl_client_t* client, AppContext& context,
                                     const Releaser& releaser, const Form& form) {
  // The token is checked before any field is used. A failure returns text, so the user still gets
  // the page, with the message as its banner.
  if (!papplClientIsValidForm(client, form.count(), form.fields())) {
    return "Invalid form submission.";
  }
  const char* printer_name = form.Get("printer");
  const char* job_text = form.Get("job");
  const char* pin = form.Get("pin");
  pappl_printer_t* printer = nullptr;
  if (printer_name != nullptr) {
    // The form carries the printer's bare name: "office" is looked up as "/ipp/print/office".
    const std::string resource = "/ipp/print/" + std::string(printer_name);
    printer = papplSystemFindPrinter(papplClientGetSystem(client), resource.c_str(), 0, nullptr);
  }
  pappl_job_t* job =
      printer && job_text ? papplPrinterFindJob(printer, std::atoi(job_text)) : nullptr;
  if (job == nullptr || pin == nullptr) return "No such job waits for a PIN.";
  std::string reason;
  // The printer and job fields come from the browser and can name any job, not just one listed for
  // this user. ReleaseWithPin therefore gets the releaser and decides whether they may release it.
  switch (ReleaseWithPin(context, job, releaser, pin, reason)) {
    case ReleaseStatus::kReleased:
      return "Job " + std::to_string(papplJobGetID(job)) +
             " released: it prints held behind "
             "its PIN.";
    case ReleaseStatus::kForbidden:
      // The 403 is the whole answer, and the empty result keeps HeldJobsPage from writing a page
      // after it.
      papplClientRespond(client, HTTP_STATUS_FORBIDDEN, nullptr, nullptr, 0, 0);
      return std::nullopt;
    case ReleaseStatus::kNotWaiting:
    case ReleaseStatus::kRefused:
      return "Not released: " + reason + ".";
  }
  // The cases above all return; an empty text here would simply show no banner.
  return std::string();
}

// Writes one table row with a form of its own, so each button submits one job's PIN. The hidden
// fields carry the names ApplyForm reads: "printer" and "job".
void JobForm(pappl_client_t* client, const WaitingJob& waiting) {
  const std::string id = std::to_string(papplJobGetID(waiting.job));
  papplClientHTMLPuts(client, "              <tr><td>");
  Escaped(client, papplPrinterGetName(waiting.printer));
  papplClientHTMLPuts(client, "</td><td>");
  Escaped(client, id);
  papplClientHTMLPuts(client, "</td><td>");
  // PAPPL may have no name to give, and building a std::string from a null pointer is undefined,
  // hence the empty text instead.
  Escaped(client, papplJobGetName(waiting.job) ? papplJobGetName(waiting.job) : "");
  papplClientHTMLPuts(client, "</td><td>");
  Escaped(client, papplJobGetUsername(waiting.job) ? papplJobGetUsername(waiting.job) : "");
  papplClientHTMLPuts(client, "</td><td>");
  // PAPPL opens the form and adds the hidden token that papplClientIsValidForm checks on the POST.
  // The closing tag is written by hand at the end of the row.
  papplClientHTMLStartForm(client, kHeldJobsPagePath, false);
  papplClientHTMLPuts(client, "<input type=\"hidden\" name=\"printer\" value=\"");
  Escaped(client, papplPrinterGetName(waiting.printer));
  papplClientHTMLPuts(client, "\"><input type=\"hidden\" name=\"job\" value=\"");
  Escaped(client, id);
  papplClientHTMLPuts(client,
                      "\"><input type=\"password\" name=\"pin\" maxlength=\"8\" "
                      "autocomplete=\"off\" aria-label=\"PIN\"> <input type=\"submit\" "
                      "value=\"Release\"></form></td></tr>\n");
}

// Serves both GET and POST; a POST applies its form and then shows the same page with the outcome
// on top. True tells PAPPL that the client has been answered, also on the early returns.
bool HeldJobsPage(pappl_client_t* client, void* data) {
  auto& context = *static_cast<AppContext*>(data);
  const std::optional<Releaser> releaser = SignedIn(client);
  if (!releaser) return true;
  std::string banner;
  if (papplClientGetMethod(client) == HTTP_STATE_POST) {
    // The form lives only in this block, so its PIN is wiped before the page is built; the message
    // is copied out to the banner.
    const Form form(client);
    const std::optional<std::string> result = ApplyForm(client, context, *releaser, form);
    if (!result) return true;
    banner = *result;
  }
  // Listed after the form has been applied, so the table shows the state the POST left behind.
  const std::vector<WaitingJob> jobs = JobsOf(context, papplClientGetSystem(client), *releaser);
  // The status and headers must go out before any HTML. The length is 0 because the page's size is
  // not known yet.
  papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0);
  papplClientHTMLHeader(client, "Held Jobs", 0);
  papplClientHTMLPuts(client,
                      "    <div class=\"content\">\n"
                      "      <div class=\"row\">\n"
                      "        <div class=\"col-12\">\n"
                      "          <h1 class=\"title\">Held Jobs</h1>\n");
  if (!banner.empty()) {
    papplClientHTMLPuts(client, "          <div class=\"banner\">");
    // The banner can hold the reason ReleaseWithPin gave, so it is escaped like any other text.
    Escaped(client, banner);
    papplClientHTMLPuts(client, "</div>\n");
  }
  papplClientHTMLPuts(client, "          <p>Jobs that wait for their owner's PIN (signed in as ");
  Escaped(client, releaser->user);
  papplClientHTMLPuts(client,
                      "). A job given its PIN prints held at the printer until the PIN is "
                      "entered there.</p>\n");
  if (jobs.empty()) {
    papplClientHTMLPuts(client, "          <p>No job waits for a PIN.</p>\n");
  } else {
    papplClientHTMLPuts(client,
                        "          <table class=\"list\" summary=\"Held jobs\">\n"
                        "            <thead><tr><th>Printer</th><th>Job #</th><th>Name</th>"
                        "<th>Owner</th><th>PIN</th></tr></thead>\n"
                        "            <tbody>\n");
    for (const WaitingJob& job : jobs) JobForm(client, job);
    papplClientHTMLPuts(client,
                        "            </tbody>\n"
                        "          </table>\n");
  }
  papplClientHTMLPuts(client,
                      "        </div>\n"
                      "      </div>\n"
                      "    </div>\n");
  papplClientHTMLFooter(client);
  return true;
}

}  // namespace

// PAPPL keeps the context pointer and hands it to HeldJobsPage on each request, so the AppContext
// must live as long as the system serves pages.
void AddHeldJobsPage(pappl_system_t* system, void* context) {
  papplSystemAddResourceCallback(system, kHeldJobsPagePath, "text/html", HeldJobsPage, context);
  papplSystemAddLink(system, "Held Jobs", kHeldJobsPagePath, PAPPL_LOPTIONS_NAVIGATION);
}

}  // namespace vqapp
