// The check that the PPD describes the supported printer model.
#pragma once

#include "pane-framework/context.h"
#include "platform/cf/cf-base.h"
#include "platform/ppd/compiled-ppd.h"

// 0 when the PPD's Manufacturer and ModelName name the supported model, else -30891.
OSStatus Common_CheckPrinterModel(_MyContextBlock* context, PPDContextViel ppd);
