// Control layout: placing, embedding, titling and filling the pane's controls at Initialize,
// and the bounds helpers the panes share.
#pragma once

#include "pane-framework/context.h"
#include "pane-framework/key-table.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/toolkit/toolkit-types.h"

// Gap above the first row, and between a row's control and the next line.
inline constexpr SInt16 kVQLayoutTopMargin = 20;
inline constexpr SInt16 kVQLayoutLineGap = 4;
// A label sits this far below the top of its control.
inline constexpr SInt16 kVQLayoutLabelOffset = 2;

// Stacks, embeds, titles and fills the controls of every present row of keyTable from the nib
// window into userPane. The status of the last row that was present on entry. ppd is not used.
OSStatus Common_EmbedControls(_MyContextBlock* context, ControlRef userPane, WindowRef nibWindow,
                              const _KEYTABLE_PPD* keyTable, PPDContextViel ppd);

// Replaces the row's pop-up items with its choices' display names, stores the menu in the row
// and sets the control's range to the choices.
void Common_FillPopupMenu(_PDECTRLTBL* row);

// Embeds control in container and shows it (no redraw); the embedding's status.
OSStatus Common_EmbedAndShowControl(ControlRef control, ControlRef container);

// Moves the control by dv vertically and dh horizontally (applied as 16-bit values).
void Common_AdjustControlBounds(ControlRef control, SInt32 dv, SInt32 dh);

// The window's control (pane signature, number); the toolkit's status.
OSStatus Common_GetControlByID(WindowRef window, SInt32 number, ControlRef* control);

// Places control at *cursor and its label 2 pixels lower; advances *cursor below the control
// when lineEnd is 1.
void _MyAdjustControlBounds(ControlRef control, ControlRef label, SInt16* cursor, UInt32 lineEnd);
