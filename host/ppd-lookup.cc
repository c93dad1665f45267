// Reading mains and choices from the compiled-PPD library for the host.
#include "host/ppd-lookup.h"

#include <cstring>

namespace vq::host {
namespace {

// A length-prefixed string as text.
std::string Text(const Str255 text) {
  // The first byte is the length and no terminator is needed, so the bytes 3, 'A', '4', 'x' give
  // "A4x".
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The keyword as a length-prefixed string; false when it is too long.
bool ToPascal(const std::string& text, Str255 out) {
  // One prefix byte can count no further than 255; on false, out is left untouched.
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::memcpy(out + 1, text.data(), text.size());
  return true;
}

// Removes one leading dash and a blank after it, as the panes do for their menus.
std::string WithoutDash(std::string name) {
  // Both "-Tray" and "- Tray" become "Tray", while "--Tray" keeps its second dash.
  if (!name.empty() && name[0] == '-') {
    name.erase(0, 1);
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
  }
  return name;
}

}  // namespace

PpdLookup::~PpdLookup() {
  if (context_) ppdCloseCompiledPPDFromTicket(context_, &spec_);
}

OSStatus PpdLookup::Open(PMTicketRef printerInfo) {
  return ppdOpenCompiledPPDFromTicket(printerInfo, &context_, &spec_);
}

SInt16 PpdLookup::MainIndex(const std::string& keyword) const {
  Str255 text{};
  // A keyword too long to convert gives 0, the same value as a null context; Choices answers 0
  // with an empty list.
  if (!context_ || !ToPascal(keyword, text)) return 0;
  return ppdGetMainIndex(context_, text);
}

std::string PpdLookup::MainKeyword(SInt16 mainIndex) const {
  Str255 text{};
  if (!context_ || !ppdGetMainString(context_, mainIndex, text)) return std::string();
  return Text(text);
}

std::vector<PpdChoice> PpdLookup::Choices(SInt16 mainIndex) const {
  std::vector<PpdChoice> choices;
  if (!context_ || mainIndex == 0) return choices;
  const SInt16 count = ppdCountUIOptions(context_, mainIndex);
  for (SInt16 i = 0; i < count; ++i) {
    PPDUIOption option{};
    Str255 alias{};
    Str255 keyword{};
    // An option that cannot be read is skipped, so list positions can differ from i: if i = 1
    // fails out of three, the third option lands at position 1. Later calls therefore use
    // option.optionIndex, not i.
    if (!ppdGetIndUIOption(context_, mainIndex, i, &option)) continue;
    if (!ppdGetOptionAlias(context_, mainIndex, option.optionIndex, alias)) continue;
    ppdGetOptionString(context_, option.optionIndex, keyword);
    choices.push_back({Text(keyword), WithoutDash(Text(alias)), option.optionIndex});
  }
  return choices;
}

// Counts positions in the list Choices returns, after its skips. The match is exact, including
// case, and the first of any duplicates wins.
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
  // The order matters: the header must be filled before its default index is read, and an index of
  // 0 counts as having no default.
  if (!context_ || !ppdGetUIHeader(context_, mainIndex, &header) ||
      header.defaultOptionIndex == 0 ||
      !ppdGetOptionString(context_, header.defaultOptionIndex, keyword)) {
    return std::string();
  }
  return Text(keyword);
}

bool PpdLookup::IsInstallable(SInt16 mainIndex) const {
  PPDUIHeader header{};
  return context_ && ppdGetUIHeader(context_, mainIndex, &header) && header.installable == 1;
}

}  // namespace vq::host
