// The check that the compiled PPD describes the one printer model the panes support.
#include "pane-framework/model-check.h"

#include <cstring>
#include <string_view>

#include "pane-framework/key-table.h"
#include "pane-framework/statuses.h"

namespace {

// True when the PPD's main keyword has a non-empty value exactly equal to expected.
bool ValueEquals(PPDContextViel ppd, ConstStr255Param keyword, std::string_view expected) {
  SInt16 main = ppdGetMainIndex(ppd, keyword);
  if (main == 0) return false;
  Str255 value{};
  if (ppdGetInvocationString(ppd, main, 0, value, sizeof value) != noErr) return false;
  std::string_view text(reinterpret_cast<const char*>(value + 1), value[0]);
  return !text.empty() && text == expected;
}

}  // namespace

OSStatus Common_CheckPrinterModel(_MyContextBlock* /*context*/, PPDContextViel ppd) {
  static const unsigned char kManufacturer[] = "\x0cManufacturer";
  static const unsigned char kModelName[] = "\x09ModelName";
  if (!ValueEquals(ppd, kManufacturer, kVQSupportedManufacturer)) return kVQNoTicketErr;
  const VQPPDModel& model = _MyPPDModels[0];
  if (model.value == -1 || !ValueEquals(ppd, kModelName, model.modelName)) return kVQNoTicketErr;
  return noErr;
}
