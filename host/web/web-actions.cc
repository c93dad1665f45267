// The page's actions: showing a pane, choosing, ticking, choosing a radio item, the general
// settings, focusing a field, keys, pastes, Print and Cancel.
#include "host/web/web-actions.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

#include "host/core/security-fields.h"
#include "host/dialog/command-actions.h"
#include "host/dialog/control-walk.h"
#include "host/dialog/field-input.h"
#include "host/web/general-settings.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/user-system.h"
#include "platform/toolkit/user-typing.h"

namespace vq::host::web {
namespace {

ActionResult Malformed(const std::string& why) {
  ActionResult result;
  result.status = 400;
  result.refusal = why;
  return result;
}

ActionResult Refused(const std::string& why) {
  ActionResult result;
  result.refusal = why;
  return result;
}

bool StringMember(const Json& action, const char* name, std::string* out) {
  auto found = action.find(name);
  if (found == action.end() || !found->is_string()) return false;
  *out = found->get<std::string>();
  return true;
}

// The character code of a named editing key, or 0.
UInt8 NamedKey(const std::string& key) {
  static const std::map<std::string, UInt8> keys = {{"Backspace", kBackspaceCharCode},
                                                    {"Delete", kDeleteCharCode},
                                                    {"ArrowLeft", kLeftArrowCharCode},
                                                    {"ArrowRight", kRightArrowCharCode},
                                                    {"ArrowUp", kUpArrowCharCode},
                                                    {"ArrowDown", kDownArrowCharCode},
                                                    {"Home", kHomeCharCode},
                                                    {"End", kEndCharCode},
                                                    {"Tab", kTabCharCode},
                                                    {"Enter", kReturnCharCode},
                                                    {"Escape", kEscapeCharCode}};
  auto found = keys.find(key);
  return found == keys.end() ? 0 : found->second;
}

// The control of a page id (SIGNATURE-NUMBER).
ControlRef FindControl(PrintDialog* dialog, const std::string& pageID) {
  const std::size_t dash = pageID.find('-');
  if (dash != 4) return nullptr;
  OSType signature = 0;
  for (int i = 0; i < 4; ++i) {
    signature = (signature << 8) | static_cast<unsigned char>(pageID[static_cast<size_t>(i)]);
  }
  char* end = nullptr;
  const long number = std::strtol(pageID.c_str() + 5, &end, 10);
  if (!end || *end != '\0' || pageID.size() == 5) return nullptr;
  const ControlID id{signature, static_cast<SInt32>(number)};
  ControlRef control = nullptr;
  return GetControlByID(dialog->window(), &id, &control) == 0 ? control : nullptr;
}

// What a field shows and where its selection is: a typed key or paste that changes neither
// was refused.
std::pair<std::string, std::pair<SInt16, SInt16>> FieldLook(ControlRef field) {
  ControlEditTextSelectionRec selection{0, 0};
  GetControlData(field, 0, kControlEditTextSelectionTag, sizeof selection, &selection, nullptr);
  return {ControlText(field), {selection.selStart, selection.selEnd}};
}

// What an insertion put into a field that held before and now holds after: after less the
// longest common start and end of the two (whole characters).
std::string InsertedPart(const std::string& before, const std::string& after) {
  auto continuation = [](const std::string& text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  std::size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  while (start > 0 && (continuation(before, start) || continuation(after, start))) --start;
  std::size_t end = 0;  // bytes in common at the end, within what follows the common start
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
    ++end;
  }
  while (end > 0 && continuation(after, after.size() - end)) --end;
  return after.substr(start, after.size() - start - end);
}

// The note under a field for text it did not take whole, with the field's rule: which
// characters (never a password's), or how many and where.
std::string DroppedNote(const std::string& name, bool paste, const std::string& given,
                        const std::string& held) {
  const SecurityField* field = FindSecurityField(name);
  if (!field) return "the field did not take all of the text";
  if (!paste) {
    const std::string rule = " (it takes " + std::string(field->takes) + ", at most " +
                             std::to_string(field->maxBytes) + " bytes)";
    return std::string("The ") + field->label + " did not take " +
           (field->password ? std::string("the key typed") : "\"" + given + "\"") + rule + ".";
  }
  std::string note = DroppedTextNote(*field, true, std::string(), given, held);
  if (!note.empty()) note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  return note + ".";
}

std::string Why(OSStatus status) {
  if (status == errControlHiddenOrDisabled || status == errCouldntSetFocus) {
    return "not available: the control is disabled";
  }
  return "refused with status " + std::to_string(status);
}

}  // namespace

ActionResult ApplyAction(PrintDialog* dialog, const Json& action, PageSettings* page) {
  std::string kind;
  if (!action.is_object() || !StringMember(action, "action", &kind)) {
    return Malformed("an action is an object with an \"action\" member");
  }
  if (kind == "state") return ActionResult{};
  if (kind == "print") {
    ActionResult result;
    result.print = true;
    return result;
  }
  if (kind == "cancel") {
    ActionResult result;
    result.cancel = true;
    return result;
  }
  if (kind == "show") {
    auto pane = action.find("pane");
    if (pane == action.end() || !pane->is_number_integer() || *pane < 0 ||
        *pane >= static_cast<long>(dialog->panes().size())) {
      return Malformed("show needs the number of a pane");
    }
    DialogPane* target = dialog->panes()[pane->get<std::size_t>()].get();
    if (target->initStatus != 0 || !target->prologued) return Refused("the pane is not available");
    dialog->SwitchTo(target);
    return ActionResult{};
  }
  if (kind == "choose") {
    std::string keyword;
    std::string choice;
    if (!StringMember(action, "keyword", &keyword) || !StringMember(action, "choice", &choice)) {
      return Malformed("choose needs a keyword and a choice");
    }
    std::string error;
    if (!dialog->Choose({keyword, choice}, &error)) return Refused(error);
    return ActionResult{};
  }
  if (kind == "leave") {
    dialog->LeaveFields();
    return ActionResult{};
  }
  if (kind == "setting") return ChangeGeneralSetting(dialog, action, page);
  if (kind == "radio") {
    std::string id;
    auto item = action.find("item");
    if (!StringMember(action, "control", &id) || item == action.end() ||
        !item->is_number_integer() || *item < 1 || *item > 255) {
      return Malformed("radio needs a control and an item number");
    }
    ControlRef control = FindControl(dialog, id);
    if (!control || KindOf(control) != ShownKind::kRadioGroup)
      return Refused("no such radio group");
    const OSStatus status =
        vq::toolkit::ChooseRadioItem(control, static_cast<MenuItemIndex>(item->get<int>()));
    return status == noErr ? ActionResult{} : Refused(Why(status));
  }
  if (kind == "focus" || kind == "key" || kind == "paste") {
    // Every member is checked before anything is done.
    std::string name;
    std::string key;
    std::string text;
    bool shift = false;
    if (!StringMember(action, "field", &name)) return Malformed(kind + " needs a field");
    if (kind == "key") {
      if (!StringMember(action, "key", &key) || key.empty()) return Malformed("key needs a key");
      auto shiftMember = action.find("shift");
      if (shiftMember != action.end() && !shiftMember->is_boolean()) {
        return Malformed("shift is true or false");
      }
      shift = shiftMember != action.end() && shiftMember->get<bool>();
    }
    if (kind == "paste" && !StringMember(action, "text", &text)) {
      return Malformed("paste needs a text");
    }
    ControlRef field = SecurityFieldIn(dialog->window(), name);
    if (!field) return Refused("no field " + name);
    // The page's keys go where its caret is.
    OSStatus status = FocusForInput(dialog->window(), field, FocusCaret::kKept);
    if (status != noErr) return Refused(Why(status));
    vq::toolkit::ClearBeeps();
    const auto before = FieldLook(field);
    const std::string textBefore = vq::toolkit::FieldText(field);
    bool typed = kind == "paste";  // text that should have changed the field
    FieldStroke stroke;
    if (kind == "key") {
      if (const UInt8 named = NamedKey(key)) {
        stroke.kind = FieldStroke::Kind::kKey;
        stroke.key = named;
        stroke.modifiers = shift ? UInt32{shiftKey} : 0;
      } else {
        // One character (UTF-8) as the keyboard types it; the toolkit refuses invalid text.
        stroke.text = key;
        typed = true;
      }
    } else if (kind == "paste") {
      stroke.kind = FieldStroke::Kind::kPaste;
      stroke.text = text;
    }
    if (kind != "focus") status = MakeStroke(dialog->window(), field, stroke);
    if (status == paramErr && stroke.kind == FieldStroke::Kind::kType && typed) {
      return Malformed("key is not UTF-8 text");
    }
    if (status == paramErr && stroke.kind == FieldStroke::Kind::kPaste) {
      return Malformed("the pasted text is not UTF-8");
    }
    if (status != noErr) return Refused(Why(status));
    // Text the field did not take whole is told under the field, with what it takes.
    if (typed) {
      const std::string given = kind == "paste" ? text : key;
      const std::string held = InsertedPart(textBefore, vq::toolkit::FieldText(field));
      if (held != given) return Refused(DroppedNote(name, kind == "paste", given, held));
    }
    // The field's key filter or length check beeps at what it refuses; the page shows why.
    if (!vq::toolkit::Beeps().empty() || (typed && FieldLook(field) == before)) {
      return Refused(kind == "paste" ? "the field did not take all of the text"
                                     : "the field did not take the key");
    }
    return ActionResult{};
  }
  return Malformed("unknown action \"" + kind + "\"");
}

}  // namespace vq::host::web
