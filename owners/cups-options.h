// The owner of a libcups option array (the name=value pairs of cupsParseOptions, cupsAddOption,
// cupsGetConflicts, a web form): freed once with cupsFreeOptions when its owner goes.
#pragma once

#include <cups/cups.h>

#include <string>
#include <utility>
#include <vector>

namespace vq::cups {

class UniqueOptions {
 public:
  UniqueOptions() = default;
  // Takes over an array libcups made (count entries).
  UniqueOptions(int count, cups_option_t* options) : options_(options), count_(count) {}
  ~UniqueOptions() { cupsFreeOptions(count_, options_); }
  UniqueOptions(const UniqueOptions&) = delete;
  UniqueOptions& operator=(const UniqueOptions&) = delete;
  UniqueOptions(UniqueOptions&& other) noexcept
      : options_(std::exchange(other.options_, nullptr)), count_(std::exchange(other.count_, 0)) {}
  UniqueOptions& operator=(UniqueOptions&& other) noexcept {
    if (this != &other) {
      cupsFreeOptions(count_, options_);
      options_ = std::exchange(other.options_, nullptr);
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }

  // The options of an options string, as a filter receives them.
  static UniqueOptions Parse(const char* text) {
    UniqueOptions parsed;
    parsed.count_ = cupsParseOptions(text, 0, &parsed.options_);
    return parsed;
  }
  // The array a libcups call fills: fill(cups_option_t**) returns its count.
  template <typename Fill>
  static UniqueOptions Filled(Fill fill) {
    UniqueOptions filled;
    filled.count_ = fill(&filled.options_);
    return filled;
  }
  // The pairs in order, a later value of a name replacing an earlier one.
  template <typename Pairs>
  static UniqueOptions Of(const Pairs& pairs) {
    UniqueOptions options;
    for (const auto& [name, value] : pairs) options.Add(name.c_str(), value.c_str());
    return options;
  }

  // Sets name to value, replacing an earlier value of the same name.
  void Add(const char* name, const char* value) {
    count_ = cupsAddOption(name, value, count_, &options_);
  }
  // The value of name, or null.
  const char* Get(const char* name) const { return cupsGetOption(name, count_, options_); }

  int count() const { return count_; }
  cups_option_t* options() const { return options_; }
  const cups_option_t& operator[](int i) const { return options_[i]; }

 private:
  cups_option_t* options_ = nullptr;
  int count_ = 0;
};

}  // namespace vq::cups
