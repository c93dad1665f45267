// The key-word search against the plain string search, with the words at every place of
// buffers of every length across the vector blocks, and among look-alikes.
#include "filter/key-word-search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

namespace vqfilter {
namespace {

std::size_t PlainSearch(std::string_view text) {
  return std::min(std::min(text.find("ESPrs"), text.find("translate")), text.size());
}

TEST(KeyWordSearch, FindsTheFirstWordWhereverItLies) {
  // Fillers full of the letters the search looks at first: 'E', 't' and 's'.
  for (const char* filler : {"x", "Es", "ts", "tranS", "ESPr", "EEEEs", "t   s"}) {
    for (const char* word : {"ESPrs", "translate"}) {
      for (std::size_t size = 0; size <= 80; ++size) {
        std::string text;
        while (text.size() < size) text += filler;
        text.resize(size);
        EXPECT_EQ(FindKeyWord(text.data(), text.size()), PlainSearch(text)) << text;
        for (std::size_t at = 0; at <= size; ++at) {
          // The word at `at`, cut short by the end of the buffer where it does not fit.
          std::string with = text;
          with.replace(at, std::string_view(word).size(), word);
          with.resize(size);
          EXPECT_EQ(FindKeyWord(with.data(), with.size()), PlainSearch(with)) << with;
        }
      }
    }
  }
}

TEST(KeyWordSearch, AgreesWithThePlainSearchOnRandomText) {
  // Text made of the words, pieces of them and the letters they share.
  const std::string_view pieces[] = {"ESPrs", "translate", "ESP", "rs", "trans", "late",
                                     "s",     "E",         "t",   " ",  "\n",    "scale"};
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) text += pieces[pick(random)];
    ASSERT_EQ(FindKeyWord(text.data(), text.size()), PlainSearch(text)) << text;
  }
}

}  // namespace
}  // namespace vqfilter
