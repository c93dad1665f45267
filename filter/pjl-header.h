// The PJL job header: who sends the job, how it is held or spooled, its account and user,
// its colour configuration and screens, built from the job's options.
#pragma once

#include <cups/cups.h>

#include <cstddef>
#include <cstdio>

#include "security-pane/security-fields.h"

namespace vqfilter {

// Names of the job options the header reads (the Security pane's from the table of credential
// options, security-pane/security-fields.table).
inline constexpr char kOptJobName[] = "com.apple.print.JobInfo.PMJobName";
inline constexpr char kOptLoginName[] = "orvane.printers.T4410.loginName";
inline constexpr char kOptPrintMode[] = "PrintModeT4410";
inline constexpr char kOptHoldLocation[] = "HoldLocT4410";
inline constexpr char kOptSecurePrint[] = "VQSecurePrintT4410";
inline constexpr auto& kOptSecureKey = vq::security::kOptionSecureKey;
inline constexpr char kOptSectionManagement[] = "VQSectionManagementT4410";
inline constexpr auto& kOptSectionName = vq::security::kOptionSectionName;
inline constexpr auto& kOptSectionKey = vq::security::kOptionSectionKey;
inline constexpr char kOptAuthentication[] = "VQAuthenticationT4410";
inline constexpr auto& kOptUserType = vq::security::kOptionUserType;
inline constexpr auto& kOptUserName = vq::security::kOptionUserName;
inline constexpr auto& kOptUserKey = vq::security::kOptionUserKey;
inline constexpr char kOptColorConfig[] = "ColorConfig";
inline constexpr char kOptTextScreen[] = "TextScreen";
inline constexpr char kOptImageScreen[] = "ImageScreen";

// Longest decoded key whose hex text still fits the 257-byte key-text field with its zero.
inline constexpr std::size_t kMaxKeyBytes = 128;

// What CUPS says about the job besides its options: the user it accepted the job from and
// the job's title (either may be empty).
struct JobIdentity {
  const char* user = "";
  const char* title = "";
};

// Writes the header lines for the job's options to out.
void WritePJLHeader(int num_options, cups_option_t* options, const JobIdentity& job,
                    std::FILE* out);

// Writes prefix, a double quote, length bytes of text, a double quote and LF.
void OutputPassword(std::FILE* out, const char* prefix, const char* text, std::size_t length);

// Writes the upper-case hex digits of length bytes into field, two per byte, no terminator.
void vHex2Ascii(char* field, const unsigned char* bytes, std::size_t length);

}  // namespace vqfilter
