// All public headers of the dialog toolkit in one include: the operations panes call, and the
// user's side that the host and the tests use.
#pragma once

#include "platform/toolkit/alert.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/describe.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/focus.h"
#include "platform/toolkit/gestalt.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/nib.h"
#include "platform/toolkit/scrap.h"
#include "platform/toolkit/script.h"
#include "platform/toolkit/toolkit-owners.h"
#include "platform/toolkit/toolkit-types.h"
#include "platform/toolkit/user-actions.h"
#include "platform/toolkit/user-alerts.h"
#include "platform/toolkit/user-dialog.h"
#include "platform/toolkit/user-nib.h"
#include "platform/toolkit/user-readback.h"
#include "platform/toolkit/user-system.h"
#include "platform/toolkit/user-typing.h"
#include "platform/toolkit/window.h"
