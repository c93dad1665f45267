// Parsing of vqdialog's command line: options may stand anywhere, the first bare word is the
// command, and the print and submit commands take the job file as their one further bare word;
// save-defaults takes none.
#include "host/core/command-line.h"

#include <cstddef>
#include <cstdlib>

#include "host/core/help-table.h"
#include "host/core/name-match.h"
#include "host/core/queue-address.h"
#include "host/core/security-fields.h"

namespace vq::host {
namespace {

// Splits NAME=TEXT of a field action; the name must be a Security field, the text may be
// anything but empty.
bool ParseFieldAction(const std::string& option, const std::string& text, DialogAction* action,
                      std::string* error) {
  // Only the first "=" splits, so "userKey=a=b" gives the name userKey and the text "a=b".
  const std::size_t equals = text.find('=');
  const std::string name = text.substr(0, equals);
  // The text may be a password: a message names the field at most, never repeats the text.
  if (equals == std::string::npos) {
    *error = option + " takes NAME=TEXT; its value has no \"=\" (the value is not repeated here)";
    return false;
  }
  // For "userKey=" the "=" is at 7 and the size is 8, so no text follows it.
  if (equals + 1 == text.size()) {
    *error = option + " takes NAME=TEXT; the text after " + name + "= is empty";
    return false;
  }
  if (!SecurityFieldID(name)) {
    *error = option +
             ": the text before \"=\" names no field (secureKey, userName, userKey, "
             "sectionName, sectionKey)";
    return false;
  }
  // The caller sets the kind; name and text are filled in only here, after every check, so a
  // refused value leaves the action as it was.
  action->name = name;
  action->text = text.substr(equals + 1);
  return true;
}

// Splits KEYWORD=CHOICE; false when either side is empty.
bool SplitPair(const std::string& text, KeywordChoice* pair) {
  const std::size_t equals = text.find('=');
  // "Duplex=" has its "=" at 6 and size 7 and is refused, as is "=Long" with its "=" at 0. In
  // "A=B=C" the choice is "B=C". The pair is not written on refusal.
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return false;
  *pair = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

// The commands, for a suggestion when a word is misspelt.
const std::vector<std::string> kCommandWords = {"show",   "options", "print",
                                                "submit", "serve",   "save-defaults"};

// "; did you mean --choose?" for a misspelt option (the value part of --opt=value ignored),
// empty when no option is near.
std::string NearestOption(const std::string& arg) {
  std::vector<std::string> names;
  // Only options listed in the help table can be suggested, so one that is missing there is still
  // parsed but never proposed.
  for (const OptionHelp& option : OptionHelpTable()) names.emplace_back(option.option);
  // The parser takes a value only as the next argument, so "--paper=A4" arrives here as an unknown
  // option and is compared as "--paper".
  const std::string nearest = NearestName(names, arg.substr(0, arg.find('=')));
  return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

// Matches the exact lower-case word and leaves *command alone when it returns false. A new command
// belongs here and in kCommandWords, which only feeds the suggestions.
bool ParseCommandWord(const std::string& word, Command* command) {
  if (word == "show") {
    *command = Command::kShow;
  } else if (word == "options") {
    *command = Command::kOptions;
  } else if (word == "print") {
    *command = Command::kPrint;
  } else if (word == "submit") {
    *command = Command::kSubmit;
  } else if (word == "serve") {
    *command = Command::kServe;
  } else if (word == "save-defaults") {
    *command = Command::kSaveDefaults;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Returns a string literal, which the caller must not free. The text is kept by hand, apart from
// both the parser and the help table, so a new option has to be added in each place.
const char* UsageText() {
  return "usage: vqdialog [--queue NAME[/INSTANCE] [--server HOST:PORT]] [--ppd FILE]\n"
         "                [--plugins DIR] [--filter PROGRAM] [--settings FILE]\n"
         "                [--save-settings FILE] [--paper NAME] [--scale-to-paper NAME]\n"
         "                [--collate on|off] [--duplex none|long|short] [--source KEYWORD]\n"
         "                [--installed KEYWORD=CHOICE]... [--choose KEYWORD=CHOICE]...\n"
         "                [--user-type public|private] [--type NAME=TEXT]...\n"
         "                [--paste NAME=TEXT]... [--commit NAME=TEXT]... [--clear NAME]...\n"
         "                [--title TEXT] [--json] COMMAND\n"
         "       vqdialog --help | --version [--json]\n"
         "--queue before the command: start from that CUPS queue's PPD and defaults\n"
         "fields (NAME): secureKey, userName, userKey, sectionName, sectionKey\n"
         "commands:\n"
         "  show                         the panes, their controls and summaries\n"
         "  options                      the CUPS job options of the print settings\n"
         "  print JOB -o OUT [--user NAME]  print a PostScript or PDF job into OUT (owner-only)\n"
         "  submit JOB --queue NAME [--server HOST:PORT]\n"
         "                               submit the job to a CUPS queue; prints the job id\n"
         "  serve JOB (-o OUT | --queue NAME [--server HOST:PORT]) [--port N] [--open]\n"
         "                               the dialog as a web page on 127.0.0.1; prints its\n"
         "                               address, then prints or submits at the page's Print\n"
         "  save-defaults --queue NAME[/INSTANCE] [--server HOST:PORT] [--system]\n"
         "                               keep the settings as the queue's defaults (lpoptions)\n";
}

// Works in two stages: the loop checks each word on its own and collects the results in a local
// copy, then the checks after it compare options with the command, which may stand before or after
// them. *options is written only on success; on failure *error holds the message and *options
// keeps its old content.
bool ParseCommandLine(const std::vector<std::string>& args, DialogOptions* options,
                      std::string* error) {
  DialogOptions parsed;
  bool haveCommand = false;
  // args[0] is the program's name. The index also moves inside value(), which consumes the word
  // after an option.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The value of an option that takes one; reports a missing value.
    auto value = [&](std::string* out) {
      // The next word is taken whatever it looks like, so "--title --json" sets the title to
      // "--json". arg still refers to the option after i moves on.
      if (i + 1 >= args.size()) {
        *error = "option " + arg + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      // Nothing else on the line counts but --json, which asks for the answer as JSON.
      parsed.command = arg == "--version" ? Command::kVersion : Command::kHelp;
      // Returning here skips the checks of the whole line, so help needs no command. Words before
      // this one were already parsed, so an earlier mistake is still reported, and an earlier
      // --json is kept by the "or".
      for (std::size_t k = i + 1; k < args.size(); ++k)
        parsed.json = parsed.json || args[k] == "--json";
      *options = parsed;
      return true;
    } else if (arg == "--json") {
      parsed.json = true;
    } else if (arg == "--ppd") {
      if (!value(&parsed.ppd)) return false;
    } else if (arg == "--plugins") {
      if (!value(&parsed.plugins)) return false;
    } else if (arg == "--filter") {
      if (!value(&parsed.filter)) return false;
    } else if (arg == "--settings") {
      if (!value(&parsed.settings)) return false;
    } else if (arg == "--save-settings") {
      if (!value(&parsed.saveSettings)) return false;
    } else if (arg == "--paper" || arg == "--scale-to-paper" || arg == "--source" ||
               arg == "--title" || arg == "--user") {
      if (!value(&text)) return false;
      // An empty title is a legitimate value. The conditional below picks which member is
      // assigned, so a sixth option in this group needs its own arm, or it would land in user.
      if (text.empty() && arg != "--title") {
        *error = "option " + arg + " needs a non-empty value";
        return false;
      }
      (arg == "--paper"            ? parsed.paper
       : arg == "--scale-to-paper" ? parsed.scaleToPaper
       : arg == "--source"         ? parsed.source
       : arg == "--title"          ? parsed.title
                                   : parsed.user) = text;
    } else if (arg == "--collate") {
      if (!value(&text)) return false;
      if (text != "on" && text != "off") {
        *error = "--collate takes on or off, not \"" + text + "\"";
        return false;
      }
      parsed.collate = text == "on";
    } else if (arg == "--duplex") {
      if (!value(&text)) return false;
      // The words map to 1, 2 and 3; 0 is not a value this option can give.
      if (text == "none") {
        parsed.duplex = 1;
      } else if (text == "long") {
        parsed.duplex = 2;
      } else if (text == "short") {
        parsed.duplex = 3;
      } else {
        *error = "--duplex takes none, long or short, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--installed" || arg == "--choose") {
      if (!value(&text)) return false;
      KeywordChoice pair;
      if (!SplitPair(text, &pair)) {
        *error = arg + " takes KEYWORD=CHOICE, not \"" + text + "\"";
        return false;
      }
      (arg == "--installed" ? parsed.installed : parsed.choices).push_back(pair);
      // A choice is recorded twice: in choices, and in actions, where it keeps its place among the
      // typing, pasting and clearing. "--type userName=x --choose A=B" gives kType, then kChoose.
      // Installed options are not actions and go only in their own list.
      if (arg == "--choose") {
        parsed.actions.push_back({ActionKind::kChoose, pair.first, pair.second});
      }
    } else if (arg == "--user-type") {
      if (!value(&text)) return false;
      if (!UserTypeItem(text)) {
        *error = "--user-type takes public or private, not \"" + text + "\"";
        return false;
      }
      // The word itself is stored in the name, as checked by UserTypeItem; this kind of action has
      // no text.
      parsed.actions.push_back({ActionKind::kUserType, text, ""});
    } else if (arg == "--type" || arg == "--paste" || arg == "--commit") {
      if (!value(&text)) return false;
      DialogAction action;
      action.kind = arg == "--type"    ? ActionKind::kType
                    : arg == "--paste" ? ActionKind::kPaste
                                       : ActionKind::kCommit;
      // The kind is already set, and the action joins the list only when its name and text were
      // accepted.
      if (!ParseFieldAction(arg, text, &action, error)) return false;
      parsed.actions.push_back(action);
    } else if (arg == "--clear") {
      if (!value(&text)) return false;
      if (!SecurityFieldID(text)) {
        *error = "--clear: no field \"" + text +
                 "\" (secureKey, userName, userKey, sectionName, sectionKey)";
        return false;
      }
      parsed.actions.push_back({ActionKind::kClear, text, ""});
    } else if (arg == "-o") {
      if (!value(&parsed.output)) return false;
    } else if (arg == "--queue") {
      // Before the command it names the dialog's queue, after it the command's destination.
      std::string& queue = haveCommand ? parsed.queue : parsed.dialogQueue;
      if (!value(&queue)) return false;
      // NAME/INSTANCE is checked here as a whole and refused later for submit.
      const std::size_t slash = queue.find('/');
      // Without a slash both substr calls reduce to one test of the whole text. "office/draft"
      // must pass for "office" and again for "draft".
      if (!IsQueueName(queue.substr(0, slash)) ||
          (slash != std::string::npos && !IsQueueName(queue.substr(slash + 1)))) {
        *error = "--queue takes a queue name, not \"" + queue + "\"";
        return false;
      }
    } else if (arg == "--port") {
      if (!value(&text)) return false;
      char* end = nullptr;
      const long port = std::strtol(text.c_str(), &end, 10);
      // strtol stops at the first character that is no digit, so "80x" leaves end at "x". Empty
      // text would give 0 with end at the terminator, hence its own test. Numbers too large for a
      // long come back as its limit and fail the range test.
      if (text.empty() || *end != '\0' || port < 0 || port > 65535) {
        *error = "--port takes a port number 0 to 65535, not \"" + text + "\"";
        return false;
      }
      parsed.port = static_cast<int>(port);
    } else if (arg == "--open") {
      parsed.open = true;
    } else if (arg == "--system") {
      parsed.system = true;
    } else if (arg == "--server") {
      if (!value(&text)) return false;
      ServerAddress address;  // checked here, read again with the client's default port
      if (!ParseServerAddress(text, 631, &address)) {
        *error = "--server takes HOST:PORT, not \"" + text + "\"";
        return false;
      }
      parsed.server = text;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg + NearestOption(arg);
      return false;
    } else if (!haveCommand) {
      // A lone "-" does not count as an option, so it is treated as a bare word here and as a
      // possible job file below.
      if (!ParseCommandWord(arg, &parsed.command)) {
        const std::string nearest = NearestName(kCommandWords, arg);
        *error = "unknown command \"" + arg + "\"" +
                 (nearest.empty() ? std::string() : "; did you mean " + nearest + "?");
        return false;
      }
      // From now on --queue fills parsed.queue instead of parsed.dialogQueue, and further bare
      // words are job files.
      haveCommand = true;
    } else if ((parsed.command == Command::kPrint || parsed.command == Command::kSubmit ||
                parsed.command == Command::kServe) &&
               parsed.jobFile.empty()) {
      // Reached once at most: a second job file finds jobFile filled and is refused below, as is
      // any extra word after show, options or save-defaults.
      parsed.jobFile = arg;
    } else {
      *error = "unexpected argument \"" + arg + "\"";
      return false;
    }
  }
  // The command member cannot show whether a command was given, so the flag does.
  if (!haveCommand) {
    *error = "no command given";
    return false;
  }
  // The dialog's queue is where its job goes and whose defaults it keeps, unless the command
  // names its own; a job goes to the queue itself, the defaults to its instance too.
  if (!parsed.dialogQueue.empty() && parsed.queue.empty()) {
    // This must come before the checks below, which look at parsed.queue. "office/draft" becomes
    // "office"; a name without a slash stays whole.
    const std::string queueItself = parsed.dialogQueue.substr(0, parsed.dialogQueue.find('/'));
    if (parsed.command == Command::kSubmit ||
        (parsed.command == Command::kServe && parsed.output.empty())) {
      // serve inherits the queue only without -o, because it accepts just one destination and an
      // inherited queue beside -o would be refused below.
      parsed.queue = queueItself;
    } else if (parsed.command == Command::kSaveDefaults) {
      parsed.queue = parsed.dialogQueue;
    }
  }
  if (parsed.command == Command::kPrint && (parsed.jobFile.empty() || parsed.output.empty())) {
    *error = "print needs a job file and -o OUT";
    return false;
  }
  // An inherited queue has lost its instance by now, so this refuses only an instance named after
  // the command.
  if ((parsed.command == Command::kSubmit || parsed.command == Command::kServe) &&
      parsed.queue.find('/') != std::string::npos) {
    *error = "--queue takes a queue name, not \"" + parsed.queue + "\"";
    return false;
  }
  if (parsed.command != Command::kSaveDefaults && parsed.system) {
    *error = "--system belongs to the save-defaults command";
    return false;
  }
  // serve has its own checks and returns early, since the later ones refuse --port, --open and -o
  // for it.
  if (parsed.command == Command::kServe) {
    // The two empty() results are equal when both destinations are given or neither is, so exactly
    // one passes.
    if (parsed.jobFile.empty() || parsed.output.empty() == parsed.queue.empty()) {
      *error = "serve needs a job file and either -o OUT or --queue NAME";
      return false;
    }
    // With -o, a server is still meaningful if the dialog starts from a queue.
    if (parsed.server && parsed.queue.empty() && parsed.dialogQueue.empty()) {
      *error = "--server belongs to --queue";
      return false;
    }
    *options = parsed;
    return true;
  }
  // A port of 0 counts as none given.
  if (parsed.port != 0 || parsed.open) {
    *error = "--port and --open belong to the serve command";
    return false;
  }
  if (parsed.command != Command::kPrint && (!parsed.output.empty() || parsed.user)) {
    *error = "-o and --user belong to the print command";
    return false;
  }
  // A queue named before the command was copied above, so "--queue office submit job.ps" passes.
  if (parsed.command == Command::kSubmit && (parsed.jobFile.empty() || parsed.queue.empty())) {
    *error = "submit needs a job file and --queue NAME";
    return false;
  }
  if (parsed.command == Command::kSaveDefaults && parsed.queue.empty()) {
    *error = "save-defaults needs --queue NAME[/INSTANCE]";
    return false;
  }
  // What remains is show, options and print. Their dialog queue was not copied to parsed.queue, so
  // a queue here was named after the command. --server is accepted when there is a dialog queue
  // for it to belong to.
  if (parsed.command != Command::kSubmit && parsed.command != Command::kSaveDefaults &&
      (!parsed.queue.empty() || (parsed.server && parsed.dialogQueue.empty()))) {
    *error =
        "--queue and --server belong to the submit and save-defaults commands (or --queue "
        "NAME before the command, the queue the dialog starts from)";
    return false;
  }
  *options = parsed;
  return true;
}

}  // namespace vq::host
