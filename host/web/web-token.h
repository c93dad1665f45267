// The web dialog's access token: a fresh random value per server, compared in constant time.
#pragma once

#include <string>
#include <string_view>

namespace vq::host::web {

// 32 random bytes from the kernel as 64 lower-case hexadecimal digits; empty when the kernel
// gives no random bytes.
std::string NewToken();
// True when both texts are equal; the time taken does not depend on where they differ.
bool TokensEqual(std::string_view a, std::string_view b);

}  // namespace vq::host::web
