// ICU's common library (libicuuc), loaded with dlopen on first use: the filter and the platform
// need ICU only for texts that are not plain ASCII, so a run that never meets one never loads
// it. Callers find its C functions by their versioned names.
#pragma once

#include <unicode/uvernum.h>

// The library's name in ICU's own function names: ICU's headers turn u_strFromUTF8 into
// u_strFromUTF8_72, and VQ_ICU_SYMBOL(u_strFromUTF8) into the text "u_strFromUTF8_72" (the
// header declaring the function must be included).
#define VQ_ICU_TEXT(x) #x
#define VQ_ICU_SYMBOL(name) VQ_ICU_TEXT(name)

namespace vq::icu {

// The ICU this code was built against, loaded once and kept for the process's life; null when
// it cannot be loaded.
void* IcuLibrary();

// The library's entry point of that (versioned) name; null when the library or the name is
// missing.
void* FindIcuSymbol(const char* name);

// Sets *entry to the entry point of that name, as FindIcuSymbol finds it; false when it is null.
template <typename Entry>
bool FindIcu(const char* name, Entry* entry) {
  *entry = reinterpret_cast<Entry>(FindIcuSymbol(name));
  return *entry != nullptr;
}

}  // namespace vq::icu
