// The kernel's word on a local socket's peer, and where a file: device may write.
#include "printer-app/requester.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "printer-app/file-device.h"
#include "tests/support/temp-folder.h"

namespace vqapp {
namespace {

// Checks who is at the other end of a local socket and which device URIs may be used. Both ends of
// the socketpair belong to this process, so the peer's uid must be its own. The second test builds
// real folders, then runs a table of URIs through FileDeviceRefusal, whose empty answer means the
// device may be used.
TEST(Requester, LocalPeerIsTheConnectingUser) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(PeerUidOfSocket(pair[0]), getuid());
  EXPECT_TRUE(IsServerOwnerOrRoot(getuid()));
  close(pair[0]);
  close(pair[1]);
  // A TCP socket has no local peer, so the answer must be empty, not a default uid.
  const int tcp = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_FALSE(PeerUidOfSocket(tcp).has_value());
  close(tcp);
}

TEST(FileDevice, OnlyAPrivateFolderOfTheServersUser) {
  namespace fs = std::filesystem;
  vq::testsupport::TempFolder folder("vq-file-device");
  const fs::path mine = folder.Path("mine"), open_to_all = folder.Path("open");
  fs::create_directories(mine);
  fs::create_directories(open_to_all);
  // The umask limits the mode create_directories gives, so chmod sets each mode exactly.
  chmod(mine.c_str(), 0700);
  chmod(open_to_all.c_str(), 01777);
  std::ofstream(folder.Path("file")) << "x";
  // The link leads to the accepted folder, so its refusal can only come from being a link.
  fs::create_directory_symlink(mine, folder.Path("link"));
  struct Case {
    std::string uri;
    std::string refusal;  // a part of the message, "" when the device may be used
  };
  // Root owns /etc, so the last case is accepted when the test runs as root.
  const Case cases[] = {
      {"socket://192.0.2.1:9100", ""},
      {"file://" + mine.string() + "?ext=prn", ""},
      {"file://" + folder.Path("file").string(), "never onto a file"},
      {"file://" + folder.Path("link").string(), "never onto a file"},
      {"file://" + open_to_all.string(), "other users can write"},
      {"file://" + folder.Path("absent").string(), "No such file"},
      {"file:///etc", getuid() == 0 ? "" : "belongs to another user"},
  };
  for (const Case& c : cases) {
    const std::string refusal = FileDeviceRefusal(c.uri);
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "") << c.uri;
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.uri << ": " << refusal;
    }
  }
}

}  // namespace
}  // namespace vqapp
