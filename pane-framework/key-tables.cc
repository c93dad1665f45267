// The five key tables and the supported-model list, identical in every pane plug-in.
#include <string_view>

#include "pane-framework/key-table.h"

namespace {

// One row with its keyword turned into a zero-padded length-prefixed string.
constexpr _KEYTABLE_PPD Row(SInt32 index, std::string_view keyword, SInt32 kind, SInt32 ctrlID,
                            SInt32 labelID, UInt32 lineEnd) {
  // The braces set every keyword byte to zero before the copy below, so the bytes after the last
  // character need no separate padding.
  _KEYTABLE_PPD row{};
  row.index = index;
  // The length byte comes first and the characters follow from byte 1: "MediaType" stores 9 in
  // byte 0 and its letters in bytes 1 to 9. A keyword can have at most 255 characters, because
  // that is the most that one length byte can count and the array can hold.
  row.keyword[0] = static_cast<unsigned char>(keyword.size());
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    row.keyword[i + 1] = static_cast<unsigned char>(keyword[i]);
  }
  row.ctrlKind = kind;
  row.ctrlID = ctrlID;
  row.labelID = labelID;
  row.lineEnd = lineEnd;
  return row;
}

// The terminator: index -1, empty keyword, every other field 0.
constexpr _KEYTABLE_PPD End() {
  // Loops over a table test only the index, so this row must be the last initializer of each
  // table; without it they would read past the array. The empty keyword gives a length byte of 0.
  return Row(-1, "", 0, 0, 0, 0);
}

// The kind decides whether Common_EmbedControls fills a menu for the row. With a menu stored,
// Common_PDEEventHandler counts the control's values from 1; without one it counts them from 0.
constexpr SInt32 kPop = kVQCtrlKindPopup;
constexpr SInt32 kBox = kVQCtrlKindCheckBox;

}  // namespace

// The row order must match the kVQOtherRow constants, since _MyReadCrossPaneSettings picks rows of
// the other control table by those numbers: moving Duplex away from position 2 would store the
// duplex choice in another option's row. The kinds and control numbers are 0 because these options
// have no control in a pane. The rows of the other panes' tables follow directly after these five.
const _KEYTABLE_PPD _CommonPPDKeyTable[kVQCommonTableRows + 1] = {
    Row(0, "PageSize", 0, 0, 0, 0),  Row(1, "Collate", 0, 0, 0, 0),    Row(2, "Duplex", 0, 0, 0, 0),
    Row(3, "InputSlot", 0, 0, 0, 0), Row(4, "ManualFeed", 0, 0, 0, 0), End()};

// Row order is also the layout order from top to bottom, and row i describes entry i of the pane's
// own control table, so inserting a row moves every later pairing. A pop-up's label has the number
// just below the pop-up's own, while a check box repeats its number. PerfectBindDuplex has lineEnd
// 0, so PerfectBindTrim is placed at the same height beside it.
const _KEYTABLE_PPD _SetupPPDKeyTable[kVQSetupTableRows + 1] = {
    Row(0, "MediaType", kPop, 101, 100, 1),
    Row(1, "VQMediaColor", kPop, 103, 102, 1),
    Row(2, "Prepunched", kBox, 104, 104, 1),
    Row(3, "VQMediaWeight", kPop, 106, 105, 1),
    Row(4, "FeedDirection", kPop, 108, 107, 1),
    Row(5, "FrontCoverPage", kPop, 110, 109, 1),
    Row(6, "FrontCoverTray", kPop, 112, 111, 1),
    Row(7, "FrontCoverGlossyMode", kBox, 113, 113, 1),
    Row(8, "BackCoverPage", kPop, 115, 114, 1),
    Row(9, "BackCoverTray", kPop, 117, 116, 1),
    Row(10, "BackCoverGlossyMode", kBox, 118, 118, 1),
    Row(11, "PIFrontCover", kPop, 120, 119, 1),
    Row(12, "PIBackCover", kPop, 122, 121, 1),
    Row(13, "PerfectBindMode", kPop, 124, 123, 1),
    Row(14, "PerfectBindGlossyMode", kBox, 125, 125, 1),
    Row(15, "PerfectBindTray", kPop, 127, 126, 1),
    Row(16, "PerfectBindDuplex", kBox, 128, 128, 0),
    Row(17, "PerfectBindTrim", kBox, 129, 129, 1),
    End()};

