// The options the PJL header is built from: the job's own, completed with the queue's choices
// for the header options the job leaves out.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

namespace vqfilter {

// A list of job options, freed with the object.
class HeaderOptions {
 public:
  HeaderOptions() = default;
  ~HeaderOptions() { cupsFreeOptions(count_, options_); }
  HeaderOptions(const HeaderOptions&) = delete;
  HeaderOptions& operator=(const HeaderOptions&) = delete;
  HeaderOptions(HeaderOptions&& other) noexcept : options_(other.options_), count_(other.count_) {
    other.options_ = nullptr;
    other.count_ = 0;
  }
  HeaderOptions& operator=(HeaderOptions&&) = delete;

  // Sets name to value, replacing an earlier value of the same name.
  void Add(const char* name, const char* value) {
    count_ = cupsAddOption(name, value, count_, &options_);
  }

  int count() const { return count_; }
  cups_option_t* options() const { return options_; }

 private:
  cups_option_t* options_ = nullptr;
  int count_ = 0;
};

// The job's options, plus the marked choice of ppd for every header option that is a main
// keyword of the PPD (print mode, hold location, secure print, account track, authentication,
// colour configuration, both screens) and that the job does not name. A job's own option is kept
// as it is, so it decides the header exactly as before; the Security pane's names and keys are
// never taken from the PPD. ppd must have been marked (ppdMarkDefaults, then cupsMarkOptions with
// the job's options); without a PPD the job's options are returned alone.
HeaderOptions WithQueueDefaults(int num_options, cups_option_t* options, ppd_file_t* ppd);

}  // namespace vqfilter
