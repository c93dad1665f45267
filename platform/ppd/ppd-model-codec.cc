// Writing and reading a PPD model's parts as bytes, with every length and count checked against
// the bytes that are left.
#include "platform/ppd/ppd-model-codec.h"

#include <cstring>

namespace vq::ppd {

namespace {

// The fewest bytes one main, one choice and one constraint take.
constexpr size_t kMainSize = 3 * 4 + 2 + 1 + 4 + 4 + 4;
// Three texts, each at least its 4-byte length, so a choice with empty texts takes 12 bytes.
constexpr size_t kChoiceSize = 3 * 4;
constexpr size_t kConstraintSize = 4 * 2;

bool ReadChoice(ByteReader& reader, Choice* choice) {
  return reader.Text(&choice->keyword) && reader.Text(&choice->text) && reader.Text(&choice->code);
}

bool ReadMain(ByteReader& reader, Main* main) {
  uint16_t uiType = 0;
  uint8_t installable = 0;
  uint32_t defaultChoice = 0, choices = 0;
  // The reads must follow the order in which EncodeModelParts writes. An installable byte other
  // than 0 or 1 is refused, as the writer produces no other.
  if (!reader.Text(&main->keyword) || !reader.Text(&main->text) || !reader.Text(&main->value) ||
      !reader.U16(&uiType) || !reader.U8(&installable) || !reader.F32(&main->orderDependency) ||
      !reader.U32(&defaultChoice) || !reader.Count(kChoiceSize, &choices) || installable > 1)
    return false;
  // Going through int16_t restores the sign of a negative value. Whether the type is a known one
  // is checked later, in Model::FromParts.
  main->uiType = static_cast<UIType>(static_cast<int16_t>(uiType));
  main->installable = installable == 1;
  // A default of -1, meaning none, is stored as 0xFFFFFFFF and becomes -1 again here.
  main->defaultChoice = static_cast<int32_t>(defaultChoice);
  main->choices.resize(choices);
  for (Choice& choice : main->choices)
    if (!ReadChoice(reader, &choice)) return false;
  return true;
}

}  // namespace

bool ByteReader::Raw(void* data, size_t size) {
  if (rest_.size() < size) return false;
  std::memcpy(data, rest_.data(), size);
  rest_.remove_prefix(size);
  return true;
}

bool ByteReader::Text(std::string* text) {
  uint32_t length = 0;
  // With an item size of 1, Count ensures that the whole text is present before any of it is
  // copied.
  if (!Count(1, &length)) return false;
  text->assign(rest_.substr(0, length));
  rest_.remove_prefix(length);
  return true;
}

bool ByteReader::Count(size_t itemSize, uint32_t* count) {
  uint32_t value = 0;
  std::string_view before = rest_;
  if (!U32(&value)) return false;
  // Dividing avoids the overflow that value * itemSize could cause; itemSize must not be 0. With
  // 20 bytes left and 12 per item, a count of 1 passes and 2 fails.
  if (value > rest_.size() / itemSize) {
    // U32 has already consumed the count, so the position is put back to keep a failed read
    // without effect.
    rest_ = before;
    return false;
  }
  *count = value;
  return true;
}

std::string EncodeModelParts(const ModelParts& parts) {
  ByteWriter writer;
  writer.U32(static_cast<uint32_t>(parts.mains.size()));
  for (const Main& main : parts.mains) {
    writer.Text(main.keyword);
    writer.Text(main.text);
    writer.Text(main.value);
    writer.U16(static_cast<uint16_t>(main.uiType));
    writer.U8(main.installable ? 1 : 0);
    writer.F32(main.orderDependency);
    writer.U32(static_cast<uint32_t>(main.defaultChoice));
    writer.U32(static_cast<uint32_t>(main.choices.size()));
    for (const Choice& choice : main.choices) {
      writer.Text(choice.keyword);
      writer.Text(choice.text);
      writer.Text(choice.code);
    }
  }
  writer.U32(static_cast<uint32_t>(parts.constraints.size()));
  // Constraints name choices by option index, which the model assigns anew from the order of mains
  // and choices, so that order must be written unchanged.
  for (const Constraint& c : parts.constraints) {
    writer.U16(c.main1);
    writer.U16(c.option1);
    writer.U16(c.main2);
    writer.U16(c.option2);
  }
  return writer.bytes();
}

// On false, parts may be partly filled and must not be used.
bool DecodeModelParts(std::string_view bytes, ModelParts* parts) {
  ByteReader reader(bytes);
  uint32_t mains = 0, constraints = 0;
  if (!reader.Count(kMainSize, &mains)) return false;
  parts->mains.assign(mains, Main{});
  for (Main& main : parts->mains)
    if (!ReadMain(reader, &main)) return false;
  if (!reader.Count(kConstraintSize, &constraints)) return false;
  parts->constraints.assign(constraints, Constraint{});
  for (Constraint& c : parts->constraints)
    if (!reader.U16(&c.main1) || !reader.U16(&c.option1) || !reader.U16(&c.main2) ||
        !reader.U16(&c.option2))
      return false;
  // Bytes left over after the last constraint also make the record invalid.
  return reader.rest().empty();
}

}  // namespace vq::ppd
