// The choices the dialog changed by itself: a snapshot of what every pane's pop-ups and check
// boxes show, and, between two snapshots, each choice that changed with why, in the words the
// dialog tells the user ("Paper Type changed from Transparency to Plain: Transparency cannot be
// used while 2-Sided Printing is Long Edge.").
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "host/dialog/print-dialog.h"

namespace vq::host {

// What one PPD-bound control shows.
struct ShownChoice {
  std::string keyword;  // the option's main keyword
  std::string label;    // the option's name in the PPD
  std::string choice;   // the chosen choice's keyword, empty when none
  std::string text;     // its display text, empty when none
  ControlRef control = nullptr;
  SInt16 value = 0;  // the control's value (a pop-up's item from 1, a check box's 0 or 1)
};

// A choice the dialog changed.
struct ChoiceChange {
  ShownChoice was;
  ShownChoice now;
  std::string reason;    // why, in words; empty when nothing explains it
  std::string sentence;  // the whole message, with label, both choices and reason
};

// The choices every initialised pane shows, in pane order.
std::vector<ShownChoice> ShownChoices(PrintDialog* dialog);

// The choices that differ between the snapshots, except the one the user chose (chosen, a
// keyword; empty for none). Each is explained by what now rules its former choice out, else by
// the alerts the action raised, else as following cause (the user's action in words, such as
// "Secure Print On"; empty for none).
std::vector<ChoiceChange> ChoiceChanges(const PrintDialog& dialog,
                                        const std::vector<ShownChoice>& before,
                                        const std::vector<ShownChoice>& after,
                                        const std::string& chosen,
                                        const std::vector<std::string>& alerts,
                                        const std::string& cause);

// The user's own choice of keyword in words ("Secure Print On"), empty when no pane shows it.
std::string ChoiceInWords(const std::vector<ShownChoice>& shown, const std::string& keyword);

// The changes as scripts and the page read them: [{"keyword", "text" (the new choice's text),
// "choice", "label", "was": {"choice", "text"}, "reason", "message"}].
nlohmann::ordered_json ChangesJson(const std::vector<ChoiceChange>& changes);

}  // namespace vq::host
