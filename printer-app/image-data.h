// The data of a PostScript image written compressed, as the printer's language level can read it
// back: Flate with PNG's Up predictor under ASCII85 for level 3, RunLength under ASCII85 for
// level 2, ASCIIHex for level 1. Every line the data is written in is text that starts with
// neither "%" nor a DSC comment, so that the filter's line reader passes it on untouched.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vqapp {

class ImageDataWriter {
 public:
  enum class Encoding { kFlate, kRunLength, kHex };
  static Encoding ForLanguageLevel(int level);

  // Writes rows of row_bytes bytes (pixels of colors components of 8 bits each) to out.
  ImageDataWriter(std::FILE* out, Encoding encoding, unsigned row_bytes, int colors);
  ~ImageDataWriter();
  ImageDataWriter(const ImageDataWriter&) = delete;
  ImageDataWriter& operator=(const ImageDataWriter&) = delete;

  // The image dictionary's DataSource for this encoding ("currentfile/ASCII85Decode filter ...").
  std::string DataSource() const;
  // Writes one row; false when compressing or writing failed.
  bool WriteRow(const unsigned char* row);
  // Ends the data (the filters' end-of-data marks); false when writing failed.
  bool Finish();

 private:
  bool Deflate(const unsigned char* data, std::size_t size, int flush);
  void RunLength(const unsigned char* data, std::size_t size);
  void Ascii85(const unsigned char* data, std::size_t size);
  void Ascii85Group(const unsigned char* group, std::size_t size);
  void PutChar(char c);

  std::FILE* out_;
  Encoding encoding_;
  unsigned row_bytes_;
  int colors_;
  std::vector<unsigned char> previous_, filtered_;
  z_stream zlib_{};
  bool zlib_open_ = false;
  unsigned char pending_[4] = {};  // bytes not yet in an ASCII85 group
  std::size_t num_pending_ = 0;
  int column_ = 0;  // characters on the current output line
  bool ok_ = true;
};

}  // namespace vqapp
