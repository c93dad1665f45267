// The Security pane's costliest user-facing paths, through the real SecurityPDE bundle in the
// dialog vqdialog plays: a 64-character password typed key by key into the user password field
// (each key runs the key-down, text-input and validation handlers), and the pane saved into the
// print settings with secure print, a private user and account track on and every field filled
// (three envelopes, two hex names, the required-field checks).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "host/core/security-fields.h"
#include "host/dialog/print-dialog.h"
#include "pane-framework/plugin-interface.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/user-typing.h"

namespace {

constexpr char kPassword[] = "Kp4Wz9Lm2Qx7Rt5Vb8Nc3Jd6Hf1Gs0Ay4Ue7Io2Pl9Mk5Nj8Bh3Vg6Cf1Xd0Sz4T";
static_assert(sizeof kPassword - 1 == 64);

// A dialog on the project's PPD with the Security pane's three features on and every field
// filled, as a user leaves it before pressing Print.
class SecurityDialog {
 public:
  SecurityDialog() {
    vq::host::DialogOptions options;
    std::string error;
    ok_ = dialog_.Open(options, VQ_BENCH_PPD, VQ_BENCH_PLUGINS, &error);
    for (const char* choice : {"PrintModeT4410=Hold", "VQSecurePrintT4410=True",
                               "VQAuthenticationT4410=True", "VQSectionManagementT4410=True"}) {
      const std::string text = choice;
      const std::size_t eq = text.find('=');
      ok_ = ok_ && dialog_.Choose({text.substr(0, eq), text.substr(eq + 1)}, &error);
    }
    ok_ = ok_ && dialog_.ChooseUserType("private", &error);
    for (const auto& [field, text] : {std::pair<const char*, const char*>{"secureKey", "Job4410x"},
                                      {"userName", "Ann Lee"},
                                      {"userKey", kPassword},
                                      {"sectionName", "Sales01"},
                                      {"sectionKey", "Acct4242"}}) {
      ok_ = ok_ && dialog_.ActOnField({vq::host::ActionKind::kType, field, text}, &error);
    }
    dialog_.LeaveFields();
    for (auto& pane : dialog_.panes()) {
      if (pane->plugin.bundleName() == "SecurityPDE") pane_ = pane.get();
    }
    ok_ = ok_ && pane_ != nullptr;
    if (ok_) window_ = GetControlOwner(pane_->userPane);
  }

  bool ok() const { return ok_; }
  vq::host::PrintDialog& dialog() { return dialog_; }
  vq::host::DialogPane* pane() { return pane_; }
  WindowRef window() const { return window_; }

  // The Security field with that name.
  ControlRef Field(const char* name) const {
    const ControlID id{vq::host::kSecurityFieldSignature, *vq::host::SecurityFieldID(name)};
    ControlRef field = nullptr;
    GetControlByID(window_, &id, &field);
    return field;
  }

 private:
  vq::host::PrintDialog dialog_;
  vq::host::DialogPane* pane_ = nullptr;
  WindowRef window_ = nullptr;
  bool ok_ = false;
};

void BM_TypePassword(benchmark::State& state) {
  SecurityDialog setup;
  ControlRef field = setup.ok() ? setup.Field("userKey") : nullptr;
  if (!field) {
    state.SkipWithError("the Security pane could not be set up");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    vq::toolkit::FocusField(field);
    vq::toolkit::SelectAllText(field);
    vq::toolkit::PressKey(setup.window(), kBackspaceCharCode);
    state.ResumeTiming();
    benchmark::DoNotOptimize(vq::toolkit::TypeText(setup.window(), kPassword));
  }
  if (vq::toolkit::FieldText(field) != kPassword) state.SkipWithError("the field lost keys");
  state.SetItemsProcessed(state.iterations() * 64);
  state.SetLabel("64 keys into userKey");
}

void BM_SyncTicketFromPane(benchmark::State& state) {
  SecurityDialog setup;
  if (!setup.ok()) {
    state.SkipWithError("the Security pane could not be set up");
    return;
  }
  const PMPDEInterfaceTable* api = setup.pane()->plugin.pane()->vtable;
  OSStatus status = 0;
  for (auto _ : state) {
    status = api->Sync(setup.pane()->context, setup.dialog().session(), kVQSyncPaneToTicket);
    benchmark::DoNotOptimize(status);
  }
  if (status != 0) state.SkipWithError("Sync failed");
  if (!setup.dialog().Alerts().empty()) state.SkipWithError("a feature was switched off");
  state.SetLabel("secure print, private user, account track");
}

BENCHMARK(BM_TypePassword)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncTicketFromPane)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
