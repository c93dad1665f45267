// The host's view of the printer's PPD through the compiled-PPD library: an option's choices
// in the order the panes list them, its default, and whether it is an installable option.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ppd/compiled-ppd.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/print-ticket.h"

namespace vq::host {

// One listed choice of an option.
struct PpdChoice {
  std::string keyword;      // option keyword
  std::string displayName;  // the PPD's text for it, a leading "-" or "- " removed
  SInt16 optionIndex = 0;
};

// Lookups in an open compiled PPD, closed when the object goes.
class PpdLookup {
 public:
  // Opens the PPD named by the printer-info ticket; the open's status.
  OSStatus Open(PMTicketRef printerInfo);

  // The main index of keyword, 0 when the PPD lacks it.
  SInt16 MainIndex(const std::string& keyword) const;
  // The main keyword of a main index, empty when unknown.
  std::string MainKeyword(SInt16 mainIndex) const;
  // The choices of a main, in list order: choices whose record or text cannot be read are
  // not listed, as the panes leave them out of their menus.
  std::vector<PpdChoice> Choices(SInt16 mainIndex) const;
  // The list position of the choice keyword (exact match), or nothing.
  std::optional<std::size_t> Position(SInt16 mainIndex, const std::string& keyword) const;
  // The keyword of the main's PPD default choice, empty when none.
  std::string DefaultKeyword(SInt16 mainIndex) const;
  // True when the main is one of the PPD's installable options.
  bool IsInstallable(SInt16 mainIndex) const;
  // The main's display text (the PPD's name of the option), the keyword when it has none.
  std::string MainText(SInt16 mainIndex) const;
  // The main and the choice of an option index (keyword, display name); nothing when unknown.
  std::optional<std::pair<SInt16, PpdChoice>> ChoiceOfIndex(SInt16 optionIndex) const;
  // For a choice the printer's installed options rule out: the installable option's main and
  // the option index of the choice it is installed at; nothing for any other choice.
  std::optional<std::pair<SInt16, SInt16>> FixedCause(SInt16 optionIndex) const;
  // Every main keyword of the PPD that has choices, in PPD order.
  std::vector<std::string> OptionKeywords() const;

 private:
  vq::ppd::UniqueCompiledPPD ppd_;
};

}  // namespace vq::host
