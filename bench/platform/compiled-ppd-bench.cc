// Costs of the compiled-PPD library on the T4410's PPD: opening a context on the cached
// parse, a full listing of every choice, and (for comparison) a read of the compiled copy on
// disk and a compile from scratch with libcups.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/cf/cf.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/ppd/ppd-cache.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/session-setup.h"

namespace {

using vq::ppd::UniqueCompiledPPD;

// A session on the T4410's PPD, as the dialog host builds it.
class Printer {
 public:
  Printer() { VQSessionCreateForPrinter(VQ_T4410_PPD_PATH, nullptr, &session_); }
  ~Printer() { VQSessionRelease(session_); }
  PMTicketRef info() const { return VQSessionGetTicket(session_, kVQPrinterInfoTicketKey); }

 private:
  PMPrintSession session_ = nullptr;
};

void BM_OpenCachedContext(benchmark::State& state) {
  Printer printer;
  UniqueCompiledPPD ppd;
  ppd.Open(printer.info());  // fills the cache
  ppd.Close();
  long parses = vq::ppd::CacheParseCount();
  for (auto _ : state) {
    if (ppd.Open(printer.info()) != noErr) {
      state.SkipWithError("open failed");
      break;
    }
    benchmark::DoNotOptimize(ppd.get());
    ppd.Close();
  }
  if (vq::ppd::CacheParseCount() != parses) state.SkipWithError("the cache parsed again");
}
BENCHMARK(BM_OpenCachedContext);

// The user's cache folder set to cacheHome while it lives (an unusable one: no compiled copy).
class CacheHome {
 public:
  explicit CacheHome(const std::string& cacheHome) {
    const char* was = getenv("XDG_CACHE_HOME");
    if (was) saved_ = was;
    had_ = was != nullptr;
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
  }
  ~CacheHome() {
    if (had_) {
      setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// Opens the PPD afresh (nothing in memory) on every iteration.
void OpenAfresh(benchmark::State& state, const Printer& printer) {
  UniqueCompiledPPD ppd;
  for (auto _ : state) {
    vq::ppd::ClearCache();
    if (ppd.Open(printer.info()) != noErr) {
      state.SkipWithError("open failed");
      break;
    }
    ppd.Close();
  }
}

void BM_ParseUncached(benchmark::State& state) {
  const CacheHome unusable("/dev/null/no-cache");
  OpenAfresh(state, Printer());
}
BENCHMARK(BM_ParseUncached);

void BM_ReadCompiledCopy(benchmark::State& state) {
  char folder[] = "/tmp/vq-ppd-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const CacheHome home(folder);
  const Printer printer;
  OpenAfresh(state, printer);  // the first open compiles and writes the copy
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ReadCompiledCopy);

// Every choice of every main: record, keyword and display text, as the panes list them.
void BM_ListAllChoices(benchmark::State& state) {
  Printer printer;
  UniqueCompiledPPD ppd;
  if (ppd.Open(printer.info()) != noErr) {
    state.SkipWithError("open failed");
    return;
  }
  const PPDContextViel context = ppd.get();
  long choices = 0;
  for (auto _ : state) {
    PPDUIHeader header{};
    Str255 keyword, alias;
    for (SInt16 main = 1; ppdGetUIHeader(context, main, &header); ++main) {
      SInt16 count = ppdCountUIOptions(context, main);
      for (SInt16 c = 0; c < count; ++c) {
        PPDUIOption option{};
        ppdGetIndUIOption(context, main, c, &option);
        ppdGetOptionString(context, option.optionIndex, keyword);
        ppdGetOptionAlias(context, main, option.optionIndex, alias);
        benchmark::DoNotOptimize(alias[0]);
        ++choices;
      }
    }
  }
  state.counters["choices"] =
      benchmark::Counter(static_cast<double>(choices) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ListAllChoices);

}  // namespace

BENCHMARK_MAIN();
