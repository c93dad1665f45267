// Print tickets: sets of typed items under string keys, with sub-tickets and a mutable PPD
// dictionary, reached through 32-bit handles from a registry.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

// A ticket handle: a small positive number from the ticket registry, 0 for none. Handles
// are never reused while the process runs, so a stale handle finds nothing.
typedef SInt32 PMTicketRef;

// Statuses of the ticket and session calls.
enum : OSStatus {
  kPMParamErr = -50,             // missing argument
  kPMItemNotFoundErr = -30880,   // no item under the key (or nonzero level or item selector)
  kPMInvalidTicketErr = -30881,  // the handle names no live ticket
  kPMWrongItemTypeErr = -30882   // the item exists but holds another kind of value
};

extern "C" {

// Ticket reads. level and item select the ticket's own top-level items when both are 0; the
// tickets of this platform have no other levels, so any other value finds nothing. Objects
// handed out are borrowed from the ticket: valid while the item is unchanged, not retained.

// The ticket's PPD dictionary (main keyword -> option keyword), mutable in place.
VQ_API OSStatus PMTicketGetPPDDict(PMTicketRef ticket, UInt32 level, UInt32 item,
                                   CFMutableDictionaryRef* dict);
// A boolean item.
VQ_API OSStatus PMTicketGetBoolean(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                                   Boolean* value);
// A number item that holds a whole number within the signed 32-bit range.
VQ_API OSStatus PMTicketGetSInt32(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                                  SInt32* value);
VQ_API OSStatus PMTicketGetCFArray(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                                   CFArrayRef* value);
VQ_API OSStatus PMTicketGetCFString(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                                    CFStringRef* value);
VQ_API OSStatus PMTicketGetCFNumber(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                                    CFNumberRef* value);
// True when the ticket has a value or a sub-ticket under the key.
VQ_API Boolean PMTicketContainsItem(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key);
// The sub-ticket stored under the key; item must be 0 (one sub-ticket per key).
VQ_API OSStatus PMTicketGetTicket(PMTicketRef ticket, CFStringRef key, UInt32 item,
                                  PMTicketRef* subTicket);

// Building tickets (the host's side).

// A new empty ticket with an empty PPD dictionary.
VQ_API OSStatus VQTicketCreate(PMTicketRef* ticket);
// Destroys the ticket, its items and its sub-tickets; the handle then names nothing.
VQ_API void VQTicketRelease(PMTicketRef ticket);
// Stores value (retained) under key, replacing any earlier value or sub-ticket.
VQ_API OSStatus VQTicketSetItem(PMTicketRef ticket, CFStringRef key, CFTypeRef value);
// Stores subTicket under key; the ticket takes ownership and releases it with itself.
OSStatus VQTicketSetTicket(PMTicketRef ticket, CFStringRef key, PMTicketRef subTicket);
// Removes the value or sub-ticket under key (releasing a sub-ticket); absent keys are fine.
VQ_API OSStatus VQTicketRemoveItem(PMTicketRef ticket, CFStringRef key);
// The number of live tickets, for leak checks in tests.
CFIndex VQTicketLiveCount(void);

}  // extern "C"
