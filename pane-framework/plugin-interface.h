// What the print dialog and a pane plug-in exchange: the identifiers, the factory every
// plug-in exports, the instance record it makes and the pane interface with its ten entries.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/cf/cf-plugin-com.h"
#include "platform/cf/cf-uuid.h"
#include "platform/printing/print-session.h"
#include "platform/toolkit/toolkit-types.h"

// The plug-in type every pane factory makes, and the pane interface an instance hands out.
#define kVQPDEPlugInTypeString "BDB091F4-E57F-11D3-B5CC-0050E4603277"
#define kVQPDEInterfaceString "A996FD7E-B738-11D3-8519-0050E4603277"
// The name under which every plug-in exports its factory.
#define kVQPDEFactoryName "PDEPluginFactory"

// Creator code of every pane ('pde ').
enum : OSType { kVQPDECreator = 0x70646520 };

// Interface version: build 1.0, base 1.0.
struct PMPlugInAPIVersion {
  UInt32 buildVersionMajor;
  UInt32 buildVersionMinor;
  UInt32 baseVersionMajor;
  UInt32 baseVersionMinor;
};

// A pane instance's context, opaque to the dialog.
typedef struct _MyContextBlock* PMPDEContext;
typedef UInt32 PMPDEFlags;
typedef void* PMPDERef;
// Sync directions.
enum : Boolean { kVQSyncPaneToTicket = 0, kVQSyncTicketToPane = 1 };

struct PMPlugInHeaderInterface;

// The pane interface's function table, in slot order.
struct PMPDEInterfaceTable {
  OSStatus (*Retain)(PMPlugInHeaderInterface* object);
  // Clears *object, drops one reference and frees object and table at 0. Always 0.
  OSStatus (*Release)(PMPlugInHeaderInterface** object);
  OSStatus (*GetAPIVersion)(PMPlugInHeaderInterface* object, PMPlugInAPIVersion* version);
  // Out: context, creator, kind (borrowed), title (borrowed, left untouched without one),
  // maximum width and height.
  OSStatus (*Prologue)(PMPDEContext* context, OSType* creator, CFStringRef* kind,
                       CFStringRef* title, UInt32* maxWidth, UInt32* maxHeight);
  OSStatus (*Initialize)(PMPDEContext context, PMPDEFlags* flags, PMPDERef ref, ControlRef userPane,
                         PMPrintSession session);
  OSStatus (*Sync)(PMPDEContext context, PMPrintSession session, Boolean direction);
  // Out: two new arrays (titles, values) that the caller releases.
  OSStatus (*GetSummaryText)(PMPDEContext context, CFArrayRef* titles, CFArrayRef* values);
  OSStatus (*Open)(PMPDEContext context);
  OSStatus (*Close)(PMPDEContext context);
  OSStatus (*Terminate)(PMPDEContext context, OSStatus status);
};

// The pane interface object; each QueryInterface for it yields a new one with count 1.
struct PMPlugInHeaderInterface {
  const PMPDEInterfaceTable* vtable;  // owned by the object, freed with it
  UInt32 refCount;
};

// The instance record the factory makes: a pointer to its own IUnknown table (the fields that
// follow it), then the factory id and the reference count.
struct VQPDEInstance {
  IUnknownVTbl* vtable;  // == &table
  IUnknownVTbl table;    // reserved (null), QueryInterface, AddRef, Release
  CFUUIDRef factoryID;   // owned
  UInt32 refCount;
};

extern "C" {
// The plug-in's factory: an instance of typeUUID (the pane plug-in type) or null.
__attribute__((visibility("default"))) void* PDEPluginFactory(CFAllocatorRef allocator,
                                                              CFUUIDRef typeUUID);
}
