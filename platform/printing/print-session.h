// Print sessions: the data items of one print dialog, among them the number items that carry
// the handles of its printer-info, print-settings and page-format tickets.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/printing/print-ticket.h"
#include "platform/vq-api.h"

typedef struct VQPrintSession* PMPrintSession;

extern "C" {

// The data item under key, borrowed from the session. For a ticket key the item is a number
// holding the ticket handle as a signed 32-bit value. kPMItemNotFoundErr when absent.
VQ_API OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key,
                                            CFTypeRef* data);

// The host's side.

// A new session without items.
VQ_API OSStatus VQSessionCreate(PMPrintSession* session);
// Destroys the session, its items and the tickets it owns.
VQ_API void VQSessionRelease(PMPrintSession session);
// Stores data (retained) under key, replacing an earlier item.
OSStatus VQSessionSetData(PMPrintSession session, CFStringRef key, CFTypeRef data);
// Stores ticket's handle as a number item under key; the session owns the ticket from then on
// and releases it with itself or when the key is given another ticket.
OSStatus VQSessionSetTicket(PMPrintSession session, CFStringRef key, PMTicketRef ticket);
// The ticket stored under key by VQSessionSetTicket, or 0.
VQ_API PMTicketRef VQSessionGetTicket(PMPrintSession session, CFStringRef key);

}  // extern "C"
