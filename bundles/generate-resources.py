#!/usr/bin/env python3
# Writes the resources of the Finishing, Setup and Image Layout bundles (the window description and
# en.lproj/Localizable.strings) from their key tables and the printer's PPD. Run it after changing
# a key table's layout or the PPD's option texts; its output is committed. (Each bundle's
# Info.plist is made by CMake from the table of the panes, bundles/panes.cmake.)
import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
PPD = os.path.join(HERE, "..", "ppd", "orvane-t4410.ppd")

# (keyword, kind, ctrlID, labelID, lineEnd) per row; kind 3 pop-up with label, 4 check box.
SETUP = [
    ("MediaType", 3, 101, 100, 1), ("VQMediaColor", 3, 103, 102, 1),
    ("Prepunched", 4, 104, 104, 1), ("VQMediaWeight", 3, 106, 105, 1),
    ("FeedDirection", 3, 108, 107, 1), ("FrontCoverPage", 3, 110, 109, 1),
    ("FrontCoverTray", 3, 112, 111, 1), ("FrontCoverGlossyMode", 4, 113, 113, 1),
    ("BackCoverPage", 3, 115, 114, 1), ("BackCoverTray", 3, 117, 116, 1),
    ("BackCoverGlossyMode", 4, 118, 118, 1), ("PIFrontCover", 3, 120, 119, 1),
    ("PIBackCover", 3, 122, 121, 1), ("PerfectBindMode", 3, 124, 123, 1),
    ("PerfectBindGlossyMode", 4, 125, 125, 1), ("PerfectBindTray", 3, 127, 126, 1),
    ("PerfectBindDuplex", 4, 128, 128, 0), ("PerfectBindTrim", 4, 129, 129, 1),
]
FINISHING = [
    ("VQCollate", 4, 300, 300, 0), ("Offset", 4, 301, 301, 1), ("Binding", 3, 303, 302, 1),
    ("OutputBin", 3, 305, 304, 1), ("OutputFaceup", 4, 306, 306, 0), ("Nto1", 4, 307, 307, 1),
    ("VQDuplex", 3, 309, 308, 1), ("ColorSeparation", 4, 310, 310, 0),
    ("PileMode", 4, 311, 311, 1), ("Rotate180", 4, 312, 312, 1), ("Staple", 3, 314, 313, 1),
    ("Punch", 3, 316, 315, 1), ("Fold", 3, 318, 317, 1), ("DateStamp", 3, 320, 319, 1),
    ("DateStampFont", 3, 322, 321, 1), ("DateStampPosition", 3, 324, 323, 1),
    ("DateStampDateStyle", 3, 326, 325, 1), ("DateStampTimeStyle", 3, 328, 327, 1),
    ("DateStampColor", 3, 330, 329, 1), ("CbJobInformation", 3, 332, 331, 1),
    ("CbJobInfoLines", 3, 334, 333, 1), ("CbSwRipDate", 4, 335, 335, 0),
    ("CbSwJobName", 4, 336, 336, 0), ("CbSwUserName", 4, 337, 337, 1),
    ("CbSwCalibrationDate", 4, 338, 338, 0), ("CbSwPrinterName", 4, 339, 339, 0),
    ("CbSwModelName", 4, 349, 349, 1), ("CbSwRomVersion", 4, 350, 350, 0),
    ("CbSwJobComment", 4, 351, 351, 0), ("CbSwRgbConversion", 4, 340, 340, 1),
    ("CbSwCmykConversion", 4, 341, 341, 0), ("CbSwToneCurve", 4, 342, 342, 0),
    ("CbSwSpotColor", 4, 343, 343, 1), ("CbSwAlternativeColor", 4, 344, 344, 0),
    ("CbSwPureBlack", 4, 345, 345, 0), ("CbSwBlackOverprint", 4, 346, 346, 1),
    ("CbSwColorPatchPrint", 3, 348, 347, 1),
]
IMAGE = [
    ("PrintPosition", 3, 201, 200, 1), ("Combination", 3, 203, 202, 1),
    ("Resolution", 3, 205, 204, 1), ("SelectColor", 3, 207, 206, 1),
    ("OutlineSettings", 3, 209, 208, 1), ("Thinning", 4, 210, 210, 0),
    ("Smoothing", 4, 211, 211, 1), ("OutlineEnhance", 4, 212, 212, 0),
    ("AutoTrapping", 4, 213, 213, 1), ("SlimLineEmphasis", 4, 214, 214, 1),
    ("TextScreen", 3, 216, 215, 1), ("ImageScreen", 3, 218, 217, 1),
    ("UseCIEColor", 4, 219, 219, 0), ("GlossyMode", 4, 220, 220, 1),
    ("ColorConfig", 3, 222, 221, 1), ("TextRGBIntent", 3, 224, 223, 1),
    ("GraphicsRGBIntent", 3, 226, 225, 1), ("ImageRGBIntent", 3, 228, 227, 1),
    ("MatchPaperColor", 4, 229, 229, 0), ("SpotColor", 4, 230, 230, 1),
    ("DestinationProfile", 3, 232, 231, 1), ("PureBlack", 3, 234, 233, 1),
    ("GrayReplacement", 4, 235, 235, 0), ("BlackOverPrint", 4, 236, 236, 1),
    ("ReplaceColor", 4, 237, 237, 1), ("CompositeOverprint", 3, 239, 238, 1),
]

