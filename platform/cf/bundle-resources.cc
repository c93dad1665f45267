// Resources of a bundle: finding a resource file and looking up localized strings. The one
// localisation is English: Resources/en.lproj is searched first, then Resources itself.
#include <sys/stat.h>

#include "platform/cf/bundle-object-internal.h"
#include "platform/cf/cf-data.h"
#include "platform/cf/cf-dictionary.h"
#include "platform/cf/cf-string-object-internal.h"
#include "platform/cf/cf-url-object-internal.h"
#include "platform/cf/scoped-cf.h"
#include "platform/cf/strings-file.h"

namespace {

using vq::ScopedCF;

// The order is the precedence: a file in en.lproj hides one of the same name directly in
// Resources. Each entry starts with a slash because it is appended straight to the bundle path.
constexpr const char* kLocalizationFolders[] = {"/Contents/Resources/en.lproj",
                                                "/Contents/Resources"};

// stat follows symbolic links, so a link to a regular file counts, while a folder does not.
bool IsFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Resource names come from code, but a name that climbs out of the bundle is refused anyway.
bool IsPlainName(const std::string& name) {
  // Two dots in a row are refused anywhere, even in a..b, but a single slash passes, so a name may
  // reach into a subfolder.
  return !name.empty() && name.find("..") == std::string::npos;
}

// The first existing file Resources[/en.lproj][/sub]/file, or an empty string.
std::string FindResource(const VQCFBundle* bundle, const std::string& sub,
                         const std::string& file) {
  // With sub img and file a.png this tries Contents/Resources/en.lproj/img/a.png, then
  // Contents/Resources/img/a.png.
  for (const char* folder : kLocalizationFolders) {
    std::string path = bundle->path + folder;
    if (!sub.empty()) path += "/" + sub;
    path += "/" + file;
    if (IsFile(path)) return path;
  }
  return std::string();
}

// The parsed table (cached in the bundle); an empty dictionary when the file is missing or
// malformed, so that every key falls back.
CFDictionaryRef TableOf(VQCFBundle* bundle, const std::u16string& table_name) {
  // The caller must hold the registry mutex, since a first request adds to the map. The returned
  // dictionary belongs to the bundle and must not be released by the caller.
  auto found = bundle->tables.find(table_name);
  if (found != bundle->tables.end()) return found->second;
  CFDictionaryRef table = nullptr;
  const std::string file = vq::cf::ToUTF8(table_name) + ".strings";
  const std::string path = IsPlainName(file) ? FindResource(bundle, "", file) : std::string();
  if (!path.empty()) {
    ScopedCF<CFURLRef> url(vq::cf::CreateFileURL(path, false));
    ScopedCF<CFDataRef> data;
    if (CFURLCreateDataAndPropertiesFromResource(nullptr, url.get(), data.out(), nullptr, nullptr,
                                                 nullptr)) {
      table = vq::cf::ParseStringsFile(
          std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                           static_cast<size_t>(CFDataGetLength(data.get()))),
          nullptr);
    }
  }
  // The empty table is cached like a parsed one, so a missing or malformed file is not looked for
  // again at every lookup.
  if (table == nullptr) {
    table = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                               &kCFTypeDictionaryValueCallBacks);
  }
  // The map takes over the creation reference, which is why nothing is released here.
  bundle->tables.emplace(table_name, table);
  return table;
}

}  // namespace

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName,
                                 CFStringRef resourceType, CFStringRef subDirName) {
  const VQCFBundle* b = vq::cf::As<VQCFBundle>(bundle);
  if (b == nullptr || resourceName == nullptr) return nullptr;
  std::string file = vq::cf::ToUTF8(vq::cf::TextOf(resourceName));
  // Name logo with type png gives logo.png; a null or empty type leaves the name as passed.
  if (resourceType != nullptr && CFStringGetLength(resourceType) > 0) {
    file += "." + vq::cf::ToUTF8(vq::cf::TextOf(resourceType));
  }
  const std::string sub = vq::cf::ToUTF8(vq::cf::TextOf(subDirName));
  // An empty sub means no subfolder and is allowed, whereas an empty file name is refused.
  if (!IsPlainName(file) || (!sub.empty() && !IsPlainName(sub))) return nullptr;
  const std::string path = FindResource(b, sub, file);
  return path.empty() ? nullptr : vq::cf::CreateFileURL(path, false);
}

CFStringRef CFBundleCopyLocalizedString(CFBundleRef bundle, CFStringRef key, CFStringRef value,
                                        CFStringRef tableName) {
  // Prefers a non-empty value, then the key. Both are returned through CFStringCreateCopy, so the
  // caller releases the result just as it does a string found in the table.
  auto fallback = [&]() -> CFStringRef {
    if (value != nullptr && CFStringGetLength(value) > 0) return CFStringCreateCopy(nullptr, value);
    return key == nullptr ? nullptr : CFStringCreateCopy(nullptr, key);
  };
  VQCFBundle* b = vq::cf::AsMutable<VQCFBundle>(bundle);
  if (b == nullptr || key == nullptr) return fallback();
  std::u16string table_name = u"Localizable";
  if (tableName != nullptr && CFStringGetLength(tableName) > 0) {
    table_name = vq::cf::TextOf(tableName);
  }
  vq::cf::Registry& registry = vq::cf::GetRegistry();
  // Held until return, because TableOf may change the map and text is borrowed from the cached
  // table until it is copied.
  std::lock_guard<std::recursive_mutex> lock(registry.mutex);
  const void* text = CFDictionaryGetValue(TableOf(b, table_name), key);
  // A key that is absent or whose entry is not a string ends in the fallback.
  if (CFGetTypeID(text) == CFStringGetTypeID()) {
    return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(text));
  }
  return fallback();
}
