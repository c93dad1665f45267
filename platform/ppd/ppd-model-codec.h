// The byte form of a PPD model's parts, in which the libcups module hands a compiled PPD to
// the platform and in which the platform keeps it in its cache file. Numbers are in the
// machine's byte order (the cache is per user and per machine); a text is a 32-bit length and
// its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ppd/ppd-model.h"

namespace vq::ppd {

// Appends numbers and texts to a byte string.
class ByteWriter {
 public:
  void U8(uint8_t value) { Raw(&value, sizeof value); }
  void U16(uint16_t value) { Raw(&value, sizeof value); }
  void U32(uint32_t value) { Raw(&value, sizeof value); }
  void U64(uint64_t value) { Raw(&value, sizeof value); }
  void F32(float value) { Raw(&value, sizeof value); }
  void Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    bytes_.append(text);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  void Raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
  std::string bytes_;
};

// Reads numbers and texts back; every read fails, changing nothing, when the bytes left are too
// few.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : rest_(bytes) {}
  bool U8(uint8_t* value) { return Raw(value, sizeof *value); }
  bool U16(uint16_t* value) { return Raw(value, sizeof *value); }
  bool U32(uint32_t* value) { return Raw(value, sizeof *value); }
  bool U64(uint64_t* value) { return Raw(value, sizeof *value); }
  bool F32(float* value) { return Raw(value, sizeof *value); }
  bool Text(std::string* text);
  // A count of items that take at least itemSize bytes each: false when the bytes left cannot
  // hold that many, so that a damaged count never reserves memory it does not stand for.
  bool Count(size_t itemSize, uint32_t* count);
  std::string_view rest() const { return rest_; }

 private:
  bool Raw(void* data, size_t size);
  std::string_view rest_;
};

// The parts as bytes (choices' option indexes are not written: the model numbers them).
std::string EncodeModelParts(const ModelParts& parts);
// Reads parts written by EncodeModelParts; false when the bytes are not exactly such a record.
// The parts still have to pass Model::FromParts.
bool DecodeModelParts(std::string_view bytes, ModelParts* parts);

}  // namespace vq::ppd
