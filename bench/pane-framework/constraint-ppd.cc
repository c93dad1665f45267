// Generates a PPD with the project's options and a chosen number of UI constraints: pairs of
// choices of different options (and some whole-option sides), drawn deterministically.
#include "bench/pane-framework/constraint-ppd.h"

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace vq::pane_bench {

namespace {

struct Option {
  std::string keyword;
  std::vector<std::string> choices;
};

// A small deterministic generator (a 64-bit linear congruential one), so every run measures
// the same file.
class Draw {
 public:
  std::size_t Below(std::size_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state_ >> 33) % n;
  }

 private:
  std::uint64_t state_ = 0x5EED;
};

}  // namespace

bool WriteConstraintPPD(const std::string& sourcePath, int constraints, const std::string& path) {
  std::ifstream in(sourcePath);
  if (!in) return false;
  std::ostringstream kept;
  std::vector<Option> options;
  const std::regex openUI(R"(^\*OpenUI \*(\w+))");
  const std::regex choice(R"(^\*(\w+) ([^/:\s]+)[/:])");
  bool installable = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("*UIConstraints:", 0) == 0 || line.rfind("*NonUIConstraints:", 0) == 0) {
      continue;
    }
    kept << line << '\n';
    std::smatch match;
    if (line.rfind("*OpenGroup: InstallableOptions", 0) == 0) installable = true;
    if (line.rfind("*CloseGroup: InstallableOptions", 0) == 0) installable = false;
    if (std::regex_search(line, match, openUI)) {
      if (!installable && match[1] != "PageRegion") options.push_back({match[1], {}});
    } else if (!options.empty() && std::regex_search(line, match, choice) &&
               match[1] == options.back().keyword && match[2] != "Custom") {
      // libcups keeps a choice named Custom under another name; constraints naming it would
      // not count.
      options.back().choices.push_back(match[2]);
    }
  }
  Draw draw;
  for (int i = 0; i < constraints; ++i) {
    const Option& a = options[draw.Below(options.size())];
    const Option* b = &options[draw.Below(options.size())];
    while (b->keyword == a.keyword) b = &options[draw.Below(options.size())];
    // One side in ten names the whole option.
    std::string first = draw.Below(10) == 0 ? "" : " " + a.choices[draw.Below(a.choices.size())];
    std::string second = draw.Below(10) == 0 ? "" : " " + b->choices[draw.Below(b->choices.size())];
    kept << "*UIConstraints: *" << a.keyword << first << " *" << b->keyword << second << '\n';
  }
  std::ofstream out(path, std::ios::trunc);
  out << kept.str();
  return static_cast<bool>(out);
}

}  // namespace vq::pane_bench
