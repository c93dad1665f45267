// The ticket registry behind PMTicketRef handles: each live ticket's items, sub-tickets and
// PPD dictionary. Internal to the printing component.
#pragma once

#include <map>
#include <string>

#include "platform/cf/cf-base.h"
#include "platform/cf/scoped-cf.h"
#include "platform/printing/print-ticket.h"

namespace vq::printing {

struct Ticket {
  std::map<std::string, ScopedCF<CFTypeRef>> items;  // typed values by key
  std::map<std::string, PMTicketRef> subTickets;     // owned sub-tickets by key
  ScopedCF<CFMutableDictionaryRef> ppdDict;
};

// The live ticket with that handle, or nullptr. Valid until the ticket is released.
Ticket* FindTicket(PMTicketRef handle);

// A key as UTF-8 text; false for a missing key or one that cannot be converted.
bool KeyText(CFStringRef key, std::string& text);

}  // namespace vq::printing
