// XML property lists: dictionaries, arrays, strings, numbers, booleans, data and dates in the
// standard "plist" document format, read and written with pugixml.
#pragma once

#include "platform/cf/cf-base.h"
#include "platform/vq-api.h"

typedef enum : CFOptionFlags {
  kCFPropertyListImmutable = 0,
  kCFPropertyListMutableContainers = 1,
  kCFPropertyListMutableContainersAndLeaves = 2
} CFPropertyListMutabilityOptions;

extern "C" {

// Parses an XML property list. Returns NULL on any error and then, when errorString is not
// NULL, stores a new string describing the error there (the caller releases it).
VQ_API CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef alloc, CFDataRef xmlData,
                                                         CFOptionFlags mutabilityOption,
                                                         CFStringRef* errorString);
// Serialises a property list as an XML document; NULL when it holds an object that has no
// property-list form (or a dictionary key that is not a string).
VQ_API CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef alloc, CFPropertyListRef propertyList);
// A deep copy with the given mutability.
CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef alloc, CFPropertyListRef propertyList,
                                               CFOptionFlags mutabilityOption);

}  // extern "C"
