// Reading a window-description file: XML through pugixml, then strict checks of every element
// and attribute, so that a mistake in a description is reported with its line instead of
// leaving a pane without its controls.
#include <charconv>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "platform/toolkit/nib-description.h"

namespace {

// Collects the first failure with its status and message.
class Parser {
 public:
  // Keeps a reference, not a copy, so the string must outlive the parser.
  explicit Parser(const std::string& xml) : xml_(xml) {}

  OSStatus Parse(VQNibDescription* out, std::string* error);

 private:
  bool Fail(OSStatus status, const pugi::xml_node& node, const std::string& message);
  bool FailAtLine(OSStatus status, int line, const std::string& message);
  int LineOf(ptrdiff_t offset) const;
  bool CheckAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> known);
  bool ParseInt(const pugi::xml_node& node, const char* name, long min, long max, long* out);
  bool ParseBool(const pugi::xml_node& node, const char* name, bool fallback, bool* out);
  bool ParseBounds(const pugi::xml_node& node, Rect* out);
  bool ParseWindow(const pugi::xml_node& node, VQNibWindow* out);
  bool ParseControl(const pugi::xml_node& node, VQNibControl* out);
  bool ParseItem(const pugi::xml_node& node, VQNibItem* out);
  bool ResolveValues(const pugi::xml_node& node, VQNibControl* control);
  bool CheckWindowControls(const VQNibControl& control, std::set<std::pair<OSType, SInt32>>* ids,
                           int* defaults);

  const std::string& xml_;
  // Doubles as the "already failed" flag: while it is noErr, no message has been recorded.
  OSStatus status_ = noErr;
  std::string message_;
};

// Walks the tree from the root down. The helpers record a failure themselves and return false, so
// the outcome is read from status_ at the end and the results of Fail can be dropped here. Windows
// read before a failure stay in *out, which is why VQParseNib passes a local description.
OSStatus Parser::Parse(VQNibDescription* out, std::string* error) {
  pugi::xml_document document;
  // The default parse options drop comments and whitespace-only text, so indentation between
  // elements never reaches the checks for stray nodes, while other text does.
  pugi::xml_parse_result result = document.load_buffer(xml_.data(), xml_.size());
  if (!result) {
    status_ = nibMalformedErr;
    message_ = "line " + std::to_string(LineOf(result.offset)) + ": " + result.description();
  } else {
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "nib") {
      Fail(nibMalformedErr, root, "the document element must be <nib>");
    } else if (CheckAttributes(root, {"version"})) {
      // A missing version counts as 1; a written one must be 1 too, as both limits are 1.
      long version = 1;
      if (ParseInt(root, "version", 1, 1, &version)) {
        std::set<std::string> names;
        for (pugi::xml_node child : root.children()) {
          if (child.type() != pugi::node_element || std::string_view(child.name()) != "window") {
            Fail(nibMalformedErr, child, "<nib> holds only <window> elements");
            break;
          }
          VQNibWindow window;
          if (!ParseWindow(child, &window)) break;
          // The name is recorded before the window is moved into the list, which would leave the
          // name unspecified.
          if (!names.insert(window.name).second) {
            Fail(nibMalformedErr, child, "a second window named \"" + window.name + "\"");
            break;
          }
          out->windows.push_back(std::move(window));
        }
      }
    }
  }
  if (status_ != noErr && error) *error = message_;
  return status_;
}

bool Parser::Fail(OSStatus status, const pugi::xml_node& node, const std::string& message) {
  return FailAtLine(status, LineOf(node.offset_debug()), message);
}

bool Parser::FailAtLine(OSStatus status, int line, const std::string& message) {
  // Only the first failure is kept, so a later one cannot hide the cause. The result is false in
  // either case, which lets callers fail and return in one statement.
  if (status_ == noErr) {
    status_ = status;
    message_ = "line " + std::to_string(line) + ": " + message;
  }
  return false;
}

int Parser::LineOf(ptrdiff_t offset) const {
  if (offset < 0) return 0;
  size_t end = std::min(static_cast<size_t>(offset), xml_.size());
  int line = 1;
  for (size_t i = 0; i < end; ++i) line += xml_[i] == '\n';
  return line;
}

