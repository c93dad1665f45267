// printf-style string formatting with object arguments (%@), UTF-16 arguments (%C, %S) and
// positional arguments (%2$@). Numbers are rendered by snprintf with the same directive.
// %n is not offered: it would let a format string taken from a resource write to memory.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/string-encoding.h"

namespace {

// Turns a format string and a variable argument list into UTF-16 text in three passes. Parse
// splits the format into literal and directive pieces and numbers the arguments, FetchArguments
// reads them, and Render writes the pieces out. The passes are separate because a va_list can only
// be read front to back with the right types, while positional directives may name arguments in
// any order. KindOf links the passes: the kind it gives a directive decides both how the argument
// is read and which member of ArgValue is used later. A format that can't be parsed becomes the
// result unchanged, and no argument is read.
enum class ArgKind {
  kNone,
  kInt,
  kLong,
  kLongLong,
  kSize,
  kIntMax,
  kPtrDiff,
  kDouble,
  kLongDouble,
  kPointer
};

// One parsed directive. The text fields are kept so that AppendNumber can rebuild the directive
// for snprintf.
struct Directive {
  std::string flags;
  int width = -1;  // -1: none
  bool width_from_arg = false;
  int precision = -1;  // -1: none
  bool precision_from_arg = false;
  std::string length;  // hh, h, l, ll, q, z, t, j, L
  char16_t conversion = 0;
  int arg = 0;  // 1-based argument index of the value
  // Zero means that the width or precision takes no argument; real indexes start at 1.
  int width_arg = 0;
  int precision_arg = 0;
};

// Either literal text or a directive; is_directive tells which member counts.
struct Piece {
  std::u16string literal;
  bool is_directive = false;
  Directive directive;
};

// Carries no tag. A value must be read through the member that KindOf of its directive selects,
// and integers of all sizes share one slot.
union ArgValue {
  long long integer;
  long double floating;
  const void* pointer;
};

// Has to name the type the caller really passes, since va_arg reads by it. Lengths h and hh give
// kInt because C promotes such arguments to int. For s, S, p and @ the length makes no difference.
ArgKind KindOf(const Directive& d) {
  switch (d.conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 'C':
      if (d.length == "l") return ArgKind::kLong;
      if (d.length == "ll" || d.length == "q") return ArgKind::kLongLong;
      if (d.length == "z") return ArgKind::kSize;
      if (d.length == "j") return ArgKind::kIntMax;
      if (d.length == "t") return ArgKind::kPtrDiff;
      return ArgKind::kInt;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return d.length == "L" ? ArgKind::kLongDouble : ArgKind::kDouble;
    case 's':
    case 'S':
    case 'p':
    case '@':
      return ArgKind::kPointer;
    default:
      return ArgKind::kNone;
  }
}

bool IsDigit(char16_t c) {
  return c >= '0' && c <= '9';
}

// Reads a decimal number at text[*i]; -1 when there is none.
int ReadNumber(std::u16string_view text, size_t* i) {
  if (*i >= text.size() || !IsDigit(text[*i])) return -1;
  int value = 0;
  while (*i < text.size() && IsDigit(text[*i])) {
    // Further digits are consumed but ignored once the value reaches 100000, so it can't overflow
    // and parsing still resumes after the number: "1234567" reads as 123456.
    if (value < 100000) value = value * 10 + (text[*i] - '0');
    ++*i;
  }
  return value;
}

// Splits the format into literal text and directives, numbering the arguments they take.
// Returns false for a malformed or unsupported directive.
bool Parse(std::u16string_view format, std::vector<Piece>* pieces) {
  // The next argument for a directive without a position. Positional directives don't advance it,
  // so in "%2$@ %@" the second directive takes argument 1.
  int next_arg = 1;
  Piece literal;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      literal.literal.push_back(format[i++]);
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      literal.literal.push_back('%');
      ++i;
      continue;
    }
    Directive d;
    size_t save = i;
    // Leading digits can be a position or a width, and only a following '$' tells. For "%12d" the
    // index goes back to save and 12 is read again as the width; for "%05d" the zero is then taken
    // as a flag.
    int position = ReadNumber(format, &i);
    if (position > 0 && i < format.size() && format[i] == '$') {
      ++i;
    } else {
      position = 0;
      i = save;
    }
    while (i < format.size() &&
           std::u16string_view(u"-+ #0'").find(format[i]) != std::u16string_view::npos) {
      d.flags.push_back(static_cast<char>(format[i++]));
    }
    if (i < format.size() && format[i] == '*') {
      d.width_from_arg = true;
      // Numbered before the precision and the value, the order in which C passes them: "%*.*f"
      // takes arguments 1, 2 and 3.
      d.width_arg = next_arg++;
      ++i;
    } else {
      d.width = ReadNumber(format, &i);
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        d.precision_from_arg = true;
        d.precision_arg = next_arg++;
        ++i;
      } else {
        d.precision = ReadNumber(format, &i);
        // A point without digits means precision 0, as in C, and not "no precision".
        if (d.precision < 0) d.precision = 0;
      }
    }
    while (i < format.size() &&
           std::u16string_view(u"hlqLzjt").find(format[i]) != std::u16string_view::npos) {
      d.length.push_back(static_cast<char>(format[i++]));
    }
    // The format ends inside a directive, as with a lone '%' at the end.
    if (i >= format.size()) return false;
    d.conversion = format[i++];
    if (KindOf(d) == ArgKind::kNone) return false;
    d.arg = position > 0 ? position : next_arg++;
    // Added even when empty, so text and directives keep their order; literal is then made afresh
    // because it has been moved from.
    pieces->push_back(std::move(literal));
    literal = Piece();
    Piece directive;
    directive.is_directive = true;
    directive.directive = std::move(d);
    pieces->push_back(std::move(directive));
  }
  pieces->push_back(std::move(literal));
  return true;
}

