// The command line's choices and field actions made in the dialog as one request: the Security
// pane's actions are made together, so that the dialog does not leave that pane (which saves it,
// switching off a feature whose key is still empty) before the key typed later on the line has
// reached it; and everything the request did not do as given is reported.
#pragma once

#include <string>
#include <vector>

#include "host/core/command-line.h"
#include "host/core/security-fields.h"
#include "host/dialog/choice-changes.h"
#include "host/dialog/print-dialog.h"

namespace vq::host {

// The actions in the order they are made: the command line's, except that every action of the
// Security pane is made, in its own order, at the place of the first of them. Only that pane's
// place among the others moves; its options constrain none of theirs.
std::vector<DialogAction> OrderActions(PrintDialog& dialog,
                                       const std::vector<DialogAction>& actions);

// Makes the actions (ordered by OrderActions) and then takes the focus out of the fields.
// False with a message when one is refused. Each text a field did not take as given (characters
// dropped, a paste refused) and each alert a pane raised meanwhile goes into notes. After each
// action every pane is brought up to date; each choice the dialog changed besides the
// action's own goes into changes (when given), with why.
bool ApplyActions(PrintDialog& dialog, const std::vector<DialogAction>& actions,
                  std::vector<std::string>* notes, std::string* error,
                  std::vector<ChoiceChange>* changes = nullptr);

// The note for a field action whose field now holds after in place of before + the action's
// text; empty when the field took the text as given. A password field's characters are never
// named, only how many were dropped and where.
std::string FieldActionNote(const DialogAction& action, const std::string& before,
                            const std::string& after);

// What a field did not take of text typed or pasted (paste) after before, now that it holds
// after: "the Section Name did not take 1 of the 6 characters: "-" at 3 (it takes letters and
// digits, at most 8 bytes)", or that nothing was pasted, or that the text changed. A password's
// characters are never named, only their positions.
std::string DroppedTextNote(const SecurityField& field, bool paste, const std::string& before,
                            const std::string& text, const std::string& after);

}  // namespace vq::host
