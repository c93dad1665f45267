// Job option strings read back through libcups's own parser, the one the filter uses.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/job-options.h"

namespace vq::host {
namespace {

// The options of text as cupsParseOptions reads them, in its order.
std::vector<KeywordChoice> Parse(const std::string& text) {
  // The names and values belong to libcups until cupsFreeOptions, so they are copied into strings
  // before that call.
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(text.c_str(), 0, &options);
  std::vector<KeywordChoice> parsed;
  for (int i = 0; i < count; ++i) parsed.emplace_back(options[i].name, options[i].value);
  cupsFreeOptions(count, options);
  return parsed;
}

TEST(JobOptions, EveryValueReadsBackUnchanged) {
  // Characters that the option syntax treats specially, alone, inside and at the end of a value,
  // with the empty string and plain values beside them.
  const std::vector<std::string> values = {
      "Plain",       "Tray-1",     "A4",       "with blank", "quote\"inside", "it's",
      "back\\slash", "",           "{braced}", "a=b",        "tab\there",     "new\nline",
      "Ünïcödé job", "trailing\\", "x=1 y=2",  "\"\"",       "'single'",      "comma,list",
      "  spaces  ",  "}"};
  for (const std::string& value : values) {
    const auto parsed = Parse(FormatJobOptions({{"opt", value}}, nullptr));
    // Guards the index below and catches a value that splits: x=1 y=2 without quoting would read
    // back as two options.
    ASSERT_EQ(parsed.size(), 1u) << value;
    EXPECT_EQ(parsed[0].first, "opt") << value;
    EXPECT_EQ(parsed[0].second, value);
  }
}

TEST(JobOptions, ManyOptionsKeepNamesAndValues) {
  const std::vector<KeywordChoice> options = {{"MediaType", "Plain"},
                                              {"Staple", "1PointLeft"},
                                              {kJobNameOption, "Quarterly \"report\" v2"},
                                              {"Collate", "True"}};
  const std::string text = FormatJobOptions(options, nullptr);
  // MediaType=Plain and its blank take 16 characters, Staple=1PointLeft and its blank 18, together
  // 34. This fixes the order of the text itself, which the sorted comparison below cannot see.
  EXPECT_EQ(text.substr(0, 34), "MediaType=Plain Staple=1PointLeft ");
  auto parsed = Parse(text);
  auto expected = options;
  std::sort(parsed.begin(), parsed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(parsed, expected);
}

// Such names would read back as something else: bad name=2 as the two options bad and name, a=b=3
// as option a with the value b=3. They are left out with their values and listed in input order,
// and the others close up with one blank between them.
TEST(JobOptions, NamesThatCouldSmuggleOptionsAreDropped) {
  std::vector<std::string> dropped;
  const std::string text = FormatJobOptions(
      {{"Good", "1"}, {"bad name", "2"}, {"a=b", "3"}, {"", "4"}, {"q\"", "5"}, {"Also", "6"}},
      &dropped);
  EXPECT_EQ(text, "Good=1 Also=6");
  EXPECT_EQ(dropped, (std::vector<std::string>{"bad name", "a=b", "", "q\""}));
}

}  // namespace
}  // namespace vq::host
