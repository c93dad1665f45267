// The main keywords that the driver's panes look up in the PPD, with the kind of control each
// one gets; an independent list against which the PPD is checked.
#pragma once

#include <array>
#include <string_view>

namespace vq::ppdtest {

enum class Pane { kCommon, kSetup, kFinishing, kImageLayout, kSecurity };

// Control kinds: 0 none (standard setting), 3 pop-up menu, 4 check box.
struct PaneKeyword {
  Pane pane;
  std::string_view keyword;
  int kind;
};

inline constexpr std::array kPaneKeywords = {
    PaneKeyword{Pane::kCommon, "PageSize", 0},
    PaneKeyword{Pane::kCommon, "Collate", 0},
    PaneKeyword{Pane::kCommon, "Duplex", 0},
    PaneKeyword{Pane::kCommon, "InputSlot", 0},
    PaneKeyword{Pane::kCommon, "ManualFeed", 0},

    PaneKeyword{Pane::kSetup, "MediaType", 3},
    PaneKeyword{Pane::kSetup, "VQMediaColor", 3},
    PaneKeyword{Pane::kSetup, "Prepunched", 4},
    PaneKeyword{Pane::kSetup, "VQMediaWeight", 3},
    PaneKeyword{Pane::kSetup, "FeedDirection", 3},
    PaneKeyword{Pane::kSetup, "FrontCoverPage", 3},
    PaneKeyword{Pane::kSetup, "FrontCoverTray", 3},
    PaneKeyword{Pane::kSetup, "FrontCoverGlossyMode", 4},
    PaneKeyword{Pane::kSetup, "BackCoverPage", 3},
    PaneKeyword{Pane::kSetup, "BackCoverTray", 3},
    PaneKeyword{Pane::kSetup, "BackCoverGlossyMode", 4},
    PaneKeyword{Pane::kSetup, "PIFrontCover", 3},
    PaneKeyword{Pane::kSetup, "PIBackCover", 3},
    PaneKeyword{Pane::kSetup, "PerfectBindMode", 3},
    PaneKeyword{Pane::kSetup, "PerfectBindGlossyMode", 4},
    PaneKeyword{Pane::kSetup, "PerfectBindTray", 3},
    PaneKeyword{Pane::kSetup, "PerfectBindDuplex", 4},
    PaneKeyword{Pane::kSetup, "PerfectBindTrim", 4},

    PaneKeyword{Pane::kFinishing, "VQCollate", 4},
    PaneKeyword{Pane::kFinishing, "Offset", 4},
    PaneKeyword{Pane::kFinishing, "Binding", 3},
    PaneKeyword{Pane::kFinishing, "OutputBin", 3},
    PaneKeyword{Pane::kFinishing, "OutputFaceup", 4},
    PaneKeyword{Pane::kFinishing, "Nto1", 4},
    PaneKeyword{Pane::kFinishing, "VQDuplex", 3},
    PaneKeyword{Pane::kFinishing, "ColorSeparation", 4},
    PaneKeyword{Pane::kFinishing, "PileMode", 4},
    PaneKeyword{Pane::kFinishing, "Rotate180", 4},
    PaneKeyword{Pane::kFinishing, "Staple", 3},
    PaneKeyword{Pane::kFinishing, "Punch", 3},
    PaneKeyword{Pane::kFinishing, "Fold", 3},
    PaneKeyword{Pane::kFinishing, "DateStamp", 3},
    PaneKeyword{Pane::kFinishing, "DateStampFont", 3},
    PaneKeyword{Pane::kFinishing, "DateStampPosition", 3},
    PaneKeyword{Pane::kFinishing, "DateStampDateStyle", 3},
    PaneKeyword{Pane::kFinishing, "DateStampTimeStyle", 3},
    PaneKeyword{Pane::kFinishing, "DateStampColor", 3},
    PaneKeyword{Pane::kFinishing, "CbJobInformation", 3},
    PaneKeyword{Pane::kFinishing, "CbJobInfoLines", 3},
    PaneKeyword{Pane::kFinishing, "CbSwRipDate", 4},
    PaneKeyword{Pane::kFinishing, "CbSwJobName", 4},
    PaneKeyword{Pane::kFinishing, "CbSwUserName", 4},
    PaneKeyword{Pane::kFinishing, "CbSwCalibrationDate", 4},
    PaneKeyword{Pane::kFinishing, "CbSwPrinterName", 4},
    PaneKeyword{Pane::kFinishing, "CbSwModelName", 4},
    PaneKeyword{Pane::kFinishing, "CbSwRomVersion", 4},
    PaneKeyword{Pane::kFinishing, "CbSwJobComment", 4},
    PaneKeyword{Pane::kFinishing, "CbSwRgbConversion", 4},
    PaneKeyword{Pane::kFinishing, "CbSwCmykConversion", 4},
    PaneKeyword{Pane::kFinishing, "CbSwToneCurve", 4},
    PaneKeyword{Pane::kFinishing, "CbSwSpotColor", 4},
    PaneKeyword{Pane::kFinishing, "CbSwAlternativeColor", 4},
    PaneKeyword{Pane::kFinishing, "CbSwPureBlack", 4},
    PaneKeyword{Pane::kFinishing, "CbSwBlackOverprint", 4},
    PaneKeyword{Pane::kFinishing, "CbSwColorPatchPrint", 3},

    PaneKeyword{Pane::kImageLayout, "PrintPosition", 3},
    PaneKeyword{Pane::kImageLayout, "Combination", 3},
    PaneKeyword{Pane::kImageLayout, "Resolution", 3},
    PaneKeyword{Pane::kImageLayout, "SelectColor", 3},
    PaneKeyword{Pane::kImageLayout, "OutlineSettings", 3},
    PaneKeyword{Pane::kImageLayout, "Thinning", 4},
    PaneKeyword{Pane::kImageLayout, "Smoothing", 4},
    PaneKeyword{Pane::kImageLayout, "OutlineEnhance", 4},
    PaneKeyword{Pane::kImageLayout, "AutoTrapping", 4},
    PaneKeyword{Pane::kImageLayout, "SlimLineEmphasis", 4},
    PaneKeyword{Pane::kImageLayout, "TextScreen", 3},
    PaneKeyword{Pane::kImageLayout, "ImageScreen", 3},
    PaneKeyword{Pane::kImageLayout, "UseCIEColor", 4},
    PaneKeyword{Pane::kImageLayout, "GlossyMode", 4},
    PaneKeyword{Pane::kImageLayout, "ColorConfig", 3},
    PaneKeyword{Pane::kImageLayout, "TextRGBIntent", 3},
    PaneKeyword{Pane::kImageLayout, "GraphicsRGBIntent", 3},
    PaneKeyword{Pane::kImageLayout, "ImageRGBIntent", 3},
    PaneKeyword{Pane::kImageLayout, "MatchPaperColor", 4},
    PaneKeyword{Pane::kImageLayout, "SpotColor", 4},
    PaneKeyword{Pane::kImageLayout, "DestinationProfile", 3},
    PaneKeyword{Pane::kImageLayout, "PureBlack", 3},
    PaneKeyword{Pane::kImageLayout, "GrayReplacement", 4},
    PaneKeyword{Pane::kImageLayout, "BlackOverPrint", 4},
    PaneKeyword{Pane::kImageLayout, "ReplaceColor", 4},
    PaneKeyword{Pane::kImageLayout, "CompositeOverprint", 3},

    PaneKeyword{Pane::kSecurity, "PrintModeT4410", 3},
    PaneKeyword{Pane::kSecurity, "HoldLocT4410", 3},
    PaneKeyword{Pane::kSecurity, "VQSecurePrintT4410", 4},
    PaneKeyword{Pane::kSecurity, "VQAuthenticationT4410", 4},
    PaneKeyword{Pane::kSecurity, "VQSectionManagementT4410", 4},
};

// The pane whose key table lists `keyword`, if any.
inline const PaneKeyword* FindPaneKeyword(std::string_view keyword) {
  for (const PaneKeyword& row : kPaneKeywords) {
    if (row.keyword == keyword) return &row;
  }
  return nullptr;
}

}  // namespace vq::ppdtest
