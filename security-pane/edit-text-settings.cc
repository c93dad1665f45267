// Saving the Security pane's edit fields into the PPD dictionary, names as hex text and
// secrets as password envelopes, and loading them back into the fields.
#include <cstdio>

#include "credentials/cf-envelope.h"
#include "credentials/cf-hex-codec.h"
#include "edit-field/edit-text-access.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string.h"
#include "platform/cf/scoped-cf.h"
#include "security-pane/security-hooks.h"

using vq::ScopedCF;

namespace {

constexpr OSStatus kMissingValue = -50;

// Writes the encoded text under key. An empty field removes the key instead: a value saved
// earlier must not outlive the user's clearing of the field (a cleared password would travel
// with the next job). So does a text that cannot be encoded (too long, or no key material to
// make an envelope with): the earlier value is not what the field holds now.
OSStatus Store(CFMutableDictionaryRef dict, CFStringRef key, CFStringRef text,
               CFStringRef (*encode)(CFStringRef, SInt32, SInt32), SInt32 s1, SInt32 s2) {
  ScopedCF<CFStringRef> value(CFStringGetLength(text) > 0 ? encode(text, s1, s2) : nullptr);
  if (value) {
    CFDictionarySetValue(dict, key, value.get());
  } else {
    CFDictionaryRemoveValue(dict, key);
  }
  return noErr;
}

CFStringRef EncodePlain(CFStringRef text, SInt32, SInt32) {
  return VQCFStringEncode(text);
}

CFStringRef EncodeSecret(CFStringRef text, SInt32 s1, SInt32 s2) {
  // A selector of -1 stands for the plain hex form.
  if (s1 == -1 || s2 == -1) return VQCFStringEncode(text);
  return VQCFStringEncodeWithEncrypt(text, s1, s2);
}

// The key's string value (borrowed), or null.
CFStringRef StringValue(CFDictionaryRef dict, CFStringRef key) {
  const void* value = dict ? CFDictionaryGetValue(dict, key) : nullptr;
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return nullptr;
  return static_cast<CFStringRef>(value);
}

}  // namespace

OSStatus SaveEditText(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key) {
  ScopedCF<CFStringRef> text;
  const OSStatus status = GetEditTextCFString(field, text.out());
  if (status != noErr) return status;
  return Store(dict, key, text.get(), EncodePlain, 0, 0);
}

OSStatus SaveEditTextPassword(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key,
                              SInt32 selector1, SInt32 selector2) {
  ScopedCF<CFStringRef> text;
  const OSStatus status = GetEditTextPasswordCFString(field, text.out());
  if (status != noErr) return status;
  return Store(dict, key, text.get(), EncodeSecret, selector1, selector2);
}

OSStatus SaveEditTextNumber(CFMutableDictionaryRef dict, ControlRef field, CFStringRef key) {
  ScopedCF<CFStringRef> text;
  const OSStatus status = GetEditTextCFString(field, text.out());
  if (status != noErr) return status;
  if (CFStringGetLength(text.get()) == 0) return Store(dict, key, text.get(), EncodePlain, 0, 0);
  ScopedCF<CFStringRef> number(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d"),
                                                        CFStringGetIntValue(text.get())));
  return Store(dict, key, number.get(), EncodePlain, 0, 0);
}

OSStatus LoadEditText(CFDictionaryRef dict, ControlRef field, CFStringRef key) {
  CFStringRef value = StringValue(dict, key);
  if (!value) return kMissingValue;
  ScopedCF<CFStringRef> text(VQCFStringDecode(value));
  if (!text) return noErr;  // undecodable: the field stays as it was
  return SetEditTextCFString(field, text.get());
}

OSStatus LoadEditTextNumber(CFDictionaryRef dict, ControlRef field, CFStringRef key) {
  return LoadEditText(dict, field, key);
}

OSStatus LoadEditTextPassword(CFDictionaryRef dict, ControlRef field, CFStringRef key,
                              SInt32 selector1, SInt32 selector2) {
  CFStringRef value = StringValue(dict, key);
  if (!value) return kMissingValue;
  ScopedCF<CFStringRef> text(selector1 == -1 || selector2 == -1
                                 ? VQCFStringDecode(value)
                                 : VQCFStringDecodeWithDecrypt(value, selector1, selector2));
  if (!text) return noErr;
  return SetEditTextPasswordCFString(field, text.get());
}
