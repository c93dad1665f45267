// One web-dialog action's round trip: a choice posted over loopback HTTP, applied as a click
// through the toolkit, and the whole dialog described back as JSON.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "host/dialog/print-dialog.h"
#include "host/web/web-server.h"

namespace {

void BM_ChoiceRoundTrip(benchmark::State& state) {
  vq::host::DialogOptions options;
  options.command = vq::host::Command::kServe;
  options.jobFile = VQ_BENCH_JOB;
  options.output = "/dev/null";
  vq::host::PrintDialog dialog;
  std::string error;
  if (!dialog.Open(options, VQ_BENCH_PPD, VQ_BENCH_PLUGINS, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::mutex mutex;
  std::condition_variable ready;
  std::string address;
  vq::host::web::ServeOptions serve;
  serve.pageDir = VQ_BENCH_PAGE;
  // The server stops as soon as the page cancels: a run measures the actions, not the time the
  // ended dialog stays served for a reload.
  serve.lingerSeconds = 0;
  serve.finish = [](int, std::string* outcome) {
    *outcome = "not printed";
    return false;
  };
  serve.listening = [&](const std::string& at) {
    std::lock_guard<std::mutex> lock(mutex);
    address = at;
    ready.notify_all();
  };
  std::thread server([&] {
    bool printed = false;
    std::string serveError;
    vq::host::web::Serve(&dialog, serve, &printed, &serveError);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return !address.empty(); });
  }
  const std::size_t portStart = address.find(':', 5) + 1;
  const int port = std::stoi(address.substr(portStart));
  const std::string path = "/api/action?token=" + address.substr(address.find("token=") + 6);
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const char* staples[] = {R"({"action":"choose","keyword":"Staple","choice":"2Left"})",
                           R"({"action":"choose","keyword":"Staple","choice":"None"})"};
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    auto response = client.Post(path.c_str(), staples[i++ & 1], "application/json");
    if (!response || response->status != 200) {
      state.SkipWithError("the server did not answer");
      break;
    }
    bytes += response->body.size();
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes) / static_cast<double>(i ? i : 1);
  client.Post(path.c_str(), R"({"action":"cancel"})", "application/json");
  server.join();
}
BENCHMARK(BM_ChoiceRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
