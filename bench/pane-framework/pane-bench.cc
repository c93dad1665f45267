// Initialize of each option pane and one refresh (the update run when a pane opens), through
// the real bundles, on the project's PPD and on one with 2,000 generated constraints. The
// parses counter shows the compiled-PPD cache at work: the framework reopens the PPD in every
// operation, and an unchanged file is parsed once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/pane-framework/constraint-ppd.h"
#include "host/dialog/pane-plugins.h"
#include "pane-framework/context.h"
#include "platform/cf/cf.h"
#include "platform/ppd/ppd-cache.h"
#include "platform/printing/session-setup.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/toolkit-owners.h"
#include "platform/toolkit/user-dialog.h"

namespace {

// Times two calls in the interface tables of three panes, Initialize and Open, for each pairing of
// pane and PPD. The first benchmark argument is an index into this array, so its order decides
// which pane a run measures; the second picks the PPD. Setup holds the session, window and context
// that a pane needs before Initialize. BM_Initialize builds a new one for each iteration outside
// the timed part, while BM_Refresh keeps one for the whole run.
const char* const kPanes[] = {"FinishingPDE", "SetupPDE", "ImageLayoutPDE"};

PMPlugInHeaderInterface* PaneOf(const std::string& name) {
  // The plug-ins are loaded on the first call and the vector is never freed, so the returned pane
  // pointers stay good until the process ends.
  static std::vector<vq::host::PanePlugin>* loaded = [] {
    auto* panes = new std::vector<vq::host::PanePlugin>;
    std::vector<std::string> warnings;
    std::string error;
    vq::host::LoadPanePlugins(VQ_BENCH_PLUGINS, panes, &warnings, &error);
    return panes;
  }();
  for (const auto& plugin : *loaded) {
    if (plugin.bundleName() == name) return plugin.pane();
  }
  return nullptr;
}

const std::string& PPDPath(int which) {
  static const std::string project = VQ_BENCH_PPD;
  // Written on the first call, whichever PPD is asked for. The process id in the name keeps runs
  // at the same time from sharing a file.
  static const std::string generated = [] {
    std::string path = "/tmp/vq-pane-bench-" + std::to_string(getpid()) + "-2000-constraints.ppd";
    vq::pane_bench::WriteConstraintPPD(VQ_BENCH_PPD, 2000, path);
    return path;
  }();
  return which == 0 ? project : generated;
}

// A dialog window and a session on the PPD, with one pane prologued (not yet initialised).
struct Setup {
  Setup(const PMPDEInterfaceTable* paneApi, const std::string& ppd) : api(paneApi) {
    VQSessionCreateForPrinter(ppd.c_str(), nullptr, &session);
    WindowRef created = nullptr;
    vq::toolkit::CreateDialogWindow(&created, &userPane);
    window.reset(created);
    api->Prologue(&context, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~Setup() {
    // The pane is ended while its window and session still exist. The window is then reset by
    // hand, because as a member it would otherwise outlive the release of the session.
    if (context != nullptr) api->Terminate(context, noErr);
    window.reset();
    VQSessionRelease(session);
  }
  const PMPDEInterfaceTable* api;
  PMPrintSession session = nullptr;
  vq::toolkit::UniqueWindow window;
  ControlRef userPane = nullptr;
  PMPDEContext context = nullptr;
};

void BM_Initialize(benchmark::State& state) {
  const PMPDEInterfaceTable* api = PaneOf(kPanes[state.range(0)])->vtable;
  const std::string& ppd = PPDPath(static_cast<int>(state.range(1)));
  long parses = vq::ppd::CacheParseCount();
  for (auto _ : state) {
    state.PauseTiming();
    // On the heap, so that it can be deleted while timing is paused; a local object would be
    // destroyed after timing resumed.
    auto* setup = new Setup(api, ppd);
    state.ResumeTiming();
    OSStatus status =
        api->Initialize(setup->context, nullptr, nullptr, setup->userPane, setup->session);
    benchmark::DoNotOptimize(status);
    state.PauseTiming();
    if (status != noErr) state.SkipWithError("Initialize failed");
    delete setup;
    state.ResumeTiming();
  }
  state.counters["parses"] = static_cast<double>(vq::ppd::CacheParseCount() - parses);
  state.SetLabel(std::string(kPanes[state.range(0)]) + (state.range(1) ? " 2000c" : " project"));
}

void BM_Refresh(benchmark::State& state) {
  const PMPDEInterfaceTable* api = PaneOf(kPanes[state.range(0)])->vtable;
  Setup setup(api, PPDPath(static_cast<int>(state.range(1))));
  if (api->Initialize(setup.context, nullptr, nullptr, setup.userPane, setup.session) != noErr) {
    state.SkipWithError("Initialize failed");
    return;
  }
  api->Sync(setup.context, setup.session, 0);
  // Read after Initialize and Sync, so the counter shows only parses caused by the repeated Open
  // calls.
  long parses = vq::ppd::CacheParseCount();
  for (auto _ : state) benchmark::DoNotOptimize(api->Open(setup.context));
  state.counters["parses"] = static_cast<double>(vq::ppd::CacheParseCount() - parses);
  state.counters["constraints"] =
      setup.context->constraints != nullptr ? setup.context->constraints->count : 0;
  state.SetLabel(std::string(kPanes[state.range(0)]) + (state.range(1) ? " 2000c" : " project"));
}

// Three panes by two PPDs make six runs; {2, 1}, for example, is ImageLayoutPDE on the generated
// PPD.
BENCHMARK(BM_Initialize)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Refresh)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Must follow the last run, since sessions open this file by path. If no benchmark asked for it,
  // this call first creates it and then removes it.
  std::remove(PPDPath(1).c_str());
  return 0;
}
