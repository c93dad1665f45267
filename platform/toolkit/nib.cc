// Nib references and windows built from them.
#include "platform/toolkit/nib.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "platform/cf/cf-string.h"
#include "platform/cf/string-encoding.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/nib-description.h"
#include "platform/toolkit/toolkit-internal.h"
#include "platform/toolkit/user-nib.h"

// Reads a window-description file into a live reference and builds windows from it by name.
// Opening a path parses the whole file, then enters the reference's address in a process-wide set;
// window creation and disposal look the address up there before using what it points to. Windows
// are built by recursively copying the description, so they hold no pointers into the reference
// and outlive it. A failed open or an unknown window name leaves a message, which later successes
// do not clear.
struct VQNib {
  std::string path;
  VQNibDescription description;
};

namespace {

// Live nib references and the message of the latest failed load; never destroyed.
struct NibState {
  std::unordered_set<const VQNib*> live;
  std::string lastError;
};

NibState& State() {
  static NibState* state = new NibState;
  return *state;
}

// Builds a control and its subtree from the description, inside container.
void Instantiate(const VQNibControl& description, VQControl* container, VQWindow* window) {
  auto control = VQNewControl(description.kind);
  control->id = description.id;
  control->bounds = description.bounds;
  if (control->edit) {
    // An edit field's title is its starting text.
    std::optional<std::u16string> text = vq::cf::Decode(description.title, kCFStringEncodingUTF8);
    // A title that does not decode leaves the field's text as VQNewControl made it; the window is
    // still built.
    if (text) VQEditSetText(control->edit.get(), *text);
  } else {
    control->title = description.title;
  }
  // These go straight into the fields, without the pinning of VQStoreControlValue, so the order of
  // range and value does not matter.
  control->minimum = description.minimum;
  control->maximum = description.maximum;
  control->value = description.value;
  control->enabled = description.enabled;
  control->visible = description.visible;
  control->password = description.password;
  if (control->menu) {
    for (const VQNibItem& item : description.items) {
      control->menu->items.push_back(VQMenuItem{item.text, item.enabled, std::nullopt});
    }
  }
  // The move empties control, so the children below need the returned pointer as their container.
  VQControl* adopted = VQAdoptControl(container, std::move(control));
  // A parent is handled before its children, so if both are marked default, the child, coming
  // later, wins.
  if (description.isDefault) window->defaultButton = adopted;
  for (const VQNibControl& child : description.children) Instantiate(child, adopted, window);
}

}  // namespace

OSStatus CreateNibReferenceWithPath(const char* path, IBNibRef* outNibRef) {
  if (!outNibRef) return paramErr;
  *outNibRef = nullptr;
  if (!path) return paramErr;
  NibState& state = State();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    state.lastError = std::string(path) + ": no such window description";
    return nibFileNotFoundErr;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  auto nib = std::make_unique<VQNib>();
  nib->path = path;
  std::string error;
  OSStatus status = VQParseNib(contents.str(), &nib->description, &error);
  if (status != noErr) {
    state.lastError = std::string(path) + ": " + error;
    return status;
  }
  // Only a fully parsed nib gets here; on the earlier returns the unique_ptr frees it, and its
  // address never enters the set.
  state.live.insert(nib.get());
  *outNibRef = nib.release();
  return noErr;
}

OSStatus CreateWindowFromNib(IBNibRef nibRef, CFStringRef windowName, WindowRef* outWindow) {
  if (!outWindow) return paramErr;
  *outWindow = nullptr;
  NibState& state = State();
  if (!nibRef || state.live.count(nibRef) == 0 || !windowName) return paramErr;
  std::string name;
  if (!VQCopyUtf8(windowName, &name)) return paramErr;
  for (const VQNibWindow& description : nibRef->description.windows) {
    // The first window with the name is used; a later duplicate is never reached.
    if (description.name != name) continue;
    std::unique_ptr<VQWindow> window = VQNewWindow(description.title, description.bounds);
    for (const VQNibControl& control : description.controls) {
      Instantiate(control, window->root.get(), window.get());
    }
    *outWindow = window.release();
    return noErr;
  }
  state.lastError = nibRef->path + ": no window named \"" + name + "\"";
  return nibWindowNotFoundErr;
}

void DisposeNibReference(IBNibRef nibRef) {
  NibState& state = State();
  // Erasing also tests membership, so disposing of the same reference twice does nothing the
  // second time.
  if (!nibRef || state.live.erase(nibRef) == 0) return;
  delete nibRef;
}

void VQSetNibError(const std::string& message) {
  State().lastError = message;
}

namespace vq::toolkit {

std::string LastNibError() {
  return State().lastError;
}

}  // namespace vq::toolkit
