// Finding what a user typed among the names the PPD gives: exactly, else ignoring letter case
// when that leaves one name; and the nearest name to suggest when nothing matches.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vq::host {

// The position of text among names: an exact match first, else the one name equal to it
// ignoring ASCII letter case (none when two or more are).
std::optional<std::size_t> MatchName(const std::vector<std::string>& names,
                                     const std::string& text);

// The name nearest to text by edit distance ignoring letter case, when it is near enough to be
// a likely slip (at most a third of its length, and at least 1, apart); empty otherwise.
std::string NearestName(const std::vector<std::string>& names, const std::string& text);

// "; did you mean X?" for the nearest name, empty when none is near, then ". Choose one of: A,
// B, C" (names joined as they are).
std::string SuggestionText(const std::vector<std::string>& names, const std::string& text,
                           const std::string& what);

}  // namespace vq::host
