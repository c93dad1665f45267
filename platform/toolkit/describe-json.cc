// A window described as JSON (two-space indentation): the window's title, bounds and default
// button, and its controls as a tree, children in embedding order.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/toolkit/describe-internal.h"
#include "platform/toolkit/describe.h"

namespace vq::toolkit {

namespace {

using Json = nlohmann::ordered_json;

// Builds the description by recursion: DescribeWindowJson writes the window's own fields, then
// Describe turns each control into an object and descends into its children. ordered_json keeps
// insertion order, so the order of the assignments is the order of the output. The root control is
// left out and its children form the top-level list.
Json BoundsJson(const Rect& r) {
  return Json::array({r.top, r.left, r.bottom, r.right});
}

Json Describe(const VQControl& control) {
  // Only {0, 0} counts as unnamed and gets a null signature; {0, 5} still gets a string of four
  // escaped zero bytes.
  const bool named = control.id.signature != 0 || control.id.id != 0;
  Json json;
  json["kind"] = std::string(VQControlKindName(control.kind));
  json["signature"] = named ? Json(VQSignatureText(control.id.signature)) : Json(nullptr);
  json["id"] = control.id.id;
  json["title"] = VQShownTitle(control);
  json["password"] = control.password;
  json["value"] = control.value;
  json["minimum"] = control.minimum;
  json["maximum"] = control.maximum;
  // Effective states are worked out from the enclosing controls, and the own flags beside them
  // show whether the control or a container is responsible.
  json["enabled"] = VQIsEffectivelyEnabled(&control);
  json["ownEnabled"] = control.enabled;
  json["visible"] = VQIsEffectivelyVisible(&control);
  json["ownVisible"] = control.visible;
  json["bounds"] = BoundsJson(control.bounds);
  json["reference"] = control.reference;
  // The menu keys appear only for controls that have a menu, so readers must allow for their
  // absence.
  if (control.menu) {
    json["menuEnabled"] = control.menu->enabled;
    Json items = Json::array();
    for (const VQMenuItem& item : control.menu->items) {
      items.push_back({{"text", item.text}, {"enabled", item.enabled}});
    }
    json["items"] = std::move(items);
  }
  Json children = Json::array();
  for (const auto& child : control.children) children.push_back(Describe(*child));
  json["children"] = std::move(children);
  return json;
}

}  // namespace

std::string DescribeWindowJson(WindowRef window) {
  if (!VQIsLive(window)) return "null";
  Json json;
  json["title"] = window->title;
  json["bounds"] = BoundsJson(window->bounds);
  // Set to null first so that the key is present, in the same place, even without a default
  // button.
  json["defaultButton"] = nullptr;
  if (window->defaultButton) {
    json["defaultButton"] = {{"signature", VQSignatureText(window->defaultButton->id.signature)},
                             {"id", window->defaultButton->id.id}};
  }
  Json controls = Json::array();
  for (const auto& child : window->root->children) controls.push_back(Describe(*child));
  json["controls"] = std::move(controls);
  // Texts that are not UTF-8 are shown with replacement characters rather than refused.
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vq::toolkit
