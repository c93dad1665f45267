// Reading XML property lists: the plist document (with or without its DOCTYPE) into strings,
// numbers, booleans, data, arrays, dictionaries and dates (kept as their text).
#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bytes/base64.h"
#include "platform/cf/cf-array.h"
#include "platform/cf/cf-boolean.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-number.h"
#include "platform/cf/cf-property-list.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/property-list-date-internal.h"
#include "platform/cf/scoped-cf.h"

namespace {

using vq::ScopedCF;

// Nesting deeper than this is refused, so that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 512;

// Parses an XML property list into core objects by walking the pugixml tree recursively. The entry
// point loads the document, steps through an optional plist wrapper to its single value and gives
// that to Read, which picks a method by element name. Containers call Read again for their
// children with a greater depth. A null result means failure at any level: it passes straight up,
// partial containers are released on the way, and the message noted at the point of failure
// becomes the caller's error string.
class Reader {
 public:
  explicit Reader(CFOptionFlags mutability) : mutability_(mutability) {}

  // A new object for element, or NULL with error() set.
  CFPropertyListRef Read(const pugi::xml_node& element, int depth);
  const std::string& error() const { return error_; }

 private:
  CFPropertyListRef Fail(const std::string& message) {
    // The first message wins, as it names the innermost cause. It is never cleared, so a Reader
    // serves one document.
    if (error_.empty()) error_ = message;
    return nullptr;
  }
  CFPropertyListRef ReadString(const pugi::xml_node& element);
  CFPropertyListRef ReadInteger(const pugi::xml_node& element);
  CFPropertyListRef ReadReal(const pugi::xml_node& element);
  CFPropertyListRef ReadData(const pugi::xml_node& element);
  CFPropertyListRef ReadArray(const pugi::xml_node& element, int depth);
  CFPropertyListRef ReadDict(const pugi::xml_node& element, int depth);

  // Any value but immutable leaves containers mutable, and strings become mutable only with the
  // containers-and-leaves option.
  CFOptionFlags mutability_;
  std::string error_;
};

// The element's text: its character data and CDATA sections, in order.
std::string TextOf(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      // Pieces are joined without a separator: "one" followed by a CDATA section "two" gives
      // "onetwo".
      text += child.value();
    }
  }
  return text;
}

// True when element has child elements (which no scalar may have).
bool HasChildElements(const pugi::xml_node& element) {
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// " 42\n" gives "42", and text of nothing but white space gives an empty string, which the number
// readers refuse.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

CFPropertyListRef Reader::ReadString(const pugi::xml_node& element) {
  std::u16string units;
  // The text is not trimmed, since spaces around a string belong to its value.
  if (!vq::cf::FromUTF8(TextOf(element), &units)) return Fail("string is not valid UTF-8");
  return vq::cf::String::Create(std::move(units),
                                mutability_ == kCFPropertyListMutableContainersAndLeaves);
}

CFPropertyListRef Reader::ReadInteger(const pugi::xml_node& element) {
  const std::string text = Trimmed(TextOf(element));
  if (text.empty()) return Fail("empty integer");
  const bool negative = text[0] == '-';
  // The sign is taken off by hand so that it can stand before a hex prefix. For "-0x10", start is
  // 1, digits becomes 3, strtoull reads "10" in base 16 as 16, and the result is -16. Without a
  // prefix the base is 10, so "010" is ten.
  const size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  int base = 10;
  size_t digits = start;
  if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0) {
    base = 16;
    digits += 2;
  }
  // Catches a lone sign or a bare "0x".
  if (digits >= text.size()) return Fail("integer without digits: " + text);
  char* end = nullptr;
  // strtoull sets errno only on error, so an old ERANGE would otherwise look like an overflow.
  errno = 0;
  const unsigned long long magnitude = std::strtoull(text.c_str() + digits, &end, base);
  // strtoull would accept a sign of its own, so a second one, as in "--5", is refused here.
  if (*end != '\0' || errno == ERANGE || text[digits] == '-' || text[digits] == '+') {
    return Fail("bad integer: " + text);
  }
  int64_t value;
  if (negative) {
    // The negative side reaches one further than the positive: 9223372036854775808 is allowed only
    // with a minus sign.
    if (magnitude > 0x8000000000000000ULL) return Fail("integer out of range: " + text);
    // Negating while unsigned avoids signed overflow for the lowest value, whose magnitude has no
    // positive int64_t.
    value = static_cast<int64_t>(0 - magnitude);
  } else {
    if (magnitude > 0x7FFFFFFFFFFFFFFFULL) return Fail("integer out of range: " + text);
    value = static_cast<int64_t>(magnitude);
  }
  return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
}

CFPropertyListRef Reader::ReadReal(const pugi::xml_node& element) {
  const std::string text = Trimmed(TextOf(element));
  double value;
  // These spellings include the ones the writer uses for values that are not finite.
  if (text == "nan") {
    value = NAN;
  } else if (text == "+infinity" || text == "infinity" || text == "inf") {
    value = INFINITY;
  } else if (text == "-infinity" || text == "-inf") {
    value = -INFINITY;
  } else {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The empty text needs its own test, because strtod then stops at the terminator just as it
    // does after a full number.
    if (text.empty() || *end != '\0') return Fail("bad real: " + text);
  }
  return CFNumberCreate(nullptr, kCFNumberFloat64Type, &value);
}