// Turns a misspelled attribute into an error; otherwise it would be ignored and the default used
// without notice. A new attribute must therefore be added to its element's list as well as read.
bool Parser::CheckAttributes(const pugi::xml_node& node,
                             std::initializer_list<std::string_view> known) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    bool found = false;
    for (std::string_view k : known) found = found || k == name;
    if (!found) {
      return Fail(
          nibMalformedErr, node,
          "<" + std::string(node.name()) + "> has no attribute \"" + std::string(name) + "\"");
    }
  }
  return true;
}

// Callers load *out with their default first, because a missing attribute is a success. A failure
// leaves *out untouched as well.
bool Parser::ParseInt(const pugi::xml_node& node, const char* name, long min, long max, long* out) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return true;  // keeps *out
  std::string_view text = attribute.value();
  long value = 0;
  // from_chars skips no blanks and accepts no plus sign, and it stops at the first character that
  // does not fit. Comparing end with the end of the text therefore rejects "12px", where it stops
  // at the p; an empty text fails with an error code.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return Fail(nibMalformedErr, node,
                std::string(name) + "=\"" + std::string(text) + "\" is not a whole number from " +
                    std::to_string(min) + " to " + std::to_string(max));
  }
  *out = value;
  return true;
}

bool Parser::ParseBool(const pugi::xml_node& node, const char* name, bool fallback, bool* out) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    *out = fallback;
    return true;
  }
  std::string_view text = attribute.value();
  // Only these exact lower-case words pass; "1", "True" and an empty value fail.
  if (text != "true" && text != "false") {
    return Fail(nibMalformedErr, node, std::string(name) + " must be \"true\" or \"false\"");
  }
  *out = text == "true";
  return true;
}

// A missing attribute succeeds and leaves the zero rectangle, which suits a window; ParseControl
// tests for the attribute itself before calling.
bool Parser::ParseBounds(const pugi::xml_node& node, Rect* out) {
  pugi::xml_attribute attribute = node.attribute("bounds");
  if (!attribute) return true;
  std::string_view text = attribute.value();
  SInt16 values[4] = {0, 0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (SInt16& value : values) {
    while (p < end && *p == ' ') ++p;
    // Reading straight into an SInt16 makes 40000 fail as out of range. Spaces are the only
    // separators: "10,20,30,40" yields 10, then fails at the comma.
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) {
      return Fail(nibMalformedErr, node,
                  "bounds=\"" + std::string(text) +
                      "\" must be four 16-bit numbers: top left bottom right");
    }
    p = next;
  }
  while (p < end && *p == ' ') ++p;
  // Anything after the fourth number is an error, so "0 0 20 80 5" stops at the 5.
  if (p != end) {
    return Fail(nibMalformedErr, node,
                "bounds=\"" + std::string(text) + "\" has more than four numbers");
  }
  *out = Rect{values[0], values[1], values[2], values[3]};
  return true;
}

bool Parser::ParseWindow(const pugi::xml_node& node, VQNibWindow* out) {
  if (!CheckAttributes(node, {"name", "title", "bounds"}) || !ParseBounds(node, &out->bounds)) {
    return false;
  }
  // pugixml reads a missing attribute as an empty string, so a missing name fails just like an
  // empty one, and a missing title is simply empty.
  out->name = node.attribute("name").value();
  out->title = node.attribute("title").value();
  if (out->name.empty()) return Fail(nibMalformedErr, node, "a <window> needs a name");
  // Both live for one window, so another window may reuse a control ID and have its own default
  // button.
  std::set<std::pair<OSType, SInt32>> ids;
  int defaults = 0;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "control") {
      return Fail(nibMalformedErr, child, "<window> holds only <control> elements");
    }
    VQNibControl control;
    // CheckWindowControls descends into embedded controls by itself, so it runs for top-level
    // controls only. Calling it from ParseControl as well would meet an embedded ID twice and
    // report it as a duplicate.
    if (!ParseControl(child, &control) || !CheckWindowControls(control, &ids, &defaults)) {
      return false;
    }
    out->controls.push_back(std::move(control));
  }
  return true;
}