// Control numbers leave row order after row 25: rows 26 to 28 use 349 to 351, rows 29 to 36
// use 340 to 348.
const _KEYTABLE_PPD _FinishPPDKeyTable[kVQFinishTableRows + 1] = {
    Row(0, "VQCollate", kBox, 300, 300, 0),
    Row(1, "Offset", kBox, 301, 301, 1),
    Row(2, "Binding", kPop, 303, 302, 1),
    Row(3, "OutputBin", kPop, 305, 304, 1),
    Row(4, "OutputFaceup", kBox, 306, 306, 0),
    Row(5, "Nto1", kBox, 307, 307, 1),
    Row(6, "VQDuplex", kPop, 309, 308, 1),
    Row(7, "ColorSeparation", kBox, 310, 310, 0),
    Row(8, "PileMode", kBox, 311, 311, 1),
    Row(9, "Rotate180", kBox, 312, 312, 1),
    Row(10, "Staple", kPop, 314, 313, 1),
    Row(11, "Punch", kPop, 316, 315, 1),
    Row(12, "Fold", kPop, 318, 317, 1),
    Row(13, "DateStamp", kPop, 320, 319, 1),
    Row(14, "DateStampFont", kPop, 322, 321, 1),
    Row(15, "DateStampPosition", kPop, 324, 323, 1),
    Row(16, "DateStampDateStyle", kPop, 326, 325, 1),
    Row(17, "DateStampTimeStyle", kPop, 328, 327, 1),
    Row(18, "DateStampColor", kPop, 330, 329, 1),
    Row(19, "CbJobInformation", kPop, 332, 331, 1),
    Row(20, "CbJobInfoLines", kPop, 334, 333, 1),
    Row(21, "CbSwRipDate", kBox, 335, 335, 0),
    Row(22, "CbSwJobName", kBox, 336, 336, 0),
    Row(23, "CbSwUserName", kBox, 337, 337, 1),
    Row(24, "CbSwCalibrationDate", kBox, 338, 338, 0),
    Row(25, "CbSwPrinterName", kBox, 339, 339, 0),
    Row(26, "CbSwModelName", kBox, 349, 349, 1),
    Row(27, "CbSwRomVersion", kBox, 350, 350, 0),
    Row(28, "CbSwJobComment", kBox, 351, 351, 0),
    Row(29, "CbSwRgbConversion", kBox, 340, 340, 1),
    Row(30, "CbSwCmykConversion", kBox, 341, 341, 0),
    Row(31, "CbSwToneCurve", kBox, 342, 342, 0),
    Row(32, "CbSwSpotColor", kBox, 343, 343, 1),
    Row(33, "CbSwAlternativeColor", kBox, 344, 344, 0),
    Row(34, "CbSwPureBlack", kBox, 345, 345, 0),
    Row(35, "CbSwBlackOverprint", kBox, 346, 346, 1),
    Row(36, "CbSwColorPatchPrint", kPop, 348, 347, 1),
    End()};

// The numbers run from 200 to 239 without a gap: a pop-up takes two, label first, and a check box
// takes one. Two check boxes share a line when the first has lineEnd 0 and the second 1, as
// Thinning and Smoothing do.
const _KEYTABLE_PPD _ImagePPDKeyTable[kVQImageTableRows + 1] = {
    Row(0, "PrintPosition", kPop, 201, 200, 1),
    Row(1, "Combination", kPop, 203, 202, 1),
    Row(2, "Resolution", kPop, 205, 204, 1),
    Row(3, "SelectColor", kPop, 207, 206, 1),
    Row(4, "OutlineSettings", kPop, 209, 208, 1),
    Row(5, "Thinning", kBox, 210, 210, 0),
    Row(6, "Smoothing", kBox, 211, 211, 1),
    Row(7, "OutlineEnhance", kBox, 212, 212, 0),
    Row(8, "AutoTrapping", kBox, 213, 213, 1),
    Row(9, "SlimLineEmphasis", kBox, 214, 214, 1),
    Row(10, "TextScreen", kPop, 216, 215, 1),
    Row(11, "ImageScreen", kPop, 218, 217, 1),
    Row(12, "UseCIEColor", kBox, 219, 219, 0),
    Row(13, "GlossyMode", kBox, 220, 220, 1),
    Row(14, "ColorConfig", kPop, 222, 221, 1),
    Row(15, "TextRGBIntent", kPop, 224, 223, 1),
    Row(16, "GraphicsRGBIntent", kPop, 226, 225, 1),
    Row(17, "ImageRGBIntent", kPop, 228, 227, 1),
    Row(18, "MatchPaperColor", kBox, 229, 229, 0),
    Row(19, "SpotColor", kBox, 230, 230, 1),
    Row(20, "DestinationProfile", kPop, 232, 231, 1),
    Row(21, "PureBlack", kPop, 234, 233, 1),
    Row(22, "GrayReplacement", kBox, 235, 235, 0),
    Row(23, "BlackOverPrint", kBox, 236, 236, 1),
    Row(24, "ReplaceColor", kBox, 237, 237, 1),
    Row(25, "CompositeOverprint", kPop, 239, 238, 1),
    End()};

// The Security pane places its controls itself: labelID equals ctrlID and lineEnd is 0.
const _KEYTABLE_PPD _SecurityPPDKeyTable[kVQSecurityTableRows + 1] = {
    Row(0, "PrintModeT4410", kPop, 400, 400, 0),
    Row(1, "HoldLocT4410", kPop, 418, 418, 0),
    Row(2, "VQSecurePrintT4410", kBox, 401, 401, 0),
    Row(3, "VQAuthenticationT4410", kBox, 405, 405, 0),
    Row(4, "VQSectionManagementT4410", kBox, 412, 412, 0),
    End()};

// _MyReadCrossPaneSettings measures the table through this pointer to find where the first other
// pane's rows begin, which is position 5.
const _KEYTABLE_PPD* const kCommonPPDKeyTable = _CommonPPDKeyTable;

// The second record only ends the list, as its value of -1 says, and its name is no model. A new
// model goes before it, and the array bound must grow both here and in the header.
const VQPPDModel _MyPPDModels[2] = {{"ORVANE corvel PRESS T4410", 0}, {"__dummy", -1}};

// The terminator is not counted, so the result can be added to a start row to reach the next
// table's first row: a start of 5 plus the 18 Setup rows gives 23.
SInt32 Common_GetPPDKeyTableSize(const _KEYTABLE_PPD* keyTable) {
  SInt32 rows = 0;
  // A null table counts as empty, so it adds nothing to a running start row.
  if (keyTable == nullptr) return 0;
  while (keyTable[rows].index != -1) ++rows;
  return rows;
}
