// Shared pieces of the dialog tests: a dialog opened on the built bundles, and lookups of
// panes and controls in its views.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/dialog/pane-view.h"
#include "host/dialog/print-dialog.h"
#include "tests/support/file-text.h"
#include "tests/support/run-program.h"
#include "tests/support/temp-folder.h"

namespace vq::host::testing {

inline const std::string kProjectPpd = VQ_TEST_PPD;
inline const std::string kPlugins = VQ_TEST_PLUGINS;
inline const std::string kData = VQ_TEST_DATA;

using testsupport::ProgramRun;

// Runs the built vqdialog with args, collecting its standard output and error apart.
inline ProgramRun RunVqdialog(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {VQ_TEST_VQDIALOG};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::RunProgram(argv);
}

// The project's PPD changed for a case it does not have, in a temporary file removed with the
// object: lines that start with a replacement's first text become its second text, and extra
// lines are appended.
using PpdEdits = std::vector<std::pair<std::string, std::string>>;

class DerivedPpd {
 public:
  explicit DerivedPpd(const PpdEdits& replacements, const std::string& extra_lines = "") {
    EXPECT_TRUE(folder_.ok()) << folder_.error();
    path_ = folder_.Path("derived.ppd").string();
    std::ifstream in(kProjectPpd);
    std::string text, line;
    while (std::getline(in, line)) {
      for (const auto& [from, to] : replacements) {
        if (line.rfind(from, 0) == 0) line = to;
      }
      text += line + "\n";
    }
    EXPECT_TRUE(testsupport::WriteFile(path_, text + extra_lines)) << path_;
  }

  const std::string& path() const { return path_; }

 private:
  testsupport::TempFolder folder_{"vq-derived"};
  std::string path_;
};

// A dialog opened with options on ppd, with the options' choices made in order; fails the
// test when it cannot be opened or a choice is refused.
inline std::unique_ptr<PrintDialog> OpenDialog(const DialogOptions& options = {},
                                               const std::string& ppd = kProjectPpd) {
  auto dialog = std::make_unique<PrintDialog>();
  std::string error;
  EXPECT_TRUE(dialog->Open(options, ppd, kPlugins, &error)) << error;
  for (const KeywordChoice& choice : options.choices) {
    EXPECT_TRUE(dialog->Choose(choice, &error)) << error;
  }
  return dialog;
}

// The pane whose kind ends in suffix ("Setup", "Finishing", "ImageLayout"), or null.
inline DialogPane* FindPane(PrintDialog& dialog, const std::string& suffix) {
  for (auto& pane : dialog.panes()) {
    if (pane->kind.size() >= suffix.size() &&
        pane->kind.compare(pane->kind.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return pane.get();
    }
  }
  return nullptr;
}

// The view of the pane whose kind ends in suffix, opened as the dialog opens it.
inline PaneView View(PrintDialog& dialog, const std::string& suffix) {
  DialogPane* pane = FindPane(dialog, suffix);
  EXPECT_NE(pane, nullptr) << suffix;
  return pane ? ViewPane(&dialog, pane) : PaneView{};
}

// The control of the view that shows keyword, or null.
inline const ControlView* FindControl(const PaneView& view, const std::string& keyword) {
  for (const ControlView& control : view.controls) {
    if (control.keyword == keyword) return &control;
  }
  return nullptr;
}

// The current choice's keyword of the control showing keyword ("" when not shown).
inline std::string Current(const PaneView& view, const std::string& keyword) {
  const ControlView* control = FindControl(view, keyword);
  return control && control->current < control->choices.size()
             ? control->choices[control->current].keyword
             : std::string();
}

// The item's own enabled state of one choice of the control showing keyword (false when
// absent); the control itself may still be disabled.
inline bool ItemEnabled(const PaneView& view, const std::string& keyword,
                        const std::string& choice) {
  const ControlView* control = FindControl(view, keyword);
  if (!control) return false;
  for (const ChoiceView& c : control->choices) {
    if (c.keyword == choice) return c.enabled;
  }
  return false;
}

// True when a person can pick the choice: its item and its control are enabled.
inline bool ChoiceEnabled(const PaneView& view, const std::string& keyword,
                          const std::string& choice) {
  const ControlView* control = FindControl(view, keyword);
  if (!control) return false;
  for (const ChoiceView& c : control->choices) {
    if (c.keyword == choice) return c.enabled && control->enabled;
  }
  return false;
}

}  // namespace vq::host::testing
