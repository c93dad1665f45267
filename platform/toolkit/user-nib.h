// The user's side of nib loading: why the latest window description failed to load.
#pragma once

#include <string>
#include "platform/vq-api.h"

namespace vq::toolkit {

// The message of the latest failed nib load ("PATH: line N: ..."), empty when none failed.
VQ_API std::string LastNibError();

}  // namespace vq::toolkit