// Reads every argument, in order, as the kind its directive gives it.
void FetchArguments(const std::vector<Piece>& pieces, va_list arguments,
                    std::vector<ArgValue>* values) {
  std::vector<ArgKind> kinds;
  // Records the kind for a 1-based position. Two directives may share one: "%1$d %1$x" reads a
  // single int and renders it twice.
  auto note = [&](int index, ArgKind kind) {
    if (index <= 0) return;
    // Positions skipped over become kNone, the enumerator with value zero. "%3$d" gives kNone,
    // kNone, kInt, so three arguments are read to reach the third.
    if (kinds.size() < static_cast<size_t>(index)) kinds.resize(static_cast<size_t>(index));
    kinds[static_cast<size_t>(index - 1)] = kind;
  };
  for (const Piece& piece : pieces) {
    if (!piece.is_directive) continue;
    note(piece.directive.width_arg, ArgKind::kInt);
    note(piece.directive.precision_arg, ArgKind::kInt);
    note(piece.directive.arg, KindOf(piece.directive));
  }
  values->resize(kinds.size());
  // Goes by position and not by piece, because each va_arg moves on to the next argument the
  // caller passed.
  for (size_t k = 0; k < kinds.size(); ++k) {
    ArgValue& value = (*values)[k];
    switch (kinds[k]) {
      case ArgKind::kNone:  // an unused position is taken to be an int
      case ArgKind::kInt:
        value.integer = va_arg(arguments, int);
        break;
      case ArgKind::kLong:
        value.integer = va_arg(arguments, long);
        break;
      case ArgKind::kLongLong:
        value.integer = va_arg(arguments, long long);
        break;
      case ArgKind::kSize:
        value.integer = static_cast<long long>(va_arg(arguments, size_t));
        break;
      case ArgKind::kIntMax:
        value.integer = va_arg(arguments, intmax_t);
        break;
      case ArgKind::kPtrDiff:
        value.integer = va_arg(arguments, ptrdiff_t);
        break;
      case ArgKind::kDouble:
        value.floating = va_arg(arguments, double);
        // Stored as long double, so AppendNumber needs just one form of floating-point directive.
        break;
      case ArgKind::kLongDouble:
        value.floating = va_arg(arguments, long double);
        break;
      case ArgKind::kPointer:
        value.pointer = va_arg(arguments, const void*);
        break;
    }
  }
}

void AppendASCII(std::u16string* out, const char* text) {
  for (; *text != '\0'; ++text) out->push_back(static_cast<unsigned char>(*text));
}