# bundle name, signature, width, height, title, table
PANES = [
    ("FinishingPDE", "vqfn", 560, 590, "Finishing", FINISHING),
    ("SetupPDE", "vqst", 500, 430, "Paper Setup", SETUP),
    ("ImageLayoutPDE", "vqim", 560, 515, "Image Layout", IMAGE),
]

POPUP_HEIGHT, CHECK_HEIGHT, LABEL_HEIGHT = 20, 18, 16
MARGIN, LABEL_WIDTH, GAP = 20, 190, 10


def ppd_labels():
    """Main keyword -> the PPD's translation text of the option."""
    labels = {}
    with open(PPD, encoding="latin-1") as ppd:
        for line in ppd:
            m = re.match(r"\*(?:JCL)?OpenUI \*([^/:]+)/([^:]+):", line)
            if m:
                labels[m.group(1)] = m.group(2).strip()
    return labels


def lines_of(table):
    """The rows grouped into the lines the layout puts them on."""
    lines, line = [], []
    for row in table:
        line.append(row)
        if row[4] == 1:
            lines.append(line)
            line = []
    if line:
        lines.append(line)
    return lines


def nib(name, signature, width, height, title, table, labels):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f"<!-- {name}: one main control and one label per key-table row; the pane stacks",
           "     the controls of the options the PPD declares from the top of its user pane. -->",
           '<nib version="1">',
           f'  <window name="Window" title={quoteattr(title)} bounds="0 0 {height} {width}">']
    top = MARGIN
    for line in lines_of(table):
        column = (width - 2 * MARGIN - GAP * (len(line) - 1)) // len(line)
        left = MARGIN
        line_height = 0
        for keyword, kind, ctrl, label, _ in line:
            text = labels.get(keyword, keyword)
            if kind == 3:
                out.append(f'    <control kind="static-text" signature="{signature}" id="{label}" '
                           f'bounds="{top + 2} {left} {top + 2 + LABEL_HEIGHT} '
                           f'{left + LABEL_WIDTH}" title={quoteattr(text + ":")}/>')
                out.append(f'    <control kind="popup-button" signature="{signature}" id="{ctrl}" '
                           f'bounds="{top} {left + LABEL_WIDTH + GAP} {top + POPUP_HEIGHT} '
                           f'{width - MARGIN}"/>')
                line_height = max(line_height, POPUP_HEIGHT)
            else:
                out.append(f'    <control kind="check-box" signature="{signature}" id="{ctrl}" '
                           f'bounds="{top} {left} {top + CHECK_HEIGHT} {left + column}" '
                           f'title={quoteattr(text)}/>')
                line_height = max(line_height, CHECK_HEIGHT)
            left += column + GAP
        top += line_height + 4
    assert top - 4 <= height, f"{name}: the controls need {top - 4} pixels, {height} allowed"
    out += ["  </window>", "</nib>", ""]
    return "\n".join(out)


def strings(name, title, table, labels):
    def q(text):
        return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
    out = [f"/* {name}: the pane's title, and the label and summary title of each option. */",
           f"{q('PDETitle')} = {q(title)};"]
    out += [f"{q(row[0])} = {q(labels.get(row[0], row[0]))};" for row in table]
    return "\n".join(out) + "\n"


def main():
    labels = ppd_labels()
    missing = [row[0] for pane in PANES for row in pane[5] if row[0] not in labels]
    if missing:
        sys.exit("the PPD lacks: " + ", ".join(missing))
    for name, signature, width, height, title, table in PANES:
        folder = os.path.join(HERE, name)
        os.makedirs(os.path.join(folder, "en.lproj"), exist_ok=True)
        with open(os.path.join(folder, name + ".nib"), "w") as f:
            f.write(nib(name, signature, width, height, title, table, labels))
        with open(os.path.join(folder, "en.lproj", "Localizable.strings"), "w") as f:
            f.write(strings(name, title, table, labels))


if __name__ == "__main__":
    main()
