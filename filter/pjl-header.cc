// Builds the PJL job header from the job's options.
#include "filter/pjl-header.h"

#include <strings.h>

#include <cstring>
#include <optional>
#include <string>

#include "filter/hex-decode.h"
#include "filter/pjl-constants.h"
#include "filter/pjl-text.h"
#include "filter/utf8-normalize.h"

namespace vqfilter {
namespace {

constexpr std::size_t kTextBufferSize = 256;

bool Equals(const char* value, const char* word) {
  return value != nullptr && strcasecmp(value, word) == 0;
}

bool IsEmpty(const char* text) {
  return text == nullptr || *text == '\0';
}

// Decodes a hex option into text; nothing when the option is absent or longer than the
// working buffer allows. Such an oversized value is treated as absent rather than cut, since a
// cut name or key would name someone else or fail at the printer in a way nobody could trace.
std::optional<std::size_t> DecodeHexOption(const char* hex,
                                           unsigned char (&text)[kTextBufferSize]) {
  if (hex == nullptr || std::strlen(hex) > kMaxHexDigits) return std::nullopt;
  return static_cast<std::size_t>(VQCStringDecode(hex, text));
}

// The NFC form of a zero-terminated UTF-8 text, or the text unchanged when it cannot be
// normalised or its normal form would be longer than max_bytes.
std::string NormalizedName(const char* text, std::size_t max_bytes = std::string::npos) {
  std::optional<std::string> composed = VQUTF8Normalize(text);
  if (composed && composed->size() <= max_bytes) return *std::move(composed);
  return text;
}

// A name carried as hex text of its UTF-8 bytes, decoded and normalised.
std::optional<std::string> DecodedName(const char* hex) {
  unsigned char text[kTextBufferSize];
  if (!DecodeHexOption(hex, text)) return std::nullopt;
  // The normal form must fit the same 256-byte buffer as the decoded text.
  return NormalizedName(reinterpret_cast<const char*>(text), kTextBufferSize - 1);
}

// Writes a key line: the key's bytes re-encoded as upper-case hex. Nothing for an absent key
// or one beyond the working buffers.
void WriteKeyLine(std::FILE* out, const char* prefix, const char* hex) {
  unsigned char key[kTextBufferSize];
  const std::optional<std::size_t> length = DecodeHexOption(hex, key);
  if (!length || *length > kMaxKeyBytes) return;
  char field[2 * kMaxKeyBytes + 1] = {};
  vHex2Ascii(field, key, *length);
  OutputPassword(out, prefix, field, 2 * *length);
}

const char* ScreenWord(const char* value) {
  static constexpr struct {
    const char* choice;
    const char* word;
  } kScreens[] = {{"1Dot", "DOT1"},
                  {"2Dot", "DOT2"},
                  {"1Line", "LINE1"},
                  {"2Line", "LINE2"},
                  {"Stochastic", "STOCHASTIC"}};
  for (const auto& screen : kScreens) {
    if (Equals(value, screen.choice)) return screen.word;
  }
  return "DOT1";
}

void WriteHoldLocation(std::FILE* out, const char* location) {
  std::fprintf(out, "@PJL SET HOLDLOC = %s\n",
               Equals(location, "Controller") ? "CONTROLLER" : "ENGINE");
}

}  // namespace

void OutputPassword(std::FILE* out, const char* prefix, const char* text, std::size_t length) {
  std::fputs(prefix, out);
  std::fputc('"', out);
  std::fwrite(text, 1, length, out);
  std::fputs("\"\n", out);
}

void vHex2Ascii(char* field, const unsigned char* bytes, std::size_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < length; ++i) {
    field[2 * i] = kDigits[bytes[i] >> 4];
    field[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
}

void WritePJLHeader(int num_options, cups_option_t* options, const JobIdentity& job,
                    std::FILE* out) {
  auto option = [&](const char* name) { return cupsGetOption(name, num_options, options); };

  char version[256];
  std::snprintf(version, sizeof version, "Driver version : %s", kDriverVersion);
  std::fprintf(out, "@PJL COMMENT \"%s\"\n", "HEADER ORVANE T4410/T3310 PS");
  std::fprintf(out, "@PJL COMMENT \"%s\"\n", version);
  std::fputs("@PJL SET STRINGCODESET = UTF8\n", out);

  // CUPS on Linux gives the job's name only as the title argument.
  const char* job_name = option(kOptJobName);
  if (job_name == nullptr && !IsEmpty(job.title)) job_name = job.title;
  if (job_name != nullptr) {
    WritePJLQuotedLine(out, "@PJL SET JOBNAME = ", NormalizedName(job_name));
  }

  // The user CUPS accepted the job from is trusted; the login-name option, which any
  // submitter can set, only stands in when CUPS gives no user.
  const char* user = IsEmpty(job.user) ? option(kOptLoginName) : job.user;
  if (user != nullptr) WritePJLQuotedLine(out, "@PJL SET USERNAME = ", NormalizedName(user));

  std::fputs("@PJL SET VQCOETYPE = 2\n", out);

  if (const char* mode = option(kOptPrintMode)) {
    if (Equals(mode, "Spool")) {
      std::fprintf(out, "@PJL SET SPOOL = %s\n", "ON");
    } else if (Equals(mode, "Hold")) {
      std::fprintf(out, "@PJL SET HOLD = %s\n", "VQHOLD");
      WriteHoldLocation(out, option(kOptHoldLocation));
      if (Equals(option(kOptSecurePrint), "true")) {
        WriteKeyLine(out, "@PJL SET HOLDKEY2 = ", option(kOptSecureKey));
      }
    } else if (Equals(mode, "HoldPrint")) {
      std::fprintf(out, "@PJL SET HOLD = %s\n", "VQHOLDANDPRINT");
      WriteHoldLocation(out, option(kOptHoldLocation));
    } else {
      std::fprintf(out, "@PJL SET HOLD = %s\n", "OFF");
    }
  }

  if (Equals(option(kOptSectionManagement), "true")) {
    const std::optional<std::string> section = DecodedName(option(kOptSectionName));
    WritePJLQuotedLine(out, "@PJL SET VQSECTIONNAME = ", section.value_or(""));
    WriteKeyLine(out, "@PJL SET VQSECTIONKEY2 = ", option(kOptSectionKey));
  }

  if (Equals(option(kOptAuthentication), "true")) {
    std::optional<std::string> user_name;
    if (Equals(option(kOptUserType), "private")) user_name = DecodedName(option(kOptUserName));
    if (user_name) {
      WritePJLQuotedLine(out, "@PJL SET VQUSERNAME = ", *user_name);
      WriteKeyLine(out, "@PJL SET VQUSERKEY2 = ", option(kOptUserKey));
    } else {
      WritePJLQuotedLine(out, "@PJL SET VQUSERNAME = ", "Public");
    }
  }

  std::fprintf(out, "@PJL SET COLORCONFIG = \"%s\"\n",
               Equals(option(kOptColorConfig), "None") ? "OFF" : "DEVICE");
  std::fprintf(out, "@PJL SET SCREEN1 = %s\n", ScreenWord(option(kOptTextScreen)));
  std::fprintf(out, "@PJL SET SCREEN2 = %s\n", ScreenWord(option(kOptImageScreen)));
}

}  // namespace vqfilter
