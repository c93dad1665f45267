// The current paper: which PageSize choice the tickets name, recorded in the Common PageSize
// row, and the own-table choices the UI constraints exclude for it.
#pragma once

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/printing/print-session.h"

// Out: PageSize's main index and the current paper's option index (the PPD default when no
// paper name is found or none matches). 0, or -9589 when neither ticket names a paper.
OSStatus Common_GetCurrentPaperIndex(_MyContextBlock* context, PPDContextViel ppd,
                                     PMPrintSession session, SInt16* mainIndex,
                                     SInt16* optionIndex);

// Records the current paper in other-table row 0 and marks the own-table choices it excludes.
// True when the paper's option index differs from the one recorded before.
Boolean _MyUpdatePaperSettings(_MyContextBlock* context, PPDContextViel ppd,
                               PMPrintSession session);
