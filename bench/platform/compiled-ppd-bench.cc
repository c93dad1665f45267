// Costs of the compiled-PPD library on the T4410's PPD: opening a context on the cached
// parse, a full listing of every choice, and (for comparison) a parse from scratch.
#include <benchmark/benchmark.h>

#include <cstring>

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

void BM_ParseUncached(benchmark::State& state) {
  Printer printer;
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
BENCHMARK(BM_ParseUncached);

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
