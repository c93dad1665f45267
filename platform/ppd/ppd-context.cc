// The read operations of the compiled-PPD library: mains, choices, texts, invocation values
// and the constraint list of an open context.
#include "platform/ppd/ppd-context-internal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace {

using vq::ppd::Choice;
using vq::ppd::Main;

// Main indexes start at 1, and GetMain gives null for 0, a negative number or one past the last
// main, so a caller's single null test covers both a missing context and a bad index.
const Main* MainOf(PPDContextViel context, SInt16 mainIndex) {
  return context ? context->model->GetMain(mainIndex) : nullptr;
}

bool IsAscii(std::string_view text) {
  // The bytes must be unsigned here: as signed chars, those from 0x80 up would be negative and
  // pass as ASCII.
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Writes text as a length-prefixed string; false when it is longer than 255 bytes.
bool WritePascal(std::string_view text, StringPtr out) {
  // The length has to fit the single byte in front. The caller's buffer needs text.size() + 1
  // bytes, and no terminating zero is written.
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::memcpy(out + 1, text.data(), text.size());
  return true;
}

// Cuts UTF-8 text to at most max bytes without splitting a character.
std::string_view CutUtf8(std::string_view text, size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte dropped. While it is a continuation byte, the cut lies inside a
  // character and moves back to that character's lead byte. With 254 ASCII bytes, a two-byte
  // character and max 255, end goes from 255 to 254 and the whole character is left out.
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Builds the context's copy of the model's constraints in the list layout.
bool BuildConstraintList(VQPPDContext& context) {
  const auto& constraints = context.model->Constraints();
  // Counts travel as signed 16-bit numbers; constraints past 32767 are left out.
  size_t count = std::min<size_t>(constraints.size(), vq::ppd::kMaxIndex);
  // Room for one entry is kept even when the list is empty; calloc leaves it zeroed.
  size_t size =
      offsetof(UIConstraintList, entries) + std::max<size_t>(count, 1) * sizeof(UIConstraintEntry);
  // The block must come from the malloc family because FreeDeleter releases it with free.
  auto* list = static_cast<UIConstraintList*>(std::calloc(1, size));
  if (!list) return false;
  list->count = static_cast<SInt16>(count);
  for (size_t i = 0; i < count; ++i) {
    const vq::ppd::Constraint& c = constraints[i];
    list->entries[i] = UIConstraintEntry{c.main1, c.option1, c.main2, c.option2};
  }
  // constraints owns the block, while constraintsPointer is the plain pointer that callers reach
  // through the handle, so the two must change together.
  context.constraints.reset(list);
  context.constraintsPointer = list;
  return true;
}

}  // namespace

SInt16 ppdGetMainIndex(PPDContextViel context, ConstStr255Param keyword) {
  // 0 is no main's index, so it serves as the answer for null arguments as well as for an unknown
  // keyword.
  if (!context || !keyword) return 0;
  std::string_view text(reinterpret_cast<const char*>(keyword + 1), keyword[0]);
  return static_cast<SInt16>(context->model->FindMain(text));
}

SInt16 ppdCountUIOptions(PPDContextViel context, SInt16 mainIndex) {
  const Main* main = MainOf(context, mainIndex);
  // The cast cannot overflow: Model::FromParts limits the choices of all mains together to
  // kMaxIndex.
  return main ? static_cast<SInt16>(main->choices.size()) : 0;
}

Boolean ppdGetIndUIOption(PPDContextViel context, SInt16 mainIndex, SInt16 choiceNumber,
                          PPDUIOption* option) {
  const Main* main = MainOf(context, mainIndex);
  // choiceNumber counts from 0 within its main, unlike the indexes, which start at 1. Its sign is
  // tested before the cast, which would turn a negative number into a huge one.
  if (!main || !option || choiceNumber < 0 ||
      static_cast<size_t>(choiceNumber) >= main->choices.size())
    return false;
  const Choice& choice = main->choices[static_cast<size_t>(choiceNumber)];
  *option = PPDUIOption{};
  option->mainIndex = mainIndex;
  option->choiceNumber = choiceNumber;
  option->optionIndex = static_cast<SInt16>(choice.optionIndex);
  option->isDefault = main->defaultChoice == choiceNumber ? 1 : 0;
  // fixed is indexed without a bounds check, so it must hold OptionCount() + 1 entries, the size
  // ComputeFixedConstraints returns.
  option->fixedConstraint = context->fixed[static_cast<size_t>(choice.optionIndex)];
  return true;
}

Boolean ppdGetUIHeader(PPDContextViel context, SInt16 mainIndex, PPDUIHeader* header) {
  const Main* main = MainOf(context, mainIndex);
  if (!main || !header) return false;
  *header = PPDUIHeader{};
  header->mainIndex = mainIndex;
  header->uiType = static_cast<SInt16>(main->uiType);
  header->optionCount = static_cast<SInt16>(main->choices.size());
  // A main's choices are numbered consecutively across the model, so this index and optionCount
  // give its whole range: first 4 and count 3 mean options 4, 5 and 6.
  header->firstOptionIndex =
      main->choices.empty() ? 0 : static_cast<SInt16>(main->choices.front().optionIndex);
  header->orderDependency = main->orderDependency;
  if (main->defaultChoice >= 0)
    header->defaultOptionIndex =
        static_cast<SInt16>(main->choices[static_cast<size_t>(main->defaultChoice)].optionIndex);
  header->installable = main->installable ? 1 : 0;
  return true;
}

Boolean ppdGetMainString(PPDContextViel context, SInt16 mainIndex, StringPtr text) {
  const Main* main = MainOf(context, mainIndex);
  // A keyword is refused rather than cut, since a shortened one would no longer find its main
  // through ppdGetMainIndex.
  if (!main || !text || !IsAscii(main->keyword)) return false;
  return WritePascal(main->keyword, text);
}

SInt16 VQppdCountMains(PPDContextViel context) {
  return context ? static_cast<SInt16>(context->model->MainCount()) : 0;
}

Boolean VQppdGetMainText(PPDContextViel context, SInt16 mainIndex, StringPtr text) {
  const Main* main = MainOf(context, mainIndex);
  if (!main || !text) return false;
  // Text for display may be shortened, and after the cut WritePascal cannot fail on length.
  return WritePascal(CutUtf8(main->text, 255), text);
}

Boolean ppdGetOptionString(PPDContextViel context, SInt16 optionIndex, StringPtr text) {
  if (!context || !text) return false;
  const vq::ppd::OptionPlace* place = context->model->FindOption(optionIndex);
  if (!place) return false;
  // No null test is needed: the main comes from the place found for this same option index.
  const Choice* choice = context->model->GetChoiceOf(place->main, optionIndex);
  if (!IsAscii(choice->keyword)) return false;
  return WritePascal(choice->keyword, text);
}

Boolean ppdGetOptionAlias(PPDContextViel context, SInt16 mainIndex, SInt16 optionIndex,
                          StringPtr text) {
  if (!context || !text) return false;
  // The option must belong to the given main; an index that is valid under another main gives
  // null.
  const Choice* choice = context->model->GetChoiceOf(mainIndex, optionIndex);
  if (!choice) return false;
  return WritePascal(CutUtf8(choice->text, 255), text);
}

OSStatus ppdGetInvocationString(PPDContextViel context, SInt16 mainIndex, SInt16 optionIndex,
                                StringPtr text, CFIndex textSize) {
  const Main* main = MainOf(context, mainIndex);
  if (!main || !text || textSize < 1) return kPPDParamErr;
  const std::string* value = &main->value;
  // Option index 0 asks for the main's own value instead of a choice's code.
  if (optionIndex != 0) {
    const Choice* choice = context->model->GetChoiceOf(mainIndex, optionIndex);
    if (!choice) return kPPDParamErr;
    value = &choice->code;
  } else if (main->uiType != vq::ppd::UIType::kNone) {
    return kPPDParamErr;  // a UI option has values only per choice
  }
  // textSize counts the length byte too, so a 10-byte value needs a textSize of 11. A value that
  // does not fit is an error and is never cut, because part of an invocation value would be
  // different code.
  if (static_cast<CFIndex>(value->size()) > textSize - 1 || !WritePascal(*value, text))
    return kPPDParamErr;
  return noErr;
}

UIConstraintListHandle getUIConstraintListH(PPDContextViel context) {
  if (!context) return nullptr;
  // The list is built on the first request and reused afterwards. If allocation fails, the handle
  // is still returned but points at null, and the next call tries again.
  if (!context->constraints && !BuildConstraintList(*context))
    context->constraintsPointer = nullptr;
  // The handle is the address of a field in the context, so it is valid only as long as the
  // context is.
  return &context->constraintsPointer;
}

Boolean VQppdGetFixedConstraintCause(PPDContextViel context, SInt16 optionIndex, SInt16* mainIndex,
                                     SInt16* installedOptionIndex) {
  if (!context || optionIndex <= 0 || !mainIndex || !installedOptionIndex) return false;
  const auto index = static_cast<size_t>(optionIndex);
  // The causes are checked by their own size because ComputeFixedConstraints fills them only on
  // request. On false, both outputs are left untouched.
  if (index >= context->fixed.size() || context->fixed[index] == 0 ||
      index >= context->fixedCauses.size()) {
    return false;
  }
  *mainIndex = static_cast<SInt16>(context->fixedCauses[index].mainIndex);
  *installedOptionIndex = static_cast<SInt16>(context->fixedCauses[index].optionIndex);
  return true;
}
