// vqdialog serve --open: shows the page in the desktop's browser without putting its token on
// any command line, where other users of the machine could read it.
#pragma once

#include <string>

namespace vq::host::web {

// Writes a page that forwards to address into a new private folder (mode 0700, the file 0600)
// and asks the desktop (xdg-open) to open that file. The folder's path goes in *folder for
// RemoveOpenedPage. False with a message when the file or the opener cannot be made.
bool OpenPageInBrowser(const std::string& address, std::string* folder, std::string* error);
// Removes what OpenPageInBrowser made.
void RemoveOpenedPage(const std::string& folder);

}  // namespace vq::host::web
