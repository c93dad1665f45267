// The plug-in host: factories declared by bundles (Info.plist keys CFPlugInFactories, factory
// UUID to exported function name, and CFPlugInTypes, type UUID to an array of factory UUIDs),
// instance creation through those factories, and per-factory instance counts.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/cf/cf-uuid.h"
#include "platform/vq-api.h"

// A factory: returns a new instance (an IUnknown-style object) of typeUUID, or NULL.
typedef void* (*CFPlugInFactoryFunction)(CFAllocatorRef allocator, CFUUIDRef typeUUID);

extern "C" {

CFTypeID CFPlugInGetTypeID(void);
// Opens a plug-in bundle (same as CFBundleCreate: a plug-in is a bundle).
CFPlugInRef CFPlugInCreate(CFAllocatorRef alloc, CFURLRef plugInURL);
CFBundleRef CFPlugInGetBundle(CFPlugInRef plugIn);

// Factories of every registered plug-in that make typeUUID (a new array of CFUUIDs).
VQ_API CFArrayRef CFPlugInFindFactoriesForPlugInType(CFUUIDRef typeUUID);
VQ_API CFArrayRef CFPlugInFindFactoriesForPlugInTypeInPlugIn(CFUUIDRef typeUUID,
                                                             CFPlugInRef plugIn);
// Loads the factory's plug-in if needed and calls its factory function for typeUUID.
// NULL when the factory is unknown, does not make that type, or its function is missing.
VQ_API void* CFPlugInInstanceCreate(CFAllocatorRef allocator, CFUUIDRef factoryUUID,
                                    CFUUIDRef typeUUID);
// Registers a factory function at run time for a factory UUID (no bundle needed).
VQ_API Boolean CFPlugInRegisterFactoryFunction(CFUUIDRef factoryUUID, CFPlugInFactoryFunction func);
// Registers that factoryUUID makes typeUUID (used with CFPlugInRegisterFactoryFunction).
VQ_API Boolean CFPlugInRegisterPlugInType(CFUUIDRef factoryUUID, CFUUIDRef typeUUID);
VQ_API Boolean CFPlugInUnregisterFactory(CFUUIDRef factoryUUID);

// Called by a plug-in when it makes an instance through the factory, and when that instance
// goes away; the host keeps a live count per factory.
VQ_API void CFPlugInAddInstanceForFactory(CFUUIDRef factoryID);
VQ_API void CFPlugInRemoveInstanceForFactory(CFUUIDRef factoryID);
// The number of live instances of the factory (adds minus removes, never below 0).
VQ_API CFIndex VQPlugInGetInstanceCountForFactory(CFUUIDRef factoryID);

}  // extern "C"
