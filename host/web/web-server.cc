// The web dialog's HTTP server on cpp-httplib, within the bounds of GuardedServer: the page's
// files, the dialog's state and the page's actions, every request checked by the guard, the
// dialog touched by one request at a time.
#include "host/web/web-server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/dialog/choice-changes.h"
#include "host/web/dialog-state.h"
#include "host/web/general-settings.h"
#include "host/web/guarded-server.h"
#include "host/web/request-guard.h"
#include "host/web/web-actions.h"
#include "host/web/web-token.h"
#include "platform/toolkit/user-alerts.h"
#include "security-pane/security-fields.h"

namespace vq::host::web {
namespace {

// A file of the page, read at start; empty when missing.
std::string ReadPageFile(const std::string& dir, const std::string& name) {
  std::ifstream in(dir + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Answers with JSON, and headers that keep the answer out of caches and other sites' pages.
void SendJson(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                       "application/json");
}

}  // namespace

bool Serve(PrintDialog* dialog, const ServeOptions& options, bool* printed, std::string* error) {
  *printed = false;
  const std::string token = NewToken();
  if (token.empty()) {
    *error = "no random token could be made";
    return false;
  }
  std::string page = ReadPageFile(options.pageDir, "index.html");
  std::string script = ReadPageFile(options.pageDir, "app.js");
  const std::string style = ReadPageFile(options.pageDir, "style.css");
  if (page.empty() || script.empty() || style.empty()) {
    *error = "the page's files are missing from " + options.pageDir;
    return false;
  }

  // Bounded heads, bodies, times and connections: a local client without the token must not be
  // able to fill memory or keep the page waiting.
  const ServerLimits limits;
  GuardedServer server{limits};
  // Answers go out at once rather than waiting for the client's acknowledgement.
  server.set_tcp_nodelay(true);
  const int port = options.port == 0
                       ? server.bind_to_any_port("127.0.0.1")
                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port <= 0) {
    *error = "cannot listen on 127.0.0.1" +
             (options.port ? ":" + std::to_string(options.port) : std::string());
    return false;
  }
  const RequestGuard guard(token, port);
  // The script's hints of the Security fields come from their table.
  Json hints = Json::object();
  for (const vq::security::SecurityField& field : vq::security::kSecurityFields) {
    hints[field.name] = field.hint;
  }
  const std::string hintsMarker = "/*SECURITY_FIELD_HINTS*/ {}";
  if (const std::size_t at = script.find(hintsMarker); at != std::string::npos) {
    script.replace(at, hintsMarker.size(), hints.dump());
  }
  // The page names the token in the addresses of its script and style sheet.
  for (std::size_t at = page.find("{{TOKEN}}"); at != std::string::npos;
       at = page.find("{{TOKEN}}", at)) {
    page.replace(at, 9, token);
  }

  std::mutex dialogMutex;  // one request at a time touches the dialog
  bool done = false;
  std::string outcome;
  bool outcomeOk = false;
  std::thread stopper;
  PageSettings pageSettings;
  pageSettings.offerCopies = options.offerCopies;
  Json changed = Json::array();  // what the last action changed besides its own choice

