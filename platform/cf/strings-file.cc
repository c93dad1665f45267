// Localized-strings files: entries "key" = "value"; with /* */ and // comments, a bare "key";
// meaning the key is its own value, unquoted words of letters, digits and _$+/:.-, and the
// escapes \" \\ \n \t \r \a \b \f \v, \Uhhhh (a UTF-16 unit) and \ooo (octal).
#include "platform/cf/strings-file.h"

#include <optional>

#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/scoped-cf.h"
#include "platform/cf/string-encoding.h"

namespace vq::cf {
namespace {

// Turns the bytes of a strings file into a dictionary in one forward pass. ParseStringsFile picks
// the encoding from the first two bytes, decodes the whole to UTF-16 and gives Parser a view of
// it. Parse then alternates SkipSpace and ReadString, which share the cursor at_, and stores a
// pair after each closing semicolon. A failure goes through Fail, which sets error_, and false or
// nullopt travels back up so that the partly filled dictionary is dropped.
class Parser {
 public:
  explicit Parser(std::u16string_view text) : text_(text) {}

  // Fills dict; false with error() set on malformed text.
  bool Parse(CFMutableDictionaryRef dict) {
    for (;;) {
      if (!SkipSpace()) return false;
      if (at_ >= text_.size()) return true;
      std::optional<std::u16string> key = ReadString();
      if (!key) return false;
      if (!SkipSpace()) return false;
      std::u16string value = *key;
      if (Peek() == u'=') {
        ++at_;
        if (!SkipSpace()) return false;
        std::optional<std::u16string> read = ReadString();
        if (!read) return false;
        value = std::move(*read);
        if (!SkipSpace()) return false;
      }
      // At the end of the text Peek gives NUL, so a last entry without its semicolon fails here
      // too.
      if (Peek() != u';') return Fail("expected ';'");
      ++at_;
      ScopedCF<CFStringRef> key_string(String::Create(std::move(*key), false));
      ScopedCF<CFStringRef> value_string(String::Create(std::move(value), false));
      // The dictionary retains both strings, so the scoped references may go at the end of the
      // pass; a key seen twice keeps its later value.
      CFDictionarySetValue(dict, key_string.get(), value_string.get());
    }
  }

  const std::string& error() const { return error_; }

 private:
  // NUL stands for the end but may also occur in the text, so loops test at_ against the size
  // instead.
  char16_t Peek() const { return at_ < text_.size() ? text_[at_] : u'\0'; }

  bool Fail(const std::string& message) {
    size_t line = 1;
    for (size_t i = 0; i < at_ && i < text_.size(); ++i) line += text_[i] == u'\n';
    error_ = "line " + std::to_string(line) + ": " + message;
    return false;
  }

  // Skips white space and comments; false for an unterminated comment.
  bool SkipSpace() {
    while (at_ < text_.size()) {
      const char16_t c = text_[at_];
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == 0xFEFF) {
        ++at_;
      } else if (c == u'/' && at_ + 1 < text_.size() && text_[at_ + 1] == u'*') {
        const size_t end = text_.find(u"*/", at_ + 2);
        if (end == std::u16string_view::npos) return Fail("unterminated comment");
        at_ = end + 2;
      } else if (c == u'/' && at_ + 1 < text_.size() && text_[at_ + 1] == u'/') {
        while (at_ < text_.size() && text_[at_] != u'\n') ++at_;
      } else {
        break;
      }
    }
    return true;
  }

  static bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$' || c == u'+' || c == u'/' || c == u':' || c == u'.' || c == u'-';
  }

  static int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // Nullopt means Fail has set the message; a quoted "" is a valid empty string, while an unquoted
  // word needs at least one character.
  std::optional<std::u16string> ReadString() {
    if (Peek() != u'"') {
      const size_t start = at_;
      while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
      if (at_ == start) {
        Fail("expected a string");
        return std::nullopt;
      }
      return std::u16string(text_.substr(start, at_ - start));
    }
    ++at_;
    std::u16string out;
    while (at_ < text_.size() && text_[at_] != u'"') {
      char16_t c = text_[at_++];
      if (c != u'\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) break;
      c = text_[at_++];
      switch (c) {
        case u'n':
          out.push_back(u'\n');
          break;
        case u't':
          out.push_back(u'\t');
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        case u'a':
          out.push_back(u'\a');
          break;
        case u'b':
          out.push_back(u'\b');
          break;
        case u'f':
          out.push_back(u'\f');
          break;
        case u'v':
          out.push_back(u'\v');
          break;
        case u'U':
        case u'u': {
          unsigned value = 0;
          for (int k = 0; k < 4; ++k) {
            const int digit = at_ < text_.size() ? HexValue(text_[at_]) : -1;
            if (digit < 0) {
              Fail("\\U needs four hex digits");
              return std::nullopt;
            }
            // For \U00e9 value goes 0, 0, 0xE, 0xE9; a character beyond 0xFFFF takes two escapes,
            // one for each surrogate.
            value = value << 4 | static_cast<unsigned>(digit);
            ++at_;
          }
          out.push_back(static_cast<char16_t>(value));
          break;
        }
        default:
          if (c >= u'0' && c <= u'7') {
            unsigned value = c - u'0';
            // Takes at most three digits in all: \101 gives 1, 8, 65, which is A, and in \1014 the
            // 4 is left as text. The largest, \777, is 511 and fits a UTF-16 unit.
            for (int k = 0; k < 2 && at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'7';
                 ++k) {
              value = value * 8 + (text_[at_++] - u'0');
            }
            out.push_back(static_cast<char16_t>(value));
          } else {
            out.push_back(c);  // \" \\ \' and any other character stand for themselves
          }
          break;
      }
    }
    if (at_ >= text_.size()) {
      Fail("unterminated string");
      return std::nullopt;
    }
    ++at_;  // closing quote
    return out;
  }

  std::u16string_view text_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

CFDictionaryRef ParseStringsFile(std::string_view bytes, std::string* error) {
  std::optional<std::u16string> text;
  // The casts matter where char is signed: 0xFF would otherwise compare as -1. Without a mark the
  // bytes are taken as UTF-8.
  const bool utf16 = bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                            static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                                           (static_cast<unsigned char>(bytes[0]) == 0xFE &&
                                            static_cast<unsigned char>(bytes[1]) == 0xFF));
  text = Decode(bytes, utf16 ? kCFStringEncodingUTF16 : kCFStringEncodingUTF8);
  if (!text) {
    if (error != nullptr) *error = "text is neither UTF-8 nor UTF-16 with a byte-order mark";
    return nullptr;
  }
  ScopedCF<CFMutableDictionaryRef> dict(CFDictionaryCreateMutable(
      nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  Parser parser(*text);
  if (!parser.Parse(dict.get())) {
    if (error != nullptr) *error = parser.error();
    return nullptr;
  }
  // Ownership passes to the caller, who must release the dictionary.
  return dict.release();
}

}  // namespace vq::cf
