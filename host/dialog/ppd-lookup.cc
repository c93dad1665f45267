// Reading mains and choices from the compiled-PPD library for the host.
#include "host/dialog/ppd-lookup.h"

#include <cstring>

namespace vq::host {
namespace {

// A length-prefixed string as text.
std::string Text(const Str255 text) {
  // The first byte is the length and the characters follow it without a terminator, so the length
  // must be passed along.
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The keyword as a length-prefixed string; false when it is too long.
bool ToPascal(const std::string& text, Str255 out) {
  // The length is stored in one byte, so 255 is the most it can express and also the most that
  // fits behind it in a Str255.
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::memcpy(out + 1, text.data(), text.size());
  return true;
}

// Removes one leading dash and a blank after it, as the panes do for their menus.
std::string WithoutDash(std::string name) {
  // One dash and one blank at most are removed: "- Off" and "-Off" both give "Off", while "--Off"
  // keeps a dash.
  if (!name.empty() && name[0] == '-') {
    name.erase(0, 1);
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
  }
  return name;
}

}  // namespace

OSStatus PpdLookup::Open(PMTicketRef printerInfo) {
  return ppd_.Open(printerInfo);
}

SInt16 PpdLookup::MainIndex(const std::string& keyword) const {
  Str255 text{};
  // A keyword too long for a Str255 and a lookup that is not open both give 0, the same answer as
  // for a keyword the PPD lacks.
  if (!ppd_ || !ToPascal(keyword, text)) return 0;
  return ppdGetMainIndex(ppd_.get(), text);
}

std::string PpdLookup::MainKeyword(SInt16 mainIndex) const {
  Str255 text{};
  if (!ppd_ || !ppdGetMainString(ppd_.get(), mainIndex, text)) return std::string();
  return Text(text);
}

std::vector<PpdChoice> PpdLookup::Choices(SInt16 mainIndex) const {
  std::vector<PpdChoice> choices;
  // Main index 0 is the "not found" answer of MainIndex, so callers can pass that result straight
  // in and get an empty list.
  if (!ppd_ || mainIndex == 0) return choices;
  const SInt16 count = ppdCountUIOptions(ppd_.get(), mainIndex);
  // Choices are counted from 0 here, while the mains elsewhere in this class run from 1.
  for (SInt16 i = 0; i < count; ++i) {
    PPDUIOption option{};
    Str255 alias{};
    Str255 keyword{};
    // A skipped record moves the later ones up. If the second of four cannot be read, the fourth
    // stands at position 2 and not 3. Callers turn positions into menu items, so this must leave
    // out the same choices as the panes do.
    if (!ppdGetIndUIOption(ppd_.get(), mainIndex, i, &option)) continue;
    if (!ppdGetOptionAlias(ppd_.get(), mainIndex, option.optionIndex, alias)) continue;
    ppdGetOptionString(ppd_.get(), option.optionIndex, keyword);
    choices.push_back({Text(keyword), WithoutDash(Text(alias)), option.optionIndex});
  }
  return choices;
}

std::optional<std::size_t> PpdLookup::Position(SInt16 mainIndex, const std::string& keyword) const {
  const std::vector<PpdChoice> choices = Choices(mainIndex);
  for (std::size_t k = 0; k < choices.size(); ++k) {
    if (choices[k].keyword == keyword) return k;
  }
  return std::nullopt;
}

std::string PpdLookup::DefaultKeyword(SInt16 mainIndex) const {
  PPDUIHeader header{};
  Str255 keyword{};
  // A default option index of 0 counts as no default and gives an empty text, as a failed lookup
  // does.
  if (!ppd_ || !ppdGetUIHeader(ppd_.get(), mainIndex, &header) || header.defaultOptionIndex == 0 ||
      !ppdGetOptionString(ppd_.get(), header.defaultOptionIndex, keyword)) {
    return std::string();
  }
  return Text(keyword);
}

bool PpdLookup::IsInstallable(SInt16 mainIndex) const {
  PPDUIHeader header{};
  return ppd_ && ppdGetUIHeader(ppd_.get(), mainIndex, &header) && header.installable == 1;
}

}  // namespace vq::host

namespace vq::host {

std::string PpdLookup::MainText(SInt16 mainIndex) const {
  Str255 text{};
  // An empty text counts as none, so the caller gets the keyword in its place.
  if (ppd_ && VQppdGetMainText(ppd_.get(), mainIndex, text) && text[0] != 0) return Text(text);
  return MainKeyword(mainIndex);
}

std::optional<std::pair<SInt16, PpdChoice>> PpdLookup::ChoiceOfIndex(SInt16 optionIndex) const {
  Str255 keyword{};
  if (!ppd_ || optionIndex <= 0 || !ppdGetOptionString(ppd_.get(), optionIndex, keyword)) {
    return std::nullopt;
  }
  // The main that lists the choice: the one whose alias for it can be read.
  const SInt16 mains = VQppdCountMains(ppd_.get());
  // Mains are numbered from 1 up to and including the count. The first main that can read an alias
  // for the choice wins, and the search ends there.
  for (SInt16 main = 1; main <= mains; ++main) {
    Str255 alias{};
    if (ppdGetOptionAlias(ppd_.get(), main, optionIndex, alias)) {
      return std::make_pair(main, PpdChoice{Text(keyword), WithoutDash(Text(alias)), optionIndex});
    }
  }
  return std::nullopt;
}

std::optional<std::pair<SInt16, SInt16>> PpdLookup::FixedCause(SInt16 optionIndex) const {
  SInt16 main = 0;
  SInt16 installed = 0;
  // Both values are option-table numbers of different kinds: the first is a main index and the
  // second an option index, which ChoiceOfIndex can turn into a name.
  if (!ppd_ || !VQppdGetFixedConstraintCause(ppd_.get(), optionIndex, &main, &installed)) {
    return std::nullopt;
  }
  return std::make_pair(main, installed);
}

std::vector<std::string> PpdLookup::OptionKeywords() const {
  std::vector<std::string> keywords;
  if (!ppd_) return keywords;
  const SInt16 mains = VQppdCountMains(ppd_.get());
  for (SInt16 main = 1; main <= mains; ++main) {
    // Mains without listed choices are left out, since nothing could be chosen for them.
    if (ppdCountUIOptions(ppd_.get(), main) > 0) keywords.push_back(MainKeyword(main));
  }
  return keywords;
}

}  // namespace vq::host
