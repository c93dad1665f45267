// Tickets: the registry of live tickets and the ticket calls on top of it.
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cf/cf-array.h"
#include "platform/cf/cf-boolean.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-string.h"
#include "platform/printing/ticket-store-internal.h"

namespace vq::printing {

namespace {

// Handles count up from 1 and are never reused, so a released handle stays dead.
struct Registry {
  // Guards the map and the counter, not what is inside a Ticket: callers of FindTicket work on the
  // ticket after the lock is gone.
  std::mutex mutex;
  // Each Ticket has its own heap block, so a pointer from FindTicket survives the adding of other
  // tickets and ends when its own ticket is released.
  std::unordered_map<PMTicketRef, std::unique_ptr<Ticket>> tickets;
  PMTicketRef next = 1;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // outlives every static destructor
  return *registry;
}

// Removes a ticket and, depth first, its sub-tickets.
void DestroyTicket(PMTicketRef handle) {
  // Holds the ticket past the locked block. The lock has to be given up before the loop below,
  // because each recursive call takes the same mutex, which is not recursive.
  std::unique_ptr<Ticket> ticket;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.tickets.find(handle);
    if (found == registry.tickets.end()) return;
    ticket = std::move(found->second);
    registry.tickets.erase(found);
  }
  // This ticket's entry has already left the registry, so the recursion ends even if two tickets
  // hold each other: with 1 holding 2 and 2 holding 1, destroying 1 removes 1, then 2, and the
  // second call for 1 finds nothing.
  for (auto& [key, sub] : ticket->subTickets) DestroyTicket(sub);
}

// The value under key at the top level, or a status saying why there is none.
OSStatus FindItem(PMTicketRef handle, UInt32 level, UInt32 item, CFStringRef key,
                  CFTypeRef* value) {
  if (!key || !value) return kPMParamErr;
  Ticket* ticket = FindTicket(handle);
  // A dead handle is reported before the selectors and the key are looked at, so
  // kPMItemNotFoundErr from here means that the ticket itself is live.
  if (!ticket) return kPMInvalidTicketErr;
  std::string text;
  if (level != 0 || item != 0 || !KeyText(key, text)) return kPMItemNotFoundErr;
  auto found = ticket->items.find(text);
  if (found == ticket->items.end()) return kPMItemNotFoundErr;
  *value = found->second.get();
  return noErr;
}

// The value under key if it is of the type; nothing is written on failure.
template <typename Ref>
OSStatus GetTyped(PMTicketRef handle, UInt32 level, UInt32 item, CFStringRef key, CFTypeID type,
                  Ref* value) {
  if (!value) return kPMParamErr;
  CFTypeRef found = nullptr;
  OSStatus status = FindItem(handle, level, item, key, &found);
  if (status != noErr) return status;
  // The cast below does no checking of its own; comparing type IDs first is what makes it valid.
  if (CFGetTypeID(found) != type) return kPMWrongItemTypeErr;
  *value = static_cast<Ref>(found);
  return noErr;
}

}  // namespace

// The pointer is borrowed from the registry and must not be kept across a release of the handle.
// Handle 0 gives nullptr, since numbering starts at 1.
Ticket* FindTicket(PMTicketRef handle) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto found = registry.tickets.find(handle);
  return found == registry.tickets.end() ? nullptr : found->second.get();
}

bool KeyText(CFStringRef key, std::string& text) {
  if (!key) return false;
  CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(key), kCFStringEncodingUTF8);
  // The maximum size leaves out the terminating zero, hence the extra byte. CFStringGetCString
  // fails if the text and its zero do not fit.
  std::vector<char> buffer(static_cast<size_t>(size) + 1);
  if (!CFStringGetCString(key, buffer.data(), static_cast<CFIndex>(buffer.size()),
                          kCFStringEncodingUTF8))
    return false;
  text = buffer.data();
  return true;
}

}  // namespace vq::printing

using vq::printing::FindTicket;
using vq::printing::KeyText;
using vq::printing::Ticket;

// Hands out the ticket's own dictionary, not a copy, so a change made through it is seen by the
// next reader. VQSessionCreateForPrinter fills in the installed options this way.
OSStatus PMTicketGetPPDDict(PMTicketRef ticket, UInt32 level, UInt32 item,
                            CFMutableDictionaryRef* dict) {
  if (!dict) return kPMParamErr;
  Ticket* found = FindTicket(ticket);
  if (!found) return kPMInvalidTicketErr;
  if (level != 0 || item != 0) return kPMItemNotFoundErr;
  *dict = found->ppdDict.get();
  return noErr;
}

OSStatus PMTicketGetBoolean(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                            Boolean* value) {
  // GetTyped is given the address of a local, so its own null check would not catch a missing
  // result pointer from the caller.
  if (!value) return kPMParamErr;
  CFBooleanRef boolean = nullptr;
  OSStatus status =
      vq::printing::GetTyped(ticket, level, item, key, CFBooleanGetTypeID(), &boolean);
  if (status == noErr) *value = CFBooleanGetValue(boolean);
  return status;
}

OSStatus PMTicketGetSInt32(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                           SInt32* value) {
  if (!value) return kPMParamErr;
  CFNumberRef number = nullptr;
  OSStatus status = vq::printing::GetTyped(ticket, level, item, key, CFNumberGetTypeID(), &number);
  if (status != noErr) return status;
  // A fraction or a value outside the range is not a 32-bit integer: nothing is read.
  SInt32 result = 0;
  if (!CFNumberGetValue(number, kCFNumberSInt32Type, &result)) return kPMWrongItemTypeErr;
  *value = result;
  return noErr;
}

