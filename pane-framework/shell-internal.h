// The entry points of the plug-in shell, shared by its files: the pane interface's ten slots
// and the making of pane interface objects. Internal to the framework.
#pragma once

#include <cstddef>

#include "pane-framework/plugin-interface.h"

namespace vq::pane {

OSStatus Retain(PMPlugInHeaderInterface* object);
OSStatus Release(PMPlugInHeaderInterface** object);
OSStatus GetAPIVersion(PMPlugInHeaderInterface* object, PMPlugInAPIVersion* version);
OSStatus Prologue(PMPDEContext* context, OSType* creator, CFStringRef* kind, CFStringRef* title,
                  UInt32* maxWidth, UInt32* maxHeight);
OSStatus Initialize(PMPDEContext context, PMPDEFlags* flags, PMPDERef ref, ControlRef userPane,
                    PMPrintSession session);
OSStatus Sync(PMPDEContext context, PMPrintSession session, Boolean direction);
OSStatus GetSummaryText(PMPDEContext context, CFArrayRef* titles, CFArrayRef* values);
OSStatus Open(PMPDEContext context);
OSStatus Close(PMPDEContext context);
OSStatus Terminate(PMPDEContext context, OSStatus status);

// Storage for pane interface objects and their tables (std::malloc in the plug-in).
using Allocator = void* (*)(std::size_t size);

// A new pane interface object with count 1 and its own ten-slot table, or null when either
// allocation fails; a half-built object is freed, never returned.
PMPlugInHeaderInterface* CreatePaneInterface(Allocator allocate);

}  // namespace vq::pane
