// The process-wide clipboard and the host's way of putting text on it.
#include "platform/toolkit/scrap.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/cf/string-encoding.h"
#include "platform/toolkit/edit-text-internal.h"
#include "platform/toolkit/scrap-internal.h"

// Holds one process-wide scrap, a map from flavour to raw bytes, behind both the C calls and the
// toolkit's own text copy and paste. Calls that take a ScrapRef compare it with the current scrap
// first and answer noScrapErr on a mismatch. Since clearing installs a new object, a caller must
// clear, then get the current scrap, then put its flavours.
struct VQScrap {
  std::map<ScrapFlavorType, std::string> flavors;
  ~VQScrap() {
    for (auto& [flavor, data] : flavors) VQWipe(&data);
  }
};

namespace {

// The current scrap; replaced (not emptied in place) by ClearCurrentScrap, so that a stale
// reference is recognised. Never destroyed, like the toolkit's registry.
struct ScrapState {
  std::unique_ptr<VQScrap> current = std::make_unique<VQScrap>();
};

ScrapState& State() {
  static ScrapState* state = new ScrapState;
  return *state;
}

VQScrap* Checked(ScrapRef scrap) {
  // Only addresses are compared, because a stale reference points to a scrap already freed.
  return scrap == State().current.get() ? scrap : nullptr;
}

}  // namespace

OSStatus GetCurrentScrap(ScrapRef* outScrap) {
  if (!outScrap) return paramErr;
  *outScrap = State().current.get();
  return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* outSize) {
  if (!outSize) return paramErr;
  VQScrap* current = Checked(scrap);
  if (!current) return noScrapErr;
  auto found = current->flavors.find(flavor);
  if (found == current->flavors.end()) return noTypeErr;
  *outSize = static_cast<Size>(found->second.size());
  return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* ioByteCount,
                            void* outDestination) {
  if (!ioByteCount || *ioByteCount < 0 || (*ioByteCount > 0 && !outDestination)) return paramErr;
  VQScrap* current = Checked(scrap);
  if (!current) return noScrapErr;
  auto found = current->flavors.find(flavor);
  if (found == current->flavors.end()) return noTypeErr;
  // A short buffer is no error: with 10 bytes stored and a count of 4, 4 are copied and the result
  // is noErr. Callers wanting everything ask GetScrapFlavorSize first.
  const size_t count = std::min(found->second.size(), static_cast<size_t>(*ioByteCount));
  if (count > 0) std::memcpy(outDestination, found->second.data(), count);
  *ioByteCount = static_cast<Size>(count);
  return noErr;
}

OSStatus ClearCurrentScrap(void) {
  State().current = std::make_unique<VQScrap>();
  return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags /*flags*/,
                        Size flavorSize, const void* flavorData) {
  if (flavorSize < 0 || (flavorSize > 0 && !flavorData)) return paramErr;
  VQScrap* current = Checked(scrap);
  if (!current) return noScrapErr;
  // The lookup creates a missing entry, so even a put of size 0 makes the flavour present, and
  // later reads do not return noTypeErr.
  std::string& data = current->flavors[flavor];
  VQWipe(&data);
  if (flavorSize > 0)
    data.assign(static_cast<const char*>(flavorData), static_cast<size_t>(flavorSize));
  return noErr;
}

void VQPutTextOnScrap(std::u16string_view text) {
  ClearCurrentScrap();
  // Fetched after clearing, as the earlier pointer would be dangling.
  VQScrap* scrap = State().current.get();
  scrap->flavors[kScrapFlavorTypeText] = VQEncodeLossy(text, CFStringGetSystemEncoding());
  // Sizes are in bytes here: 3 UTF-16 units are stored as 6 bytes, with no byte-order mark added.
  scrap->flavors[kScrapFlavorTypeUnicode].assign(reinterpret_cast<const char*>(text.data()),
                                                 text.size() * sizeof(char16_t));
}

std::optional<std::u16string> VQTextOnScrap() {
  const VQScrap& scrap = *State().current;
  auto unicode = scrap.flavors.find(kScrapFlavorTypeUnicode);
  // The Unicode flavour decides alone once present, even when empty; the 8-bit one is then not
  // consulted.
  if (unicode != scrap.flavors.end()) {
    return VQUnitsOfBytes(unicode->second.data(), unicode->second.size());
  }
  auto plain = scrap.flavors.find(kScrapFlavorTypeText);
  if (plain == scrap.flavors.end()) return std::nullopt;
  return vq::cf::Decode(plain->second, CFStringGetSystemEncoding());
}