OSStatus PMTicketGetCFArray(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                            CFArrayRef* value) {
  // The caller's pointer goes straight to GetTyped, which checks it for null and writes it only on
  // success. The array is not retained.
  return vq::printing::GetTyped(ticket, level, item, key, CFArrayGetTypeID(), value);
}

OSStatus PMTicketGetCFString(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                             CFStringRef* value) {
  return vq::printing::GetTyped(ticket, level, item, key, CFStringGetTypeID(), value);
}

OSStatus PMTicketGetCFNumber(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key,
                             CFNumberRef* value) {
  return vq::printing::GetTyped(ticket, level, item, key, CFNumberGetTypeID(), value);
}

Boolean PMTicketContainsItem(PMTicketRef ticket, UInt32 level, UInt32 item, CFStringRef key) {
  Ticket* found = FindTicket(ticket);
  std::string text;
  // A dead handle, a nonzero selector and an unusable key all answer false, so the caller cannot
  // tell them from an absent item.
  if (!found || level != 0 || item != 0 || !KeyText(key, text)) return false;
  return found->items.count(text) != 0 || found->subTickets.count(text) != 0;
}

OSStatus PMTicketGetTicket(PMTicketRef ticket, CFStringRef key, UInt32 item,
                           PMTicketRef* subTicket) {
  if (!key || !subTicket) return kPMParamErr;
  Ticket* found = FindTicket(ticket);
  if (!found) return kPMInvalidTicketErr;
  std::string text;
  if (item != 0 || !KeyText(key, text)) return kPMItemNotFoundErr;
  // Only sub-tickets are searched: a key that holds an ordinary value gives kPMItemNotFoundErr
  // here, although PMTicketContainsItem says true for it.
  auto sub = found->subTickets.find(text);
  if (sub == found->subTickets.end()) return kPMItemNotFoundErr;
  *subTicket = sub->second;
  return noErr;
}

OSStatus VQTicketCreate(PMTicketRef* ticket) {
  if (!ticket) return kPMParamErr;
  *ticket = 0;
  // The ticket is built completely before the lock is taken, so a failure here uses up no handle
  // and leaves no half-made entry.
  auto created = std::make_unique<Ticket>();
  created->ppdDict.reset(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                   &kCFTypeDictionaryValueCallBacks));
  if (!created->ppdDict) return -108;
  auto& registry = vq::printing::TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The counter stops at the top of the range: 2147483646 is the last handle given out, which
  // moves next to 2147483647, and from then on creation fails.
  if (registry.next == INT32_MAX) return -108;  // handles never wrap round
  *ticket = registry.next++;
  registry.tickets.emplace(*ticket, std::move(created));
  return noErr;
}

void VQTicketRelease(PMTicketRef ticket) {
  // A handle that is 0 or already released is not found and nothing happens, so cleanup code may
  // call this without checking.
  vq::printing::DestroyTicket(ticket);
}

OSStatus VQTicketSetItem(PMTicketRef ticket, CFStringRef key, CFTypeRef value) {
  if (!value) return kPMParamErr;
  Ticket* found = FindTicket(ticket);
  if (!found) return kPMInvalidTicketErr;
  std::string text;
  if (!KeyText(key, text)) return kPMParamErr;
  // Clears both maps, so that a sub-ticket stored earlier under this key is released and the key
  // does not end up naming a value and a sub-ticket at once.
  VQTicketRemoveItem(ticket, key);
  found->items[text] = vq::RetainCF(value);
  return noErr;
}

OSStatus VQTicketSetTicket(PMTicketRef ticket, CFStringRef key, PMTicketRef subTicket) {
  Ticket* found = FindTicket(ticket);
  // Both handles must be live and different. When this check fails the sub-ticket has not changed
  // owner, and the caller still has to release it.
  if (!found || !FindTicket(subTicket) || subTicket == ticket) return kPMInvalidTicketErr;
  std::string text;
  if (!KeyText(key, text)) return kPMParamErr;
  VQTicketRemoveItem(ticket, key);
  found->subTickets[text] = subTicket;
  return noErr;
}

OSStatus VQTicketRemoveItem(PMTicketRef ticket, CFStringRef key) {
  Ticket* found = FindTicket(ticket);
  if (!found) return kPMInvalidTicketErr;
  std::string text;
  if (!KeyText(key, text)) return kPMParamErr;
  found->items.erase(text);
  auto sub = found->subTickets.find(text);
  if (sub != found->subTickets.end()) {
    // The handle is copied out first because erasing the entry invalidates the iterator. The entry
    // goes before the ticket does, so the parent no longer names the sub-ticket while it is being
    // destroyed.
    PMTicketRef subHandle = sub->second;
    found->subTickets.erase(sub);
    vq::printing::DestroyTicket(subHandle);
  }
  return noErr;
}

CFIndex VQTicketLiveCount(void) {
  auto& registry = vq::printing::TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Sub-tickets have registry entries of their own and count too: a session with its three
  // standard tickets and a paper-information sub-ticket adds four.
  return static_cast<CFIndex>(registry.tickets.size());
}
