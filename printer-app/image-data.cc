// Compressed PostScript image data.
#include "printer-app/image-data.h"

namespace vqapp {

namespace {

constexpr int kLineLength = 76;
constexpr char kHex[] = "0123456789abcdef";

}  // namespace

ImageDataWriter::Encoding ImageDataWriter::ForLanguageLevel(int level) {
  if (level >= 3) return Encoding::kFlate;
  if (level == 2) return Encoding::kRunLength;
  return Encoding::kHex;
}

ImageDataWriter::ImageDataWriter(std::FILE* out, Encoding encoding, unsigned row_bytes, int colors)
    : out_(out), encoding_(encoding), row_bytes_(row_bytes), colors_(colors) {
  if (encoding_ == Encoding::kFlate) {
    previous_.assign(row_bytes_, 0);
    filtered_.resize(row_bytes_ + 1);
    // The fastest level: rows repeat (a photo scaled up to the printer's resolution), and the
    // Up predictor turns a repeated row into zeros, which every level compresses alike.
    zlib_open_ = deflateInit(&zlib_, 1) == Z_OK;
    ok_ = zlib_open_;
  }
}

ImageDataWriter::~ImageDataWriter() {
  if (zlib_open_) deflateEnd(&zlib_);
}

std::string ImageDataWriter::DataSource() const {
  switch (encoding_) {
    case Encoding::kFlate:
      return "currentfile/ASCII85Decode filter<</Predictor 12/Colors " + std::to_string(colors_) +
             "/BitsPerComponent 8/Columns " + std::to_string(row_bytes_ / colors_) +
             ">>/FlateDecode filter";
    case Encoding::kRunLength:
      return "currentfile/ASCII85Decode filter/RunLengthDecode filter";
    case Encoding::kHex:
      break;
  }
  return "currentfile/ASCIIHexDecode filter";
}

bool ImageDataWriter::WriteRow(const unsigned char* row) {
  if (!ok_) return false;
  switch (encoding_) {
    case Encoding::kFlate:
      // PNG's Up filter: each byte less the one above it, after the filter's type byte.
      filtered_[0] = 2;
      for (unsigned i = 0; i < row_bytes_; ++i) {
        filtered_[i + 1] = static_cast<unsigned char>(row[i] - previous_[i]);
      }
      previous_.assign(row, row + row_bytes_);
      return Deflate(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
    case Encoding::kRunLength:
      RunLength(row, row_bytes_);
      break;
    case Encoding::kHex:
      for (unsigned i = 0; i < row_bytes_; ++i) {
        PutChar(kHex[row[i] >> 4]);
        PutChar(kHex[row[i] & 15]);
      }
      break;
  }
  return ok_;
}

bool ImageDataWriter::Finish() {
  switch (encoding_) {
    case Encoding::kFlate:
      Deflate(nullptr, 0, Z_FINISH);
      break;
    case Encoding::kRunLength: {
      const unsigned char end = 128;  // RunLengthDecode's end of data
      Ascii85(&end, 1);
      break;
    }
    case Encoding::kHex:
      PutChar('>');
      std::fputc('\n', out_);
      return ok_ && !std::ferror(out_);
  }
  if (num_pending_ > 0) Ascii85Group(pending_, num_pending_);
  num_pending_ = 0;
  PutChar('~');
  PutChar('>');
  std::fputc('\n', out_);
  return ok_ && !std::ferror(out_);
}

bool ImageDataWriter::Deflate(const unsigned char* data, std::size_t size, int flush) {
  unsigned char buffer[16384];
  zlib_.next_in = const_cast<unsigned char*>(data);
  zlib_.avail_in = static_cast<uInt>(size);
  int status = Z_OK;
  do {
    zlib_.next_out = buffer;
    zlib_.avail_out = sizeof buffer;
    status = deflate(&zlib_, flush);
    if (status == Z_STREAM_ERROR) {
      ok_ = false;
      return false;
    }
    Ascii85(buffer, sizeof buffer - zlib_.avail_out);
  } while (zlib_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  return ok_;
}

void ImageDataWriter::RunLength(const unsigned char* data, std::size_t size) {
  // Runs of 2 to 128 equal bytes as (257 - length, byte); other bytes as (length - 1, bytes),
  // at most 128 of them.
  std::size_t i = 0;
  unsigned char record[129];
  while (i < size) {
    std::size_t run = 1;
    while (i + run < size && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      record[0] = static_cast<unsigned char>(257 - run);
      record[1] = data[i];
      Ascii85(record, 2);
      i += run;
      continue;
    }
    std::size_t literal = 0;
    while (i + literal < size && literal < 128 &&
           !(i + literal + 1 < size && data[i + literal] == data[i + literal + 1])) {
      record[1 + literal] = data[i + literal];
      ++literal;
    }
    if (literal == 0) {  // a run of two starts here after all
      record[1] = data[i];
      literal = 1;
    }
    record[0] = static_cast<unsigned char>(literal - 1);
    Ascii85(record, literal + 1);
    i += literal;
  }
}

void ImageDataWriter::Ascii85(const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    pending_[num_pending_++] = data[i];
    if (num_pending_ == 4) {
      Ascii85Group(pending_, 4);
      num_pending_ = 0;
    }
  }
}

void ImageDataWriter::Ascii85Group(const unsigned char* group, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | (i < size ? group[i] : 0);
  if (size == 4 && value == 0) {
    PutChar('z');
    return;
  }
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>('!' + value % 85);
    value /= 85;
  }
  for (std::size_t i = 0; i < size + 1; ++i) PutChar(digits[i]);
}

void ImageDataWriter::PutChar(char c) {
  // The writer is the file's only user: unlocked writes.
  if (column_ >= kLineLength) {
    putc_unlocked('\n', out_);
    column_ = 0;
  }
  // A line of data never starts with "%", which would read as a comment to DSC readers.
  if (column_ == 0 && c == '%') {
    putc_unlocked(' ', out_);
    ++column_;
  }
  putc_unlocked(c, out_);
  ++column_;
}

}  // namespace vqapp
