// The secure-print policy's words and times, and a PIN checked as a job-password is.
#include "printer-app/secure-print-policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "printer-app/pin-wait.h"

namespace vqapp {
namespace {

// Runs the secure-print parsers, the policy's text form and the PIN check over accepted and
// refused input. The parsers answer nullopt for bad input, while PinRefusal answers a message that
// is empty when the PIN is accepted.
TEST(SecurePrintPolicy, WaitTimesAreSecondsOrAUnitFromOneSecondToAYear) {
  // The upper limit is inclusive: 366 * 86400 = 31622400 seconds passes, one day more does not.
  const struct {
    std::string text;
    std::optional<long> seconds;
  } cases[] = {
      {"90", 90},
      {"90s", 90},
      {"15m", 900},
      {"24h", 86400},
      {"2d", 172800},
      {"366d", 31622400},
      {"367d", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"", std::nullopt},
      {"5x", std::nullopt},
      {"5hh", std::nullopt},
      {"h", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWaitTime(c.text), c.seconds) << c.text;
}

TEST(SecurePrintPolicy, KeywordsAndDescription) {
  EXPECT_EQ(ParseSecurePrint("ask"), SecurePrint::kAsk);
  EXPECT_EQ(ParseSecurePrint("job"), SecurePrint::kJob);
  EXPECT_EQ(ParseSecurePrint("ASK"), std::nullopt);
  // Empty braces take the policy's defaults, which are written out as plain seconds.
  EXPECT_EQ(DescribePolicy({}), "secure-print=job\npin-wait-time=86400\n");
  EXPECT_EQ(DescribePolicy({SecurePrint::kAsk, 60}), "secure-print=ask\npin-wait-time=60\n");
}

TEST(SecurePrintPolicy, APinIsCheckedAsAJobPasswordIs) {
  const InstalledUnits with_disk = {{"OptionHardDisk", "True"}};
  // The literal is split after \0 because "\04" would be read as one octal escape, and the length
  // 4 keeps the NUL inside the string.
  const struct {
    std::string pin;
    bool accepted;
  } cases[] = {
      {"1", true},
      {"12345678", true},
      {"a~ !Z", true},
      {"", false},
      {"123456789", false},
      {std::string("12\0"
                   "4",
                   4),
       false},
      {"12\t4", false},
      {"\xc3\xa9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PinRefusal(with_disk, c.pin).empty(), c.accepted) << c.pin;
  }
  // This PIN is well formed, so the refusal comes from the installed units alone.
  EXPECT_NE(PinRefusal({{"OptionHardDisk", "False"}}, "1234").find("no hard disk"),
            std::string::npos);
}

}  // namespace
}  // namespace vqapp
