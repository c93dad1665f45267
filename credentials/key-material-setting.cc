// The key-material setting of this process: the built-in key material unless a key-material file
// is named by the environment or found in the Security plug-in's Resources folder.
#include "credentials/key-material-setting.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "credentials/key-material-file.h"

namespace {

struct Setting {
  std::mutex mutex;
  bool resolved = false;
  VQKeyMaterialSource source = kVQKeyMaterialBuiltIn;
  const VQKeyMaterial* material = nullptr;
  std::string description;
  // Every material read from a file stays alive, so a pointer handed out stays valid even after
  // the setting is resolved again.
  std::vector<std::unique_ptr<VQKeyMaterial>> read_materials;
};

Setting& TheSetting() {
  static Setting setting;
  return setting;
}

// Tries one candidate file; true when it decided the setting (read or refused).
bool TryFile(Setting& setting, const std::string& path) {
  auto material = std::make_unique<VQKeyMaterial>();
  std::string message;
  switch (VQReadKeyMaterialFile(path.c_str(), material.get(), &message)) {
    case kVQKeyMaterialFileMissing:
      return false;
    case kVQKeyMaterialFileRead:
      setting.source = kVQKeyMaterialFile;
      setting.material = material.get();
      setting.description = path;
      setting.read_materials.push_back(std::move(material));
      return true;
    case kVQKeyMaterialFileMalformed:
      break;
  }
  setting.source = kVQKeyMaterialRefused;
  setting.material = nullptr;
  // No envelope is made or read while the file is refused: passwords can be neither stored
  // nor sent, and nothing is encrypted with material the administrator did not mean.
  setting.description =
      "key-material file refused, no password envelope is made or read until it is fixed or "
      "removed: " +
      message;
  std::fprintf(stderr, "ERROR: %s\n", setting.description.c_str());
  return true;
}

// Resolves the setting; the caller holds the mutex.
void Resolve(Setting& setting, const char* resources_folder) {
  setting.resolved = true;
  const char* named = std::getenv(kVQKeyMaterialVariable);
  if (named != nullptr && named[0] != '\0' && TryFile(setting, named)) return;
  if (resources_folder != nullptr && resources_folder[0] != '\0' &&
      TryFile(setting, std::string(resources_folder) + "/" + kVQKeyMaterialFileName)) {
    return;
  }
  setting.source = kVQKeyMaterialBuiltIn;
  setting.material = &VQBuiltInKeyMaterial();
  setting.description.clear();
}

}  // namespace

VQKeyMaterialSource VQKeyMaterialConfigure(const char* resources_folder) {
  Setting& setting = TheSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  Resolve(setting, resources_folder);
  return setting.source;
}

const VQKeyMaterial* VQKeyMaterialInForce() {
  Setting& setting = TheSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  if (!setting.resolved) Resolve(setting, nullptr);
  return setting.material;
}

VQKeyMaterialSource VQKeyMaterialCurrentSource(std::string* description) {
  Setting& setting = TheSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  if (!setting.resolved) Resolve(setting, nullptr);
  if (description != nullptr) *description = setting.description;
  return setting.source;
}
