// The interface the two test plug-ins offer: the generic interface's slots, then Answer.
#pragma once

#include "platform/cf/cf.h"

// The function table behind a test plug-in instance.
struct TestPlugInInterface {
  void* reserved;
  HRESULT (*QueryInterface)(void* thisPointer, REFIID iid, LPVOID* ppv);
  ULONG (*AddRef)(void* thisPointer);
  ULONG (*Release)(void* thisPointer);
  // What this plug-in's internal function answers.
  int (*Answer)(void* thisPointer);
};
