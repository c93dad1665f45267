// Writing XML property lists: the plist document with tab indentation, dictionary keys in
// sorted order (so equal lists give equal files), <data> as base64 and reals in their
// shortest round-trip form. No DOCTYPE line is written; readers do not need one.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "bytes/base64.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-boolean.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/property-list-date-internal.h"

namespace {

// Builds an XML document from a tree of core objects and serializes it to a data object; deep
// copying is this followed by the reader. Write picks the element by type and recurses into
// arrays, and through WriteDict into dictionaries, appending each node to its parent as it goes. A
// false result from any level abandons the whole document, so no partial list is returned. The
// depth limit counts from 0 as the reader's does, so nesting accepted here is accepted there, and
// a container that holds itself fails instead of recursing forever.
constexpr int kMaxDepth = 512;

// Declared ahead because WriteDict and Write call each other.
bool Write(CFPropertyListRef value, pugi::xml_node parent, int depth);

bool WriteDict(CFDictionaryRef dict, pugi::xml_node parent, int depth) {
  const CFIndex count = CFDictionaryGetCount(dict);
  std::vector<const void*> keys(static_cast<size_t>(count));
  std::vector<const void*> values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
  // Indices are sorted instead of the keys, so that keys[i] and values[i] stay a pair. Keys "b",
  // "a" start with order 0, 1 and end with 1, 0.
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // Must be checked before the sort, whose comparison casts every key to a string.
    if (CFGetTypeID(keys[i]) != CFStringGetTypeID()) return false;
    order[i] = i;
  }
  // The order is by UTF-16 code unit, not by language: "B" comes before "a".
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return vq::cf::TextOf(static_cast<CFStringRef>(keys[a])) <
           vq::cf::TextOf(static_cast<CFStringRef>(keys[b]));
  });
  pugi::xml_node element = parent.append_child("dict");
  for (size_t i : order) {
    element.append_child("key").text().set(
        vq::cf::ToUTF8(vq::cf::TextOf(static_cast<CFStringRef>(keys[i]))).c_str());
    if (!Write(values[i], element, depth + 1)) return false;
  }
  return true;
}

bool WriteNumber(CFNumberRef number, pugi::xml_node parent) {
  char text[64];
  std::to_chars_result result;
  if (CFNumberIsFloatType(number)) {
    double value = 0;
    CFNumberGetValue(number, kCFNumberFloat64Type, &value);
    pugi::xml_node element = parent.append_child("real");
    // Values that are not finite are handled first, in spellings the reader matches by name.
    if (std::isnan(value)) {
      element.text().set("nan");
      return true;
    }
    if (std::isinf(value)) {
      element.text().set(value > 0 ? "+infinity" : "-infinity");
      return true;
    }
    // to_chars writes no terminator, so one byte is held back for it. A double 1.0 comes out as
    // "1", and the real element is what keeps it a floating-point value when read back.
    result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    element.text().set(text);
    return true;
  }
  int64_t value = 0;
  CFNumberGetValue(number, kCFNumberSInt64Type, &value);
  result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  parent.append_child("integer").text().set(text);
  return true;
}

bool Write(CFPropertyListRef value, pugi::xml_node parent, int depth) {
  if (value == nullptr || depth > kMaxDepth) return false;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) {
    parent.append_child("string").text().set(
        vq::cf::ToUTF8(vq::cf::TextOf(static_cast<CFStringRef>(value))).c_str());
    return true;
  }
  if (type == vq::cf::Date::kTypeID) {
    parent.append_child("date").text().set(
        vq::cf::ToUTF8(static_cast<const vq::cf::Date*>(value)->text).c_str());
    return true;
  }
  if (type == CFNumberGetTypeID()) return WriteNumber(static_cast<CFNumberRef>(value), parent);
  if (type == CFBooleanGetTypeID()) {
    // A boolean has no text; the element's name is its value.
    parent.append_child(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "true" : "false");
    return true;
  }
  if (type == CFDataGetTypeID()) {
    const auto data = static_cast<CFDataRef>(value);
    const std::string text = vq::bytes::Base64Encode(CFDataGetBytePtr(data),
                                                     static_cast<size_t>(CFDataGetLength(data)), 0);
    parent.append_child("data").text().set(text.c_str());
    return true;
  }
  if (type == CFArrayGetTypeID()) {
    const auto array = static_cast<CFArrayRef>(value);
    pugi::xml_node element = parent.append_child("array");
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      if (!Write(CFArrayGetValueAtIndex(array, i), element, depth + 1)) return false;
    }
    return true;
  }
  if (type == CFDictionaryGetTypeID()) {
    return WriteDict(static_cast<CFDictionaryRef>(value), parent, depth);
  }
  // A type with no property-list element, such as a UUID object, makes the whole write fail.
  return false;
}

}  // namespace

CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList) {
  pugi::xml_document document;
  // The declaration must be the document's first node. pugixml would add a plain one if none were
  // there, and this one also names the encoding.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node plist = document.append_child("plist");
  plist.append_attribute("version") = "1.0";
  // The partly built tree is dropped with the local document.
  if (!Write(propertyList, plist, 0)) return nullptr;
  std::ostringstream out;
  document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                      static_cast<CFIndex>(text.size()));
}

// Copies by writing to XML and reading back, so strings, numbers and containers are new objects
// with the mutability asked for. Null means that either half failed; no message is passed on.
CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef propertyList,
                                               CFOptionFlags mutabilityOption) {
  CFDataRef data = CFPropertyListCreateXMLData(nullptr, propertyList);
  if (data == nullptr) return nullptr;
  CFPropertyListRef copy =
      CFPropertyListCreateFromXMLData(nullptr, data, mutabilityOption, nullptr);
  // The copy holds nothing from the XML bytes, so they can be released whether or not reading
  // succeeded.
  CFRelease(data);
  return copy;
}
