// Matching names ignoring case, and the edit distance behind the suggestions.
#include "host/core/name-match.h"

#include <algorithm>
#include <cctype>

namespace vq::host {
namespace {

// Compares typed text with known names, ignoring ASCII case through Lower. MatchName looks for the
// name itself, while SuggestionText words a hint around the result of NearestName, which ranks
// names by Distance.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Levenshtein distance, letters compared without case.
std::size_t Distance(const std::string& a, const std::string& b) {
  // One row is enough: row[j] holds the distance from the letters of a taken so far to the first j
  // letters of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before being overwritten, as the next column needs it as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::size_t> MatchName(const std::vector<std::string>& names,
                                     const std::string& text) {
  // The exact pass runs first so that "DUPLEX" is found even when "Duplex" is also listed.
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k] == text) return k;
  }
  std::optional<std::size_t> found;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!EqualIgnoringCase(names[k], text)) continue;
    // Repeats of one spelling are not ambiguous; the first position wins.
    if (found && names[*found] != names[k]) return std::nullopt;  // ambiguous
    if (!found) found = k;
  }
  return found;
}

std::string NearestName(const std::vector<std::string>& names, const std::string& text) {
  std::string nearest;
  // One more than the largest distance allowed: 6 letters give 3, so up to 2 edits pass; 2 letters
  // give 2, so 1 edit passes.
  std::size_t best = std::max<std::size_t>(1, text.size() / 3) + 1;
  for (const std::string& name : names) {
    const std::size_t distance = Distance(name, text);
    // Strictly less, so the earliest name wins a tie.
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string SuggestionText(const std::vector<std::string>& names, const std::string& text,
                           const std::string& what) {
  std::string out;
  const std::string nearest = NearestName(names, text);
  if (!nearest.empty()) out += "; did you mean " + nearest + "?";
  if (names.empty()) return out;
  // The hint ends in a question mark; without one, a full stop closes the caller's sentence before
  // the list.
  if (nearest.empty()) out += ".";
  out += " The " + what + ": ";
  for (std::size_t k = 0; k < names.size(); ++k) out += (k == 0 ? "" : ", ") + names[k];
  return out;
}

}  // namespace vq::host
