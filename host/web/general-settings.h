// The general settings every print dialog shows before its panes (paper size, paper source,
// two-sided printing, collation and, for a job to a queue, copies): their state as JSON for
// the page, and the page's changes to them, made through the dialog as the command line's
// --paper, --source, --duplex and --collate are.
#pragma once

#include "host/web/web-actions.h"

namespace vq::host::web {

// {"paper": {"value", "items"}, "source": ..., "duplex": ..., "collate": {"value"},
// "copies": {"value"}}; a setting the PPD lacks is left out, copies unless page offers them.
Json GeneralSettings(const PrintDialog& dialog, const PageSettings& page);

// The general setting the action named as it now stands, in the page's words ("Two-Sided Long
// Edge"); empty for copies or an unknown setting.
std::string GeneralSettingInWords(const PrintDialog& dialog, const PageSettings& page,
                                  const Json& action);

// Applies {"action": "setting", "setting": NAME, "value": VALUE}: paper a PageSize keyword,
// source "" (automatic), an InputSlot keyword or "ManualFeed", duplex "none", "long" or
// "short", collate "on" or "off", copies a number from 1 to 9999.
ActionResult ChangeGeneralSetting(PrintDialog* dialog, const Json& action, PageSettings* page);

}  // namespace vq::host::web
