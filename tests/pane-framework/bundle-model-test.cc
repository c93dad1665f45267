// The model check of the real plug-ins: only the supported manufacturer and model name, exactly,
// let a pane build itself; a refused pane stays empty but answers every later call.
#include <gtest/gtest.h>

#include <regex>

#include "platform/toolkit/user-actions.h"
#include "tests/pane-framework/bundle-harness.h"
#include "tests/support/file-text.h"

namespace {

using namespace vq::pane_e2e;

struct ModelCase {
  // Names both the test case and its PPD file, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* manufacturerLine;  // replaces *Manufacturer (empty: removed)
  const char* modelLine;         // replaces *ModelName (empty: removed)
  OSStatus expected;
};

class ModelCheckTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelCheckTest, AcceptsOnlyTheSupportedModel) {
  const ModelCase& c = GetParam();
  std::string text = vq::testsupport::ReadFile(DataPath("mini-t4410.ppd")).value_or("");
  // The pattern takes in the line break, so a replacement has to bring its own, and an empty one
  // removes the whole line. Text that does not match is left as it was, so the patterns must
  // follow the data file exactly.
  text = std::regex_replace(text, std::regex(R"(\*Manufacturer: "ORVANE"\n)"), c.manufacturerLine);
  text = std::regex_replace(text, std::regex(R"(\*ModelName: "ORVANE corvel PRESS T4410"\n)"),
                            c.modelLine);
  // Declared before the dialog and therefore destroyed after it, so the file exists for as long as
  // the session does.
  TempFile ppd(std::string(c.name) + ".ppd", text);
  Dialog dialog(ppd.path());
  Pane& finishing = dialog.Add("FinishingPDE");
  EXPECT_EQ(finishing.initStatus, c.expected);
  // An accepted pane only has to show that its rows were built; the rest of the test concerns
  // refusals.
  if (c.expected == noErr) {
    EXPECT_NE(finishing.Row("Staple"), nullptr);
    return;
  }
  // Nothing was built or embedded, and every later call still answers.
  EXPECT_EQ(finishing.context->ctrlTable, nullptr);
  // Both tables must be null, since Row and OtherRow then find nothing instead of reading rows
  // that were never set up.
  EXPECT_EQ(finishing.context->otherCtrlTable, nullptr);
  EXPECT_EQ(finishing.Open(), noErr);
  EXPECT_EQ(finishing.Sync(dialog.session(), 1), noErr);
  EXPECT_EQ(finishing.Sync(dialog.session(), 0), noErr);
  CFArrayRef titles = nullptr;
  CFArrayRef values = nullptr;
  // Success must come with two real, empty arrays: the counts below would fail on null, and the
  // caller owns both and releases them.
  ASSERT_EQ(finishing.api->GetSummaryText(finishing.context, &titles, &values), noErr);
  EXPECT_EQ(CFArrayGetCount(titles), 0);
  EXPECT_EQ(CFArrayGetCount(values), 0);
  CFRelease(titles);
  CFRelease(values);
  bool printing = false;
  // A refused pane must not hold up printing from the dialog it sits in.
  EXPECT_EQ(vq::toolkit::PressPrint(dialog.window(), &printing), noErr);
  EXPECT_TRUE(printing);
}

// Each refused case alters just one of the two lines, so the refusal can be traced to it. A
// trailing blank, different letter case and a last digit of 1 for 0 show that nothing is trimmed,
// folded or matched by prefix.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelCheckTest,
    testing::Values(ModelCase{"Supported", "*Manufacturer: \"ORVANE\"\n",
                              "*ModelName: \"ORVANE corvel PRESS T4410\"\n", noErr},
                    ModelCase{"ManufacturerTrailingBlank", "*Manufacturer: \"ORVANE \"\n",
                              "*ModelName: \"ORVANE corvel PRESS T4410\"\n", -30891},
                    ModelCase{"ManufacturerCase", "*Manufacturer: \"Orvane\"\n",
                              "*ModelName: \"ORVANE corvel PRESS T4410\"\n", -30891},
                    ModelCase{"NoManufacturer", "", "*ModelName: \"ORVANE corvel PRESS T4410\"\n",
                              -30891},
                    ModelCase{"EmptyManufacturer", "*Manufacturer: \"\"\n",
                              "*ModelName: \"ORVANE corvel PRESS T4410\"\n", -30891},
                    ModelCase{"OtherModel", "*Manufacturer: \"ORVANE\"\n",
                              "*ModelName: \"ORVANE corvel PRESS T4411\"\n", -30891},
                    ModelCase{"NoModelName", "*Manufacturer: \"ORVANE\"\n", "", -30891}),
    [](const testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.name); });

}  // namespace
