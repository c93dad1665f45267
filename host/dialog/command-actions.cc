// Making the command line's actions in the dialog: their order, and the notes on what they did
// not do as given.
#include "host/dialog/command-actions.h"

#include <algorithm>
#include <cstddef>

#include "host/core/name-match.h"
#include "host/core/security-fields.h"

namespace vq::host {
namespace {

const char* OptionName(ActionKind kind) {
  switch (kind) {
    case ActionKind::kType:
      return "--type";
    case ActionKind::kPaste:
      return "--paste";
    case ActionKind::kCommit:
      return "--commit";
    case ActionKind::kClear:
      return "--clear";
    case ActionKind::kUserType:
      return "--user-type";
    default:
      return "--choose";
  }
}

// The text's characters, each as its UTF-8 bytes (a stray byte stands alone).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// "3", "3 and 5", "9 to 11": positions from 1, runs joined.
std::string Positions(const std::vector<std::size_t>& positions) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
    runs.push_back(j == i ? std::to_string(positions[i])
                          : std::to_string(positions[i]) + " to " + std::to_string(positions[j]));
    i = j + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  }
  return text;
}

std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::vector<DialogAction> OrderActions(PrintDialog& dialog,
                                       const std::vector<DialogAction>& actions) {
  std::vector<bool> security;
  for (const DialogAction& action : actions) security.push_back(dialog.IsSecurityAction(action));
  std::vector<DialogAction> ordered;
  bool securityMade = false;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (!security[i]) {
      ordered.push_back(actions[i]);
    } else if (!securityMade) {
      securityMade = true;
      for (std::size_t j = i; j < actions.size(); ++j) {
        if (security[j]) ordered.push_back(actions[j]);
      }
    }
  }
  return ordered;
}

std::string FieldActionNote(const DialogAction& action, const std::string& before,
                            const std::string& after) {
  const SecurityField* field = FindSecurityField(action.name);
  if (!field || action.kind == ActionKind::kChoose || action.kind == ActionKind::kUserType) {
    return std::string();
  }
  const std::string intended = action.kind == ActionKind::kClear ? "" : before + action.text;
  if (after == intended) return std::string();
  return std::string(OptionName(action.kind)) + " " + action.name + ": " +
         DroppedTextNote(*field, action.kind == ActionKind::kPaste, before, action.text, after);
}

std::string DroppedTextNote(const SecurityField& field, bool paste, const std::string& before,
                            const std::string& text, const std::string& after) {
  const std::string rule = " (it takes " + std::string(field.takes) + ", at most " +
                           std::to_string(field.maxBytes) + " bytes)";
  const std::vector<std::string> earlier = Characters(before);
  const std::vector<std::string> given = Characters(text);
  const std::vector<std::string> held = Characters(after);
  // The field only drops characters: what it holds is what was there and what came, less some.
  std::vector<std::size_t> dropped;
  std::vector<std::string> droppedText;
  std::size_t k = 0;
  bool subsequence = true;
  for (std::size_t i = 0; i < earlier.size() + given.size(); ++i) {
    const std::string& c = i < earlier.size() ? earlier[i] : given[i - earlier.size()];
    if (k < held.size() && held[k] == c) {
      ++k;
    } else if (i < earlier.size()) {
      subsequence = false;  // the text that was there changed too
    } else {
      dropped.push_back(i - earlier.size() + 1);
      droppedText.push_back(c);
    }
  }
  if (!subsequence || k != held.size() || dropped.empty()) {
    return std::string("the ") + field.label + " changed the text given" + rule;
  }
  // A paste that would not fit inserts nothing; one that fits but was refused whole says which
  // characters the field does not take.
  if (paste && dropped.size() == given.size() &&
      before.size() + text.size() > static_cast<std::size_t>(field.maxBytes)) {
    return "nothing was pasted: the " + Count(given.size(), "character") + " do not fit into the " +
           field.label + rule;
  }
  std::string note = std::string("the ") + field.label + " did not take " +
                     std::to_string(dropped.size()) + " of the " + Count(given.size(), "character");
  // A password's characters stay unsaid: where they stood tells the user which to check
  // without showing the password to whoever sees the terminal or a log of it.
  if (field.password) {
    note += ", at position" + std::string(dropped.size() == 1 ? " " : "s ") + Positions(dropped);
  } else {
    for (std::size_t i = 0; i < dropped.size(); ++i) {
      note += (i == 0 ? ": \"" : ", \"") + droppedText[i] + "\" at " + std::to_string(dropped[i]);
    }
  }
  return note + rule;
}

bool ApplyActions(PrintDialog& dialog, const std::vector<DialogAction>& actions,
                  std::vector<std::string>* notes, std::string* error,
                  std::vector<ChoiceChange>* changes) {
  const std::size_t alertsBefore = dialog.Alerts().size();
  for (const DialogAction& action : OrderActions(dialog, actions)) {
    bool done = false;
    std::string before;
    const std::vector<ShownChoice> choicesBefore = ShownChoices(&dialog);
    const std::size_t alertsAtAction = dialog.Alerts().size();
    switch (action.kind) {
      case ActionKind::kChoose:
        done = dialog.Choose({action.name, action.text}, error);
        break;
      case ActionKind::kUserType:
        done = dialog.ChooseUserType(action.name, error);
        break;
      default:
        before = dialog.SecurityFieldText(action.name);
        done = dialog.ActOnField(action, error);
        if (done) {
          const std::string note =
              FieldActionNote(action, before, dialog.SecurityFieldText(action.name));
          if (!note.empty()) notes->push_back(note);
        }
        break;
    }
    // A refused choice's message says what blocks it; other refusals name the action.
    if (!done) {
      if (action.kind != ActionKind::kChoose) *error = "refused " + *error;
      return false;
    }
    // Every pane is brought up to date with the action, and what the dialog changed besides
    // the action's own choice is told with why.
    dialog.RefreshPanes();
    const std::vector<ShownChoice> choicesAfter = ShownChoices(&dialog);
    std::string chosen;
    for (const ShownChoice& shown : choicesAfter) {
      if (action.kind == ActionKind::kChoose && MatchName({shown.keyword}, action.name)) {
        chosen = shown.keyword;
      }
    }
    const std::vector<std::string> alerts = dialog.Alerts();
    const std::vector<std::string> raised(
        alerts.begin() + static_cast<std::ptrdiff_t>(std::min(alertsAtAction, alerts.size())),
        alerts.end());
    std::string cause = ChoiceInWords(choicesAfter, chosen);
    if (action.kind == ActionKind::kUserType) cause = "the user type " + action.name;
    if (changes) {
      for (ChoiceChange& change :
           ChoiceChanges(dialog, choicesBefore, choicesAfter, chosen, raised, cause)) {
        changes->push_back(std::move(change));
      }
    }
  }
  // The focus leaves the last field, whose text is then checked as when a user clicks away.
  dialog.LeaveFields();
  const std::vector<std::string> alerts = dialog.Alerts();
  notes->insert(notes->end(), alerts.begin() + static_cast<std::ptrdiff_t>(alertsBefore),
                alerts.end());
  return true;
}

}  // namespace vq::host