CFPropertyListRef Reader::ReadData(const pugi::xml_node& element) {
  auto bytes = vq::bytes::Base64Decode(TextOf(element));
  if (!bytes) return Fail("bad base64 in data");
  return CFDataCreate(nullptr, bytes->data(), static_cast<CFIndex>(bytes->size()));
}

CFPropertyListRef Reader::ReadArray(const pugi::xml_node& element, int depth) {
  ScopedCF<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    // The array retains what is appended, so this scoped reference can be dropped at the end of
    // each round.
    ScopedCF<CFPropertyListRef> value(Read(child, depth + 1));
    if (!value) return nullptr;
    CFArrayAppendValue(array.get(), value.get());
  }
  // The container is built mutable in either case. The immutable option returns a copy, and the
  // working array is released on return.
  if (mutability_ != kCFPropertyListImmutable) return array.release();
  return CFArrayCreateCopy(nullptr, array.get());
}

CFPropertyListRef Reader::ReadDict(const pugi::xml_node& element, int depth) {
  ScopedCF<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  pugi::xml_node child = element.first_child();
  // Skips text and other nodes that are not elements; a null node ends the search.
  auto next_element = [](pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
  };
  for (child = next_element(child); child; child = next_element(child.next_sibling())) {
    if (std::string(child.name()) != "key") return Fail("dict entry without key");
    std::u16string key;
    if (!vq::cf::FromUTF8(TextOf(child), &key)) return Fail("key is not valid UTF-8");
    pugi::xml_node value_element = next_element(child.next_sibling());
    if (!value_element) return Fail("key without value");
    ScopedCF<CFPropertyListRef> value(Read(value_element, depth + 1));
    if (!value) return nullptr;
    ScopedCF<CFStringRef> key_string(vq::cf::String::Create(std::move(key), false));
    // A repeated key keeps its last value.
    CFDictionarySetValue(dict.get(), key_string.get(), value.get());
    // Moves on to the value so that the loop step finds the next key. In key, integer, key,
    // string, child goes from the first key to the integer and then to the second key.
    child = value_element;
  }
  if (mutability_ != kCFPropertyListImmutable) return dict.release();
  return CFDictionaryCreateCopy(nullptr, dict.get());
}

CFPropertyListRef Reader::Read(const pugi::xml_node& element, int depth) {
  // The root has depth 0, so depth 512 is still read and 513 is refused before any further
  // recursion.
  if (depth > kMaxDepth) return Fail("property list nested too deeply");
  const std::string name = element.name();
  if (name == "dict") return ReadDict(element, depth);
  if (name == "array") return ReadArray(element, depth);
  // Containers have been dispatched above, so every name from here on is a scalar, including true
  // and false.
  if (HasChildElements(element)) return Fail("element <" + name + "> holds elements");
  if (name == "string") return ReadString(element);
  if (name == "date") {
    std::u16string text;
    // Only the surrounding white space is removed. The date's format is not checked.
    if (!vq::cf::FromUTF8(Trimmed(TextOf(element)), &text)) return Fail("bad date");
    return new vq::cf::Date(std::move(text));
  }
  if (name == "integer") return ReadInteger(element);
  if (name == "real") return ReadReal(element);
  if (name == "true") return kCFBooleanTrue;
  if (name == "false") return kCFBooleanFalse;
  if (name == "data") return ReadData(element);
  return Fail("unknown element <" + name + ">");
}

CFStringRef MakeError(const std::string& message) {
  return CFStringCreateWithCString(nullptr, message.c_str(), kCFStringEncodingUTF8);
}

}  // namespace

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  if (errorString != nullptr) *errorString = nullptr;
  auto fail = [errorString](const std::string& message) -> CFPropertyListRef {
    if (errorString != nullptr) *errorString = MakeError(message);
    return nullptr;
  };
  if (CFGetTypeID(xmlData) != CFDataGetTypeID()) return fail("no data");
  pugi::xml_document document;
  // Parsing with parse_ws_pcdata_single keeps white space that is an element's only content, so a
  // string of one space does not come back empty. White space between elements is still dropped.
  const pugi::xml_parse_result parsed =
      document.load_buffer(CFDataGetBytePtr(xmlData), static_cast<size_t>(CFDataGetLength(xmlData)),
                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!parsed) return fail(std::string("XML error: ") + parsed.description());
  pugi::xml_node root = document.document_element();
  // The wrapper is optional: a document whose root is itself a dict or another value element is
  // read directly.
  if (std::string(root.name()) == "plist") {
    pugi::xml_node value;
    for (const pugi::xml_node& child : root.children()) {
      if (child.type() != pugi::node_element) continue;
      // The loop goes on after the first value just to detect a second one.
      if (value) return fail("plist holds more than one value");
      value = child;
    }
    if (!value) return fail("empty plist");
    root = value;
  }
  Reader reader(mutabilityOption);
  CFPropertyListRef result = reader.Read(root, 0);
  if (result == nullptr) return fail(reader.error());
  return result;
}
