// Owners of the toolkit's handles that the caller disposes of: a window (DisposeWindow, which
// takes its controls and handlers with it) and a nib reference (DisposeNibReference).
#pragma once

#include <memory>

#include "platform/toolkit/nib.h"
#include "platform/toolkit/window.h"

namespace vq::toolkit {

struct WindowDisposer {
  void operator()(WindowRef window) const { DisposeWindow(window); }
};

struct NibDisposer {
  void operator()(IBNibRef nib) const { DisposeNibReference(nib); }
};

using UniqueWindow = std::unique_ptr<VQWindow, WindowDisposer>;
using UniqueNib = std::unique_ptr<VQNib, NibDisposer>;

}  // namespace vq::toolkit
