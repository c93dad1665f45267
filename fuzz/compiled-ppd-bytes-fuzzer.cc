// Fuzz target: the byte form of a compiled PPD, as the cache file on disk holds it. Bytes that
// decode into parts either form a model whose every index leads where it says, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ppd/ppd-model-codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vq::ppd::ModelParts parts;
  if (!vq::ppd::DecodeModelParts(std::string_view(reinterpret_cast<const char*>(data), size),
                                 &parts))
    return 0;
  const auto model = vq::ppd::Model::FromParts(parts);
  if (!model) return 0;
  for (int m = 1; m <= model->MainCount(); ++m) {
    const vq::ppd::Main* main = model->GetMain(m);
    if (model->FindMain(main->keyword) != m) std::abort();
    for (const vq::ppd::Choice& choice : main->choices)
      if (model->GetChoiceOf(m, choice.optionIndex) != &choice) std::abort();
  }
  for (const vq::ppd::Constraint& c : model->Constraints())
    if (!model->GetMain(c.main1) || !model->GetMain(c.main2)) std::abort();
  // What was read writes back the same.
  if (vq::ppd::EncodeModelParts(parts) !=
      std::string_view(reinterpret_cast<const char*>(data), size))
    std::abort();
  return 0;
}