// Reads the control's own attributes, then its children, calling itself for embedded controls. On
// failure *out may be partly filled, and the callers discard it.
bool Parser::ParseControl(const pugi::xml_node& node, VQNibControl* out) {
  if (!CheckAttributes(node, {"kind", "signature", "id", "bounds", "title", "value", "min", "max",
                              "enabled", "visible", "password", "default"})) {
    return false;
  }
  std::string_view kindName = node.attribute("kind").value();
  if (kindName.empty()) return Fail(nibMalformedErr, node, "a <control> needs a kind");
  std::optional<VQControlKind> kind = VQControlKindFromName(kindName);
  if (!kind) {
    return Fail(nibUnknownControlKindErr, node,
                "unknown control kind \"" + std::string(kindName) + "\"");
  }
  out->kind = *kind;
  // Kept because CheckWindowControls sees only the finished control, not its XML node.
  out->line = LineOf(node.offset_debug());

  pugi::xml_attribute signature = node.attribute("signature");
  pugi::xml_attribute id = node.attribute("id");
  // A control with neither keeps the ID 0/0, which the duplicate check skips.
  if (static_cast<bool>(signature) != static_cast<bool>(id)) {
    return Fail(nibMalformedErr, node, "signature and id go together");
  }
  if (signature) {
    std::string_view text = signature.value();
    // The length test also protects the indexing of text[0] to text[3] below. The range test
    // rejects bytes above 0x7e whether char is signed or not.
    bool printable = text.size() == 4;
    for (char c : text) printable = printable && c >= 0x20 && c <= 0x7e;
    if (!printable) {
      return Fail(
          nibMalformedErr, node,
          "signature=\"" + std::string(text) + "\" must be four printable ASCII characters");
    }
    // The first character takes the highest byte: "abcd" becomes 0x61626364.
    out->id.signature = (static_cast<OSType>(static_cast<unsigned char>(text[0])) << 24) |
                        (static_cast<OSType>(static_cast<unsigned char>(text[1])) << 16) |
                        (static_cast<OSType>(static_cast<unsigned char>(text[2])) << 8) |
                        static_cast<OSType>(static_cast<unsigned char>(text[3]));
    long number = 0;
    if (!ParseInt(node, "id", std::numeric_limits<SInt32>::min(),
                  std::numeric_limits<SInt32>::max(), &number)) {
      return false;
    }
    out->id.id = static_cast<SInt32>(number);
  }
  // ParseBounds would accept a missing attribute, so its presence is checked here.
  if (!node.attribute("bounds")) return Fail(nibMalformedErr, node, "a <control> needs bounds");
  if (!ParseBounds(node, &out->bounds)) return false;
  out->title = node.attribute("title").value();
  if (!ParseBool(node, "enabled", true, &out->enabled) ||
      !ParseBool(node, "visible", true, &out->visible) ||
      !ParseBool(node, "password", false, &out->password) ||
      !ParseBool(node, "default", false, &out->isDefault)) {
    return false;
  }
  if (out->password && out->kind != VQControlKind::kEditText) {
    return Fail(nibMalformedErr, node, "only an edit-text control can be a password field");
  }
  if (out->isDefault && out->kind != VQControlKind::kPushButton) {
    return Fail(nibMalformedErr, node, "only a push-button can be the default button");
  }

  // Items and embedded controls go into separate lists, each in document order. For items that
  // order matters, as the default range numbers them from 1.
  for (pugi::xml_node child : node.children()) {
    std::string_view name = child.name();
    if (child.type() == pugi::node_element && name == "item") {
      if (!VQControlKindChooses(out->kind)) {
        return Fail(nibMalformedErr, child,
                    "only popup-button and radio-group controls hold <item> elements");
      }
      VQNibItem item;
      if (!ParseItem(child, &item)) return false;
      out->items.push_back(std::move(item));
    } else if (child.type() == pugi::node_element && name == "control") {
      if (!VQControlKindEmbeds(out->kind)) {
        return Fail(nibMalformedErr, child,
                    "only user-pane and group controls hold other controls");
      }
      VQNibControl embedded;
      if (!ParseControl(child, &embedded)) return false;
      out->children.push_back(std::move(embedded));
    } else {
      return Fail(nibMalformedErr, child, "a <control> holds only <item> or <control> elements");
    }
  }
  // Must follow the loop, since the default range of a choosing control is its final item count.
  return ResolveValues(node, out);
}

