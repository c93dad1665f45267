// A pane's control bound to a PPD option carries the option's main index in the low 16 bits of
// its reference value: the panes set it when they make the control, and the panes' event
// handlers and the dialog that hosts them read it back to know which option a control shows.
#pragma once

#include "platform/toolkit/control.h"

namespace vq::pane {

// Binds control to the PPD option of that main index.
inline void SetControlMainIndex(ControlRef control, SInt16 mainIndex) {
  SetControlReference(control, mainIndex);
}

// The main index of the PPD option control shows, 0 for a control bound to none.
inline SInt16 ControlMainIndex(ControlRef control) {
  return static_cast<SInt16>(GetControlReference(control) & 0xFFFF);
}

}  // namespace vq::pane
