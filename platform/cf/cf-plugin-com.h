// The generic interface every plug-in instance answers: a table whose first slot is reserved,
// then QueryInterface, AddRef and Release, reached through the instance's first field.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/cf/cf-uuid.h"

typedef SInt32 HRESULT;
typedef UInt32 ULONG;
typedef void* LPVOID;
typedef CFUUIDBytes REFIID;

enum : HRESULT {
  S_OK = 0,
  E_NOINTERFACE = static_cast<HRESULT>(0x80000004U),
  E_POINTER = static_cast<HRESULT>(0x80000005U),
  E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002U)
};

// The function table of the generic interface.
struct IUnknownVTbl {
  void* reserved;
  HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv);
  ULONG (*AddRef)(void* thisPointer);
  ULONG (*Release)(void* thisPointer);
};

// The generic interface's identifier, 00000000-0000-0000-C000-000000000046.
#define IUnknownUUID                                                                            \
  CFUUIDGetConstantUUIDWithBytes(kCFAllocatorDefault, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, \
                                 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)
