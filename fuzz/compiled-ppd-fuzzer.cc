// Fuzz target: PPD text through libcups into the compiled-PPD library the panes read: every
// main's header, choices, keywords, display texts and codes, and the constraint list.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "owners/unique-fd.h"
#include "platform/cf/cf.h"
#include "platform/ppd/compiled-ppd.h"
#include "platform/ppd/unique-compiled-ppd.h"
#include "platform/printing/print-keys.h"
#include "platform/printing/session-setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vq::UniqueFd file(memfd_create("vq-fuzz-ppd", 0));
  if (!file) std::abort();
  // A short write would test other bytes than the fuzzer supplied, so it counts as a failure of
  // the harness.
  if (write(file.get(), data, size) != static_cast<ssize_t>(size)) std::abort();
  // Opening this path gives a new file description that starts at offset 0, so the write above
  // needs no rewind. The path works only while file stays open.
  const std::string path = "/proc/self/fd/" + std::to_string(file.get());
  PMPrintSession session = nullptr;
  if (VQSessionCreateForPrinter(path.c_str(), nullptr, &session) != noErr) return 0;
  vq::ppd::UniqueCompiledPPD opened;
  if (opened.Open(VQSessionGetTicket(session, kVQPrinterInfoTicketKey)) == noErr) {
    const PPDContextViel ppd = opened.get();
    Str255 text;
    // Mains count from 1. The main > 0 test ends the loop if the 16-bit counter wraps from 32767
    // to a negative value.
    for (SInt16 main = 1; main > 0 && ppdGetMainString(ppd, main, text); ++main) {
      PPDUIHeader header{};
      ppdGetUIHeader(ppd, main, &header);
      ppdGetInvocationString(ppd, main, 0, text, sizeof text);
      const SInt16 count = ppdCountUIOptions(ppd, main);
      for (SInt16 k = 0; k < count; ++k) {
        PPDUIOption option{};
        // k is a position counted from 0; the calls below take the optionIndex found there
        // instead.
        if (!ppdGetIndUIOption(ppd, main, k, &option)) continue;
        ppdGetOptionString(ppd, option.optionIndex, text);
        ppdGetOptionAlias(ppd, main, option.optionIndex, text);
        ppdGetInvocationString(ppd, main, option.optionIndex, text, sizeof text);
      }
    }
    if (UIConstraintListHandle list = getUIConstraintListH(ppd)) {
      const UIConstraintList& constraints = **list;
      // volatile keeps the compiler from removing the entry reads, whose sum is otherwise unused.
      volatile SInt32 sum = 0;
      for (SInt16 i = 0; i < constraints.count; ++i) sum = sum + constraints.entries[i].main1;
    }
    opened.Close();  // before the session goes, as the panes close it
  }
  // opened goes out of scope only at the return, after this release, hence the explicit Close.
  VQSessionRelease(session);
  return 0;
}
