// An lpoptions file changed without exposing or losing anything: saves take turns under a lock on
// the file's folder, the file is read without blocking and only when it is a regular file, the
// change is made on a private copy, and the result is put in place whole with its final mode.
#pragma once

#include <sys/types.h>

#include <string>

#include "owners/unique-fd.h"

namespace vq::host {

// An exclusive lock on a folder, held until the object goes. Other saves to a file of the same
// folder wait for it.
class FolderLock {
 public:
  // False with a message when the folder cannot be opened or locked.
  bool Lock(const std::string& folder, std::string* error);

 private:
  vq::UniqueFd fd_;
};

// Copies the file at from (if any) to a new file at to, made with mode 0600. A missing from gives
// an empty copy. False with a message when from exists but is not a regular file owned by
// owner, or cannot be read; it is opened without blocking and without following a link.
bool CopyExistingFile(const std::string& from, const std::string& to, uid_t owner,
                      std::string* error);

// Puts the contents of staged in place as target: a new file in target's folder with mode, then
// renamed over target, so that nobody sees half of it or a wider mode than mode. False with a
// message when it cannot.
bool InstallFile(const std::string& staged, const std::string& target, mode_t mode,
                 std::string* error);

}  // namespace vq::host
