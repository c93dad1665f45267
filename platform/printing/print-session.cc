// Print sessions: named data items, and the tickets a session owns.
#include "platform/printing/print-session.h"

#include <map>
#include <new>
#include <string>

#include "platform/cf/cf-number.h"
#include "platform/cf/scoped-cf.h"
#include "platform/printing/ticket-store-internal.h"

// Keeps a session's items as retained objects in one map and the tickets it owns in a second, both
// under the key's UTF-8 text. Storing a ticket fills both maps, so readers of
// PMSessionGetDataFromSession get a number while VQSessionGetTicket answers from the owned handles
// alone. Either kind of store goes through DropItem first, which keeps the two maps in step and
// releases a ticket that is replaced.
struct VQPrintSession {
  std::map<std::string, vq::ScopedCF<CFTypeRef>> items;
  std::map<std::string, PMTicketRef> ownedTickets;  // tickets stored by VQSessionSetTicket
};

namespace {

// Forgets whatever the session holds under key, releasing an owned ticket.
void DropItem(VQPrintSession& session, const std::string& key) {
  session.items.erase(key);
  auto owned = session.ownedTickets.find(key);
  if (owned != session.ownedTickets.end()) {
    VQTicketRelease(owned->second);
    session.ownedTickets.erase(owned);
  }
}

}  // namespace

OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data) {
  if (!session || !key || !data) return kPMParamErr;
  std::string text;
  if (!vq::printing::KeyText(key, text)) return kPMItemNotFoundErr;
  auto found = session->items.find(text);
  if (found == session->items.end()) return kPMItemNotFoundErr;
  *data = found->second.get();
  return noErr;
}

OSStatus VQSessionCreate(PMPrintSession* session) {
  if (!session) return kPMParamErr;
  *session = new (std::nothrow) VQPrintSession;
  return *session ? noErr : -108;
}

void VQSessionRelease(PMPrintSession session) {
  if (!session) return;
  // Owned tickets are plain handles into the ticket registry, so deleting the session would not
  // end them.
  for (auto& [key, ticket] : session->ownedTickets) VQTicketRelease(ticket);
  delete session;
}

OSStatus VQSessionSetData(PMPrintSession session, CFStringRef key, CFTypeRef data) {
  std::string text;
  if (!session || !data || !vq::printing::KeyText(key, text)) return kPMParamErr;
  DropItem(*session, text);
  session->items[text] = vq::RetainCF(data);
  return noErr;
}

OSStatus VQSessionSetTicket(PMPrintSession session, CFStringRef key, PMTicketRef ticket) {
  std::string text;
  if (!session || !vq::printing::KeyText(key, text)) return kPMParamErr;
  // On this and every other failure the session has taken nothing, and the ticket stays the
  // caller's to release.
  if (!vq::printing::FindTicket(ticket)) return kPMInvalidTicketErr;
  vq::ScopedCF<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &ticket));
  if (!number) return -108;
  auto owned = session->ownedTickets.find(text);
  // Storing the same ticket again must stop here: DropItem would release the very ticket being
  // stored.
  if (owned != session->ownedTickets.end() && owned->second == ticket) return noErr;
  DropItem(*session, text);
  // release() hands the reference from CFNumberCreate to the map, without a second retain.
  session->items[text] = vq::ScopedCF<CFTypeRef>(number.release());
  session->ownedTickets[text] = ticket;
  return noErr;
}

PMTicketRef VQSessionGetTicket(PMPrintSession session, CFStringRef key) {
  std::string text;
  if (!session || !vq::printing::KeyText(key, text)) return 0;
  auto owned = session->ownedTickets.find(text);
  return owned == session->ownedTickets.end() ? 0 : owned->second;
}