// Pads or cuts a text argument as width, precision and the '-' flag ask.
void AppendText(std::u16string* out, std::u16string text, const Directive& d, int width,
                int precision) {
  // Precision and width count UTF-16 units. "%-6.3@" with "abcde" is cut to "abc" and then gets
  // three spaces on the right. Padding is with spaces even if the '0' flag is set.
  if (precision >= 0 && text.size() > static_cast<size_t>(precision)) {
    text.resize(static_cast<size_t>(precision));
  }
  const size_t pad = width > 0 && text.size() < static_cast<size_t>(width)
                         ? static_cast<size_t>(width) - text.size()
                         : 0;
  const bool left = d.flags.find('-') != std::string::npos;
  if (!left) out->append(pad, u' ');
  out->append(text);
  if (left) out->append(pad, u' ');
}

// Renders a number with snprintf and the directive rebuilt without its argument position.
void AppendNumber(std::u16string* out, const Directive& d, int width, int precision,
                  const ArgValue& value) {
  std::string directive_text = "%" + d.flags;
  if (width >= 0) directive_text += std::to_string(width);
  // A negative precision, from an argument or from a directive without one, is left out, which
  // snprintf takes as none given.
  if (precision >= 0) {
    directive_text += '.';  // appended on its own: GCC 12 misreads "." + std::string at -O3
    directive_text += std::to_string(precision);
  }
  const char conversion = static_cast<char>(d.conversion == 'C' ? 'c' : d.conversion);
  char buffer[512];
  const ArgKind kind = KindOf(d);
  int written;
  // The directive is rebuilt from parsed parts only, never from caller text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (conversion == 'p') {
    directive_text += 'p';
    written = std::snprintf(buffer, sizeof buffer, directive_text.c_str(), value.pointer);
  } else if (kind == ArgKind::kDouble || kind == ArgKind::kLongDouble) {
    // The value is held as a long double whatever the caller passed, so the length has to be L
    // even for a plain "%f".
    directive_text += "L";
    directive_text += conversion;
    written = std::snprintf(buffer, sizeof buffer, directive_text.c_str(), value.floating);
  } else {
    // Integers are held as long long, so "%2$05d" is rebuilt as "%05lld" in place of its original
    // length.
    directive_text += "ll";
    directive_text += conversion;
    long long integer = value.integer;
    const bool is_unsigned =
        conversion == 'u' || conversion == 'o' || conversion == 'x' || conversion == 'X';
    // Narrow the value back to the width it was passed with.
    if (d.length == "hh") {
      // The argument arrived as an int, so the upper bits have to go: -1 under "%hhx" becomes 255
      // and prints "ff".
      integer =
          is_unsigned ? static_cast<unsigned char>(integer) : static_cast<signed char>(integer);
    } else if (d.length == "h") {
      integer = is_unsigned ? static_cast<unsigned short>(integer) : static_cast<short>(integer);
    } else if (kind == ArgKind::kInt && is_unsigned) {
      // Without this, -1 under "%x" would be widened with its sign and print sixteen f digits
      // instead of eight.
      integer = static_cast<unsigned int>(integer);
    }
    written = std::snprintf(buffer, sizeof buffer, directive_text.c_str(), integer);
  }
#pragma GCC diagnostic pop
  // A negative result means that snprintf failed; the directive then adds nothing.
  if (written > 0) AppendASCII(out, buffer);
}

