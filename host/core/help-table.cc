// The option table behind --help, and the JSON forms of --help, --version and options.
#include "host/core/help-table.h"

#include <nlohmann/json.hpp>

namespace vq::host {

// Describes the program from one option table, as aligned text or as JSON, and writes a job's
// options as JSON. HelpText and HelpJson walk the same table, so a new row reaches both in the
// same place, but the command names stand in a separate list inside HelpJson. The JSON keeps its
// keys in insertion order because ordered_json is used; plain json would sort them.
const std::vector<OptionHelp>& OptionHelpTable() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. A switch
  // needs "" as its value, not null, because HelpText reads its first character.
  static const std::vector<OptionHelp> table = {
      {"--queue", "NAME[/INSTANCE]", "the CUPS queue to start from (before the command) or to use"},
      {"--server", "HOST:PORT", "the CUPS server of --queue"},
      {"--ppd", "FILE", "the printer's PPD"},
      {"--plugins", "DIR", "the folder of the pane bundles"},
      {"--filter", "PROGRAM", "the VQFilter that print runs"},
      {"--settings", "FILE", "saved settings to start from"},
      {"--save-settings", "FILE", "where to keep the final settings"},
      {"--paper", "NAME", "the paper: a PageSize keyword or display name"},
      {"--scale-to-paper", "NAME", "scale each page onto that paper"},
      {"--collate", "on|off", "collated copies"},
      {"--duplex", "none|long|short", "two-sided printing"},
      {"--source", "KEYWORD", "the paper source: an InputSlot keyword or ManualFeed"},
      {"--installed", "KEYWORD=CHOICE", "an installable option of the printer"},
      {"--choose", "KEYWORD=CHOICE", "a choice in the pane that shows the option"},
      {"--user-type", "public|private", "the Security pane's user type"},
      {"--type", "NAME=TEXT", "type TEXT into a Security field, key by key"},
      {"--paste", "NAME=TEXT", "paste TEXT into a Security field"},
      {"--commit", "NAME=TEXT", "commit Japanese input-method TEXT into a Security field"},
      {"--clear", "NAME", "clear a Security field"},
      {"--title", "TEXT", "the job's name"},
      {"--json", "", "show, options, --help and --version write JSON"},
      {"-o", "OUT", "print, serve: the file the printer stream goes into"},
      {"--user", "NAME", "print: the job's user"},
      {"--port", "N", "serve: the port (0: a free one)"},
      {"--open", "", "serve: open the page in a browser"},
      {"--system", "", "save-defaults: every user's defaults"},
      {"--help", "", "this text (also -h)"},
      {"--version", "", "the program's version"},
  };
  return table;
}

std::string HelpText() {
  std::string text = UsageText();
  text += "options:\n";
  for (const OptionHelp& option : OptionHelpTable()) {
    std::string name = std::string("  ") + option.option;
    if (*option.value != '\0') name += std::string(" ") + option.value;
    // Pads short names so that the meanings line up: "  --queue NAME[/INSTANCE]" has 25 characters
    // and gets 6 blanks. The size test keeps resize from cutting a longer name, which would just
    // push its meaning to the right.
    if (name.size() < 31) name.resize(31, ' ');
    text += name + " " + option.meaning + "\n";
  }
  return text;
}

std::string HelpJson() {
  nlohmann::ordered_json options = nlohmann::ordered_json::array();
  for (const OptionHelp& option : OptionHelpTable()) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array of
    // arrays.
    options.push_back(
        {{"option", option.option}, {"value", option.value}, {"meaning", option.meaning}});
  }
  nlohmann::ordered_json document;
  document["usage"] = UsageText();
  document["options"] = std::move(options);
  document["commands"] = {"show", "options", "print", "submit", "serve", "save-defaults"};
  return document.dump(2) + "\n";
}

std::string VersionText(bool json) {
  // The literals are joined at compile time, so VQ_VERSION has to be a string literal.
  if (!json) return "vqdialog " VQ_VERSION "\n";
  return nlohmann::ordered_json{{"program", "vqdialog"}, {"version", VQ_VERSION}}.dump(2) + "\n";
}

std::string JobOptionsJson(const std::vector<KeywordChoice>& options) {
  // Starting from an explicit object makes an empty list come out as {}, not null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated name keeps its first position but takes the last value: A=1, B=2, A=3 gives A "3",
  // then B "2".
  for (const auto& [name, value] : options) object[name] = value;
  // Values may hold bytes that are not UTF-8; the replace handler writes U+FFFD for them where the
  // default one would throw.
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace vq::host
