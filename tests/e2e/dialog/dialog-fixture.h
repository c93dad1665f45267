// Shared pieces of the dialog tests: a dialog opened on the built bundles, and lookups of
// panes and controls in its views.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/pane-view.h"
#include "host/print-dialog.h"

namespace vq::host::testing {

inline const std::string kProjectPpd = VQ_TEST_PPD;
inline const std::string kPlugins = VQ_TEST_PLUGINS;
inline const std::string kData = VQ_TEST_DATA;

// What a run of the vqdialog program gave.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the built vqdialog with args, its standard output and error kept in files of dir.
inline Outcome RunVqdialog(const std::vector<std::string>& args, const std::string& dir) {
  const std::string out = dir + "/stdout", err = dir + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) {
      _exit(127);
    }
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    copy.insert(copy.begin(), VQ_TEST_VQDIALOG);
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// The project's PPD changed for a case it does not have, in a temporary file removed with the
// object: lines that start with a replacement's first text become its second text, and extra
// lines are appended.
using PpdEdits = std::vector<std::pair<std::string, std::string>>;

class DerivedPpd {
 public:
  explicit DerivedPpd(const PpdEdits& replacements, const std::string& extra_lines = "") {
    char pattern[] = "/tmp/vq-derived-XXXXXX.ppd";
    const int fd = mkstemps(pattern, 4);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    path_ = pattern;
    std::ifstream in(kProjectPpd);
    std::ofstream out(path_);
    std::string line;
    while (std::getline(in, line)) {
      for (const auto& [from, to] : replacements) {
        if (line.rfind(from, 0) == 0) line = to;
      }
      out << line << "\n";
    }
    out << extra_lines;
  }
  ~DerivedPpd() { std::remove(path_.c_str()); }
  DerivedPpd(const DerivedPpd&) = delete;
  DerivedPpd& operator=(const DerivedPpd&) = delete;

  const std::string& path() const { return path_; }

 private:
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
