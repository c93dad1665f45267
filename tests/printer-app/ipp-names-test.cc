// IPP keywords made from the PPD's names: the table of the PPD's own kinds of names.
#include "printer-app/ipp-names.h"

#include <gtest/gtest.h>

namespace vqapp {
namespace {

// A PPD name and the exact keyword expected from it; gtest runs the test body once per pair, so a
// failure points to one row.
struct Case {
  const char* ppd;
  const char* ipp;
};

class IppKeywordTest : public ::testing::TestWithParam<Case> {};

TEST_P(IppKeywordTest, MakesTheKeyword) {
  EXPECT_EQ(IppKeyword(GetParam().ppd), GetParam().ipp);
}

// Words split where lower case meets a capital or a digit, so Tray1 gives tray-1. One capital
// before digits stays joined (A4, T4410), and a run of capitals gives up its last letter to the
// next word: VQMediaWeight gives vq-media-weight.
INSTANTIATE_TEST_SUITE_P(
    PpdNames, IppKeywordTest,
    ::testing::Values(Case{"PrintModeT4410", "print-mode-t4410"}, Case{"Tray1", "tray-1"},
                      Case{"BypassTray", "bypass-tray"}, Case{"LCT", "lct"},
                      Case{"VQMediaWeight", "vq-media-weight"}, Case{"1Dot", "1-dot"},
                      Case{"2HoleLeft", "2-hole-left"}, Case{"DuplexNoTumble", "duplex-no-tumble"},
                      Case{"A4", "a4"}, Case{"HoldPrint", "hold-print"}, Case{"Env10", "env-10"},
                      Case{"ARCHB", "archb"}, Case{"Nto1", "nto-1"}, Case{"None", "none"},
                      Case{"a_b", "a-b"}, Case{"", ""}));

}  // namespace
}  // namespace vqapp
