// The pane's summary: the localized main keyword and the chosen display name of each present
// option, in key-table order.
#pragma once

#include "pane-framework/context.h"
#include "pane-framework/key-table.h"
#include "platform/cf/cf-base.h"

// Appends one title and one value per present row to the two arrays. Always 0.
OSStatus Common_CreateSummaryText(_MyContextBlock* context, CFMutableArrayRef titles,
                                  CFMutableArrayRef values, const _KEYTABLE_PPD* keyTable);
