// vqdialog's command line: the dialog's settings, the user's choices, the command and its
// arguments, parsed without touching anything outside the process.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vq::host {

// One KEYWORD=CHOICE pair, in the order given.
using KeywordChoice = std::pair<std::string, std::string>;

enum class Command { kShow, kOptions, kPrint, kSubmit, kServe, kSaveDefaults, kHelp, kVersion };

// What a user does in the dialog: a choice (--choose), the user type (--user-type), or an
// action on a Security field: typing, pasting, committing input-method text, clearing.
enum class ActionKind { kChoose, kUserType, kType, kPaste, kCommit, kClear };

struct DialogAction {
  ActionKind kind = ActionKind::kChoose;
  std::string name;  // the keyword, the user type, or the field's name
  std::string text;  // the choice, or the text typed, pasted or committed
};

// Everything the command line says. Paths left empty take the built-in defaults.
struct DialogOptions {
  std::string ppd;                   // --ppd
  std::string plugins;               // --plugins
  std::string filter;                // --filter (the VQFilter program that print runs)
  std::string settings;              // --settings: a saved PPD dictionary to start from
  std::string saveSettings;          // --save-settings: where to keep the final PPD dictionary
  std::optional<std::string> paper;  // --paper: PageSize keyword or display name
  std::optional<std::string> scaleToPaper;  // --scale-to-paper: paper the page is scaled onto
  std::optional<bool> collate;              // --collate on|off
  std::optional<int> duplex;                // --duplex none|long|short as 1, 2, 3
  std::optional<std::string> source;        // --source: InputSlot keyword, or ManualFeed
  std::vector<KeywordChoice> installed;     // --installed, in order
  std::vector<KeywordChoice> choices;       // --choose, in order
  // --choose, --user-type, --type, --paste, --commit and --clear, in command-line order.
  std::vector<DialogAction> actions;
  std::optional<std::string> title;  // --title: the job's name
  bool json = false;                 // --json: show, options, --help and --version
  Command command = Command::kHelp;
  std::string jobFile;              // print, submit: the job
  std::string output;               // print: -o OUT
  std::optional<std::string> user;  // print: --user
  // --queue NAME[/INSTANCE] before the command: the queue the dialog starts from (its PPD with
  // the administrator's defaults and installed options, the user's defaults for it); submit,
  // serve and save-defaults then go to it unless they name their own.
  std::string dialogQueue;
  std::string queue;                  // submit, serve: --queue NAME; save-defaults: NAME[/INSTANCE]
  int port = 0;                       // serve: --port (0: a free port)
  int copies = 1;                     // serve: the copies the page set for a queue's job
  bool open = false;                  // serve: --open
  std::optional<std::string> server;  // submit, serve, save-defaults: --server HOST:PORT
  bool system = false;                // save-defaults: --system, the system-wide defaults
};

// Parses argv (argv[0] is the program). On a usage error returns false and a message that
// names the offending argument.
bool ParseCommandLine(const std::vector<std::string>& args, DialogOptions* options,
                      std::string* error);

// The usage text printed for --help and after a usage error.
const char* UsageText();

}  // namespace vq::host
