// The Edit menu's commands on an edit field: the process-command event and, when every handler
// passes it on, the command itself. Internal to the toolkit.
#pragma once

#include "platform/toolkit/toolkit-internal.h"

// Sends the process-command event for command to the field; unless a handler consumed it,
// carries the command out: paste inserts the clipboard's text in place of the selection (then
// the validation procedure runs), copy puts the selection on the clipboard, cut does both
// and deletes the selection, select all selects the whole text. A password field's text is
// never copied or cut. Other commands do nothing.
void VQProcessEditCommand(VQControl* field, UInt32 command);
