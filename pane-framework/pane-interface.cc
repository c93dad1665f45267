// The pane interface object: its ten-slot function table, reference counting and API version.
#include <cstdlib>

#include "pane-framework/shell-internal.h"

namespace vq::pane {

namespace {

// The slots every pane interface object's table is filled from.
constexpr PMPDEInterfaceTable kEntryPoints = {Retain,     Release,  GetAPIVersion,  Prologue,
                                              Initialize, Sync,     GetSummaryText, Open,
                                              Close,      Terminate};

}  // namespace

// The object and its table are two separate blocks that Release later gives to std::free, so
// allocate must return memory that std::free accepts. If the second allocation fails, the first
// block is freed and the result is null. A new object counts 1, the caller's own reference.
PMPlugInHeaderInterface* CreatePaneInterface(Allocator allocate) {
  auto* object = static_cast<PMPlugInHeaderInterface*>(allocate(sizeof(PMPlugInHeaderInterface)));
  if (object == nullptr) return nullptr;
  auto* table = static_cast<PMPDEInterfaceTable*>(allocate(sizeof(PMPDEInterfaceTable)));
  if (table == nullptr) {
    std::free(object);
    return nullptr;
  }
  *table = kEntryPoints;
  object->vtable = table;
  object->refCount = 1;
  return object;
}

OSStatus Retain(PMPlugInHeaderInterface* object) {
  if (object != nullptr) ++object->refCount;
  return noErr;
}

// The caller's pointer is cleared even while other references remain: from a count of 2 the object
// lives on with 1, from 1 both blocks are freed.
OSStatus Release(PMPlugInHeaderInterface** objectPointer) {
  if (objectPointer == nullptr || *objectPointer == nullptr) return noErr;
  PMPlugInHeaderInterface* object = *objectPointer;
  *objectPointer = nullptr;
  if (object->refCount > 0) --object->refCount;
  if (object->refCount == 0) {
    // The table goes first, since its address is read from the object.
    std::free(const_cast<PMPDEInterfaceTable*>(object->vtable));
    std::free(object);
  }
  return noErr;
}

OSStatus GetAPIVersion(PMPlugInHeaderInterface* /*object*/, PMPlugInAPIVersion* version) {
  if (version != nullptr) *version = PMPlugInAPIVersion{1, 0, 1, 0};
  return noErr;
}

}  // namespace vq::pane