  server.set_pre_routing_handler([&](const httplib::Request& request, httplib::Response& response) {
    const bool hasOrigin = request.has_header("Origin");
    if (!guard.Allows(request.get_param_value("token"), request.get_header_value("Host"),
                      request.get_header_value("Origin"), hasOrigin)) {
      response.status = 403;
      response.set_content("forbidden\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    // A body declared past the limit is refused before any of it is read.
    const std::string length = request.get_header_value("Content-Length");
    std::uint64_t declared = 0;
    const auto [end, failure] =
        std::from_chars(length.data(), length.data() + length.size(), declared);
    if (!length.empty() && (failure != std::errc() || declared > limits.bodyBytes)) {
      response.status = 413;
      response.set_content("request body too large\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto serveFile = [](const std::string& body, const char* type) {
    return [&body, type](const httplib::Request&, httplib::Response& response) {
      response.set_header("Cache-Control", "no-store");
      response.set_header("Content-Security-Policy",
                          "default-src 'self'; script-src 'self'; style-src 'self'");
      response.set_content(body, type);
    };
  };
  server.Get("/", serveFile(page, "text/html; charset=utf-8"));
  server.Get("/app.js", serveFile(script, "text/javascript; charset=utf-8"));
  server.Get("/style.css", serveFile(style, "text/css; charset=utf-8"));

  auto answer = [&](httplib::Response& response, const ActionResult& result) {
    Json state = DialogState(dialog);
    state["general"] = GeneralSettings(*dialog, pageSettings);
    state["refusal"] = result.refusal.empty() ? Json(nullptr) : Json(result.refusal);
    state["alerts"] = dialog->Alerts();
    state["changed"] = changed;
    state["job"] = {{"document", options.document}, {"destination", options.destination}};
    changed = Json::array();
    vq::toolkit::ClearAlertLog();
    state["done"] = done;
    state["outcome"] = done ? Json{{"ok", outcomeOk}, {"text", outcome}} : Json(nullptr);
    SendJson(response, result.status, state);
  };
  server.Get("/api/state", [&](const httplib::Request&, httplib::Response& response) {
    std::lock_guard<std::mutex> lock(dialogMutex);
    answer(response, ActionResult{});
  });
  server.Post("/api/action", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard<std::mutex> lock(dialogMutex);
    if (done) {
      SendJson(response, 409, Json{{"error", "the dialog has ended"}});
      return;
    }
    const Json action = Json::parse(request.body, nullptr, false);
    if (action.is_discarded()) {
      SendJson(response, 400, Json{{"error", "the request is not JSON"}});
      return;
    }
    const std::vector<ShownChoice> before = ShownChoices(dialog);
    ActionResult result = ApplyAction(dialog, action, &pageSettings);
    if (result.status == 400) {
      SendJson(response, 400, Json{{"error", result.refusal}});
      return;
    }
    if (result.print) {
      dialog->LeaveFields();
      if (!dialog->PressPrint()) {
        result.refusal = "Nothing was printed: see the message, then press Print again.";
      } else {
        dialog->SyncAll();
        outcomeOk = options.finish(pageSettings.copies, &outcome);
        done = true;
        *printed = outcomeOk;
      }
    } else if (result.cancel) {
      outcome = "cancelled";
      done = true;
    }
    if (!done) {
      // Every pane is brought up to date, shown or not; then each choice the dialog changed by
      // itself is told with why (the user's own choice is not: the page shows it).
      // (Keys, pastes and the focus in a Security field change no pane's choices.)
      const std::string kind = action.value("action", "");
      if (kind != "key" && kind != "paste" && kind != "focus") dialog->RefreshPanes();
      const std::string chosen = kind == "choose" ? action.value("keyword", "") : "";
      const std::vector<ShownChoice> after = ShownChoices(dialog);
      std::string cause = ChoiceInWords(after, chosen);
      if (kind == "setting") cause = GeneralSettingInWords(*dialog, pageSettings, action);
      changed = ChangesJson(ChoiceChanges(*dialog, before, after, chosen, dialog->Alerts(), cause));
    }
    answer(response, result);
    if (done && !stopper.joinable()) {
      // The ended dialog stays served a while: a reload shows its outcome.
      stopper = std::thread([&server, linger = options.lingerSeconds] {
        std::this_thread::sleep_for(std::chrono::seconds(linger));
        server.stop();
      });
    }
  });
  // Nothing the dialog's code does throws; should the library's parsing, the answer is a 500.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
      });
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) {
      response.set_content("error " + std::to_string(response.status) + "\n", "text/plain");
    }
  });

  if (options.listening) options.listening(guard.Address());
  server.listen_after_bind();
  if (stopper.joinable()) stopper.join();
  return true;
}

}  // namespace vq::host::web
