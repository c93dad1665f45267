// A window described as JSON (two-space indentation): the window's title, bounds and default
// button, and its controls as a tree, children in embedding order.
#include <cstdio>
#include <string>

#include "platform/toolkit/describe-internal.h"
#include "platform/toolkit/describe.h"

namespace vq::toolkit {

namespace {

std::string Bool(bool value) {
  return value ? "true" : "false";
}

std::string BoundsJson(const Rect& r) {
  return "[" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " +
         std::to_string(r.bottom) + ", " + std::to_string(r.right) + "]";
}

// Writes the members of one JSON object, one per line at the indentation.
class Members {
 public:
  Members(std::string* out, const std::string& indent) : out_(out), indent_(indent) {
    *out_ += "{";
  }
  void Add(const std::string& name, const std::string& json) {
    *out_ += (first_ ? "\n" : ",\n") + indent_ + "  " + JsonQuote(name) + ": " + json;
    first_ = false;
  }
  void End() { *out_ += "\n" + indent_ + "}"; }

 private:
  std::string* out_;
  std::string indent_;
  bool first_ = true;
};

void Describe(const VQControl& control, const std::string& indent, std::string* out) {
  bool named = control.id.signature != 0 || control.id.id != 0;
  Members members(out, indent);
  members.Add("kind", JsonQuote(std::string(VQControlKindName(control.kind))));
  members.Add("signature", named ? JsonQuote(VQSignatureText(control.id.signature)) : "null");
  members.Add("id", std::to_string(control.id.id));
  members.Add("title", JsonQuote(VQShownTitle(control)));
  members.Add("password", Bool(control.password));
  members.Add("value", std::to_string(control.value));
  members.Add("minimum", std::to_string(control.minimum));
  members.Add("maximum", std::to_string(control.maximum));
  members.Add("enabled", Bool(VQIsEffectivelyEnabled(&control)));
  members.Add("ownEnabled", Bool(control.enabled));
  members.Add("visible", Bool(VQIsEffectivelyVisible(&control)));
  members.Add("ownVisible", Bool(control.visible));
  members.Add("bounds", BoundsJson(control.bounds));
  members.Add("reference", std::to_string(control.reference));
  if (control.menu) {
    members.Add("menuEnabled", Bool(control.menu->enabled));
    std::string items = "[";
    for (size_t i = 0; i < control.menu->items.size(); ++i) {
      const VQMenuItem& item = control.menu->items[i];
      items += (i > 0 ? ",\n" : "\n") + indent + "    {\"text\": " + JsonQuote(item.text) +
               ", \"enabled\": " + Bool(item.enabled) + "}";
    }
    items += control.menu->items.empty() ? "]" : "\n" + indent + "  ]";
    members.Add("items", items);
  }
  std::string children = "[";
  for (size_t i = 0; i < control.children.size(); ++i) {
    children += (i > 0 ? ",\n" : "\n") + indent + "    ";
    Describe(*control.children[i], indent + "    ", &children);
  }
  children += control.children.empty() ? "]" : "\n" + indent + "  ]";
  members.Add("children", children);
  members.End();
}

}  // namespace

std::string DescribeWindowJson(WindowRef window) {
  if (!VQIsLive(window)) return "null";
  std::string out;
  Members members(&out, "");
  members.Add("title", JsonQuote(window->title));
  members.Add("bounds", BoundsJson(window->bounds));
  std::string button = "null";
  if (window->defaultButton) {
    button = "{\"signature\": " + JsonQuote(VQSignatureText(window->defaultButton->id.signature)) +
             ", \"id\": " + std::to_string(window->defaultButton->id.id) + "}";
  }
  members.Add("defaultButton", button);
  std::string controls = "[";
  const auto& children = window->root->children;
  for (size_t i = 0; i < children.size(); ++i) {
    controls += (i > 0 ? ",\n" : "\n") + std::string("    ");
    Describe(*children[i], "    ", &controls);
  }
  controls += children.empty() ? "]" : "\n  ]";
  members.Add("controls", controls);
  members.End();
  return out;
}

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace vq::toolkit
