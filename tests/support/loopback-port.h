// A free TCP port on the loopback address, for the test servers the whole-program tests start.
#pragma once

namespace vq::testsupport {

// A port nothing listens on at 127.0.0.1 right now, or 0 when none could be found.
int FreeLoopbackPort();

}  // namespace vq::testsupport
