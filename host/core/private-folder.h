// A private folder for one run (a queue's fetched PPD stays there until the run ends).
#pragma once

#include <string>

namespace vq::host {

// A private folder made for the run and removed with everything in it when the object goes.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Makes the folder (mode 0700) below TMPDIR or /tmp. False with the reason when it cannot.
  bool Make(std::string* error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vq::host