void Render(const std::vector<Piece>& pieces, const std::vector<ArgValue>& values,
            std::u16string* out) {
  // Indexes are 1-based. FetchArguments sized values to the highest index in these same pieces, so
  // both functions must be given the same list.
  auto value_at = [&](int index) -> const ArgValue& {
    return values[static_cast<size_t>(index - 1)];
  };
  for (const Piece& piece : pieces) {
    if (!piece.is_directive) {
      out->append(piece.literal);
      continue;
    }
    const Directive& d = piece.directive;
    int width = d.width_from_arg ? static_cast<int>(value_at(d.width_arg).integer) : d.width;
    int precision =
        d.precision_from_arg ? static_cast<int>(value_at(d.precision_arg).integer) : d.precision;
    // A copy, because a width argument may add a flag while the parsed pieces stay constant.
    Directive adjusted = d;
    // An argument of -8 gives the '-' flag and a width of 8.
    if (width < -1) {  // a negative width from an argument means left-justify
      adjusted.flags += '-';
      width = -width;
    }
    // Bounds the padding an argument or a format can ask for: "%999999@" pads to 4096 units.
    if (width > 4096) width = 4096;
    if (precision > 4096) precision = 4096;
    const ArgValue& value = value_at(d.arg);
    switch (d.conversion) {
      case '@': {
        // Printed for a null object, and subject to width and precision like other text.
        std::u16string text = u"(null)";
        if (value.pointer != nullptr) {
          text = vq::cf::AsObject(value.pointer)->Describe();
        }
        AppendText(out, std::move(text), adjusted, width, precision);
        break;
      }
      case 's': {
        std::u16string text = u"(null)";
        if (value.pointer != nullptr) {
          const char* bytes = static_cast<const char*>(value.pointer);
          // C strings are UTF-8; other bytes are read in the system encoding.
          if (!vq::cf::FromUTF8(bytes, &text)) {
            // Replaces whatever FromUTF8 decoded before it met the bad byte. If the system
            // encoding can't be decoded either, the argument prints as empty text.
            text = vq::cf::Decode(bytes, kCFStringEncodingMacRoman).value_or(u"");
          }
        }
        AppendText(out, std::move(text), adjusted, width, precision);
        break;
      }
      case 'S': {
        std::u16string text = u"(null)";
        // Read up to its terminating zero unit.
        if (value.pointer != nullptr) text = static_cast<const char16_t*>(value.pointer);
        AppendText(out, std::move(text), adjusted, width, precision);
        break;
      }
      case 'C':
        // The precision is passed as -1 so that "%.0C" can't cut the character away.
        AppendText(out, std::u16string(1, static_cast<char16_t>(value.integer)), adjusted, width,
                   -1);
        break;
      default:
        AppendNumber(out, adjusted, width, precision, value);
        break;
    }
  }
}

// Formats into a new string; the format itself when it cannot be parsed.
std::u16string Format(CFStringRef format, va_list arguments) {
  std::u16string_view text = vq::cf::TextOf(format);
  std::vector<Piece> pieces;
  if (!Parse(text, &pieces)) return std::u16string(text);
  std::vector<ArgValue> values;
  // The list has been read through after this call, so Render works from values alone.
  FetchArguments(pieces, arguments, &values);
  std::u16string out;
  Render(pieces, values, &out);
  return out;
}

}  // namespace

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, CFDictionaryRef,
                                                 CFStringRef format, va_list arguments) {
  // A format that isn't one of this layer's strings gives a null result, and no arguments are
  // read.
  if (vq::cf::As<vq::cf::String>(format) == nullptr) return nullptr;
  return vq::cf::String::Create(Format(format, arguments), false);
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions,
                                     CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CFStringRef result =
      CFStringCreateWithFormatAndArguments(alloc, formatOptions, format, arguments);
  va_end(arguments);
  return result;
}

// Tells whether a format can be filled from count object arguments. With a count of 2, "%1$@ %2$@"
// passes, while "%d", "%*@" and "%3$@" are refused. A format without directives passes too.
Boolean VQStringFormatTakesObjects(CFStringRef format, CFIndex count) {
  if (vq::cf::As<vq::cf::String>(format) == nullptr) return false;
  std::vector<Piece> pieces;
  if (!Parse(vq::cf::TextOf(format), &pieces)) return false;
  for (const Piece& piece : pieces) {
    if (!piece.is_directive) continue;
    const Directive& d = piece.directive;
    // A '*' would read an int where the caller passes an object, so it is refused along with other
    // conversions and with positions beyond count.
    if (d.conversion != '@' || d.width_from_arg || d.precision_from_arg || d.arg > count) {
      return false;
    }
  }
  return true;
}

void CFStringAppendFormat(CFMutableStringRef text, CFDictionaryRef, CFStringRef format, ...) {
  std::u16string* target = vq::cf::MutableTextOf(text);
  if (target == nullptr || vq::cf::As<vq::cf::String>(format) == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  // Format returns a separate string before anything is appended, so text may also serve as the
  // format or as an argument. A format that can't be parsed is appended as it stands.
  target->append(Format(format, arguments));
  va_end(arguments);
}
