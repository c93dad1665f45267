// The record behind a PPDContextViel: the shared parsed model plus what belongs to one open
// context (fixed-constraint flags, the constraint list handed out). Internal to the library.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/ppd/compiled-ppd.h"
#include "platform/ppd/ppd-installable-internal.h"
#include "platform/ppd/ppd-model.h"

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};

struct VQPPDContext {
  std::shared_ptr<const vq::ppd::Model> model;
  std::vector<uint8_t> fixed;                    // by option index; entry 0 unused
  std::vector<vq::ppd::FixedCause> fixedCauses;  // by option index, beside fixed
  std::unique_ptr<UIConstraintList, FreeDeleter> constraints;
  UIConstraintList* constraintsPointer = nullptr;  // what the handle points at
};
