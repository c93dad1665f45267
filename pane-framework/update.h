// The pane refresh: paper, re-enabling, cross-pane reading, the constraint pass, value repair
// and the enable-state pass, run whenever a pane is opened, synchronised or changed.
#pragma once

#include "pane-framework/context.h"
#include "pane-framework/pane-hooks.h"
#include "platform/cf/cf-base.h"

// Brings the own controls in line with the constraints. The paper refresh's failure, else 0.
OSStatus Common_UpdateControls(_MyContextBlock* context, VQUpdateFlag flag);
