// The frame of the app's own administrative web pages, in the look of PAPPL's.
#include "printer-app/web-page.h"

namespace vqapp {

void HtmlText(pappl_client_t* client, const std::string& text) {
  papplClientHTMLEscape(client, text.c_str(), text.size());
}

void StartWebPage(pappl_client_t* client, const char* title, const std::string& banner) {
  // The length of 0 has PAPPL send the body in chunks, since the page's size is not known yet. The
  // status goes out here, so errors must be answered before this call.
  papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0);
  papplClientHTMLHeader(client, title, 0);
  papplClientHTMLPuts(client,
                      "    <div class=\"content\">\n"
                      "      <div class=\"row\">\n"
                      "        <div class=\"col-12\">\n"
                      "          <h1 class=\"title\">");
  HtmlText(client, title);
  papplClientHTMLPuts(client, "</h1>\n");
  // Without a message there is no banner element at all, rather than an empty box.
  if (!banner.empty()) {
    papplClientHTMLPuts(client, "          <div class=\"banner\">");
    HtmlText(client, banner);
    papplClientHTMLPuts(client, "</div>\n");
  }
}

void EndWebPage(pappl_client_t* client) {
  // Closes the column, row and content elements that StartWebPage left open, so the two calls must
  // come in pairs.
  papplClientHTMLPuts(client,
                      "        </div>\n"
                      "      </div>\n"
                      "    </div>\n");
  papplClientHTMLFooter(client);
}

}  // namespace vqapp