bool Parser::ParseItem(const pugi::xml_node& node, VQNibItem* out) {
  if (!CheckAttributes(node, {"enabled"}) || !ParseBool(node, "enabled", true, &out->enabled)) {
    return false;
  }
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
      return Fail(nibMalformedErr, child, "an <item> holds only its text");
    }
  }
  // An empty element gives an empty text and still counts as an item.
  out->text = node.text().get();
  return true;
}

// Fills in the value range the kind starts with, then the written values, and checks that the
// value lies in the range (pop-up buttons and radio groups may also say 0: nothing chosen).
bool Parser::ResolveValues(const pugi::xml_node& node, VQNibControl* control) {
  constexpr long kMin = std::numeric_limits<SInt16>::min();
  constexpr long kMax = std::numeric_limits<SInt16>::max();
  long minimum = 0;
  long maximum = 0;
  long value = 0;
  bool chooses = VQControlKindChooses(control->kind);
  if (chooses) {
    // The count becomes the maximum, which is stored as an SInt16.
    if (control->items.size() > static_cast<size_t>(kMax)) {
      return Fail(nibMalformedErr, node, "too many items");
    }
    // Three items give the range 1 to 3 with value 1. No items give minimum 1, maximum 0 and value
    // 0, an inverted range that the check below lets through.
    minimum = 1;
    maximum = static_cast<long>(control->items.size());
    value = control->items.empty() ? 0 : 1;
  } else if (control->kind == VQControlKind::kCheckBox ||
             control->kind == VQControlKind::kPushButton) {
    maximum = 1;
  }
  // Each written attribute replaces its own default only. For a kind whose range starts as 0 to 0,
  // value="5" without a max therefore fails.
  if (!ParseInt(node, "min", kMin, kMax, &minimum) ||
      !ParseInt(node, "max", kMin, kMax, &maximum) ||
      !ParseInt(node, "value", kMin, kMax, &value)) {
    return false;
  }
  // A minimum above the maximum switches the range check off. A pop-up button with three items
  // takes 0 to 3 and rejects 4.
  bool inRange = minimum > maximum || (value >= minimum && value <= maximum);
  if (!inRange && !(chooses && value == 0)) {
    return Fail(nibMalformedErr, node,
                "value " + std::to_string(value) + " lies outside min " + std::to_string(minimum) +
                    " and max " + std::to_string(maximum));
  }
  // The casts lose nothing: written numbers were held to the SInt16 range, and the item count was
  // limited above.
  control->minimum = static_cast<SInt16>(minimum);
  control->maximum = static_cast<SInt16>(maximum);
  control->value = static_cast<SInt16>(value);
  return true;
}

// Checks, for a control and everything embedded in it, that no control ID repeats within the
// window and that the window has at most one default button.
bool Parser::CheckWindowControls(const VQNibControl& control,
                                 std::set<std::pair<OSType, SInt32>>* ids, int* defaults) {
  // Controls without an ID share 0/0 and may repeat. A written signature consists of printable
  // characters and so is never 0, which means every written ID is checked.
  if (control.id.signature != 0 || control.id.id != 0) {
    // The key is the pair, so id 1 may occur once under each signature.
    if (!ids->insert({control.id.signature, control.id.id}).second) {
      return FailAtLine(
          nibMalformedErr, control.line,
          "a second control with id " + std::to_string(control.id.id) + " and the same signature");
    }
  }
  // The counter is shared by the whole recursion and rises only for default buttons, so the second
  // one, at any depth, makes it 2 and fails.
  if (control.isDefault && ++*defaults > 1) {
    return FailAtLine(nibMalformedErr, control.line, "a window has at most one default button");
  }
  for (const VQNibControl& child : control.children) {
    if (!CheckWindowControls(child, ids, defaults)) return false;
  }
  return true;
}

}  // namespace

// Parses into a local, so *out changes only on success. *error is written only on failure and may
// be null.
OSStatus VQParseNib(const std::string& xml, VQNibDescription* out, std::string* error) {
  VQNibDescription description;
  OSStatus status = Parser(xml).Parse(&description, error);
  if (status == noErr) *out = std::move(description);
  return status;
}
