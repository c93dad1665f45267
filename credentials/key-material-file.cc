// Reading of a key-material file: an XML property list that replaces the built-in key material.
// The whole file is checked before anything is taken, so no envelope uses half-read material.
#include "credentials/key-material-file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "credentials/plist-scalars-internal.h"
#include "credentials/secure-zero.h"
#include "owners/unique-fd.h"

using vq::credentials::ParsePlistData;
using vq::credentials::ParsePlistUnsigned;

namespace {

constexpr uint32_t kFormatVersion = 1;

// Fills message with a reason and reports failure, so that checks read as one line each.
bool Fail(std::string* message, std::string reason) {
  *message = std::move(reason);
  return false;
}

bool IsWhiteSpaceText(const pugi::xml_node& node) {
  for (const char* c = node.value(); *c != '\0'; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') return false;
  }
  return true;
}

// The element children of node; false (with a reason) if it also holds non-blank text.
bool ElementChildren(const pugi::xml_node& node, const std::string& where,
                     std::vector<pugi::xml_node>* children, std::string* message) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element) {
      children->push_back(child);
    } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
               !IsWhiteSpaceText(child)) {
      return Fail(message, where + " holds text outside its elements");
    }
  }
  return true;
}

// The pairs of a <dict>: each <key> followed by its value element; keys must be unique and among
// the allowed ones.
bool DictEntries(const pugi::xml_node& dict, const std::string& where,
                 const std::set<std::string_view>& allowed,
                 std::vector<std::pair<std::string, pugi::xml_node>>* entries,
                 std::string* message) {
  std::vector<pugi::xml_node> children;
  if (!ElementChildren(dict, where, &children, message)) return false;
  if (children.size() % 2 != 0) return Fail(message, where + ": a key has no value");
  std::set<std::string> seen;
  for (size_t i = 0; i < children.size(); i += 2) {
    if (std::strcmp(children[i].name(), "key") != 0) {
      return Fail(message,
                  where + ": expected <key>, found <" + std::string(children[i].name()) + ">");
    }
    std::string key = children[i].text().get();
    if (allowed.count(key) == 0) return Fail(message, where + ": unknown key \"" + key + "\"");
    if (!seen.insert(key).second) return Fail(message, where + ": key \"" + key + "\" twice");
    entries->emplace_back(std::move(key), children[i + 1]);
  }
  for (std::string_view key : allowed) {
    if (seen.count(std::string(key)) == 0) {
      return Fail(message, where + ": key \"" + std::string(key) + "\" is missing");
    }
  }
  return true;
}

bool ReadUnsigned(const pugi::xml_node& node, const std::string& where, uint32_t* value,
                  std::string* message) {
  if (std::strcmp(node.name(), "integer") != 0) {
    return Fail(message, where + " must be an <integer>");
  }
  if (!ParsePlistUnsigned(node.text().get(), value)) {
    return Fail(message, where + " is not a whole number from 0 to 4294967295");
  }
  return true;
}

bool ReadOrder(const pugi::xml_node& node, uint32_t* order, std::string* message) {
  std::vector<pugi::xml_node> items;
  if (std::strcmp(node.name(), "array") != 0) return Fail(message, "KeyOrder must be an <array>");
  if (!ElementChildren(node, "KeyOrder", &items, message)) return false;
  if (items.size() != kVQKeyWordSize) return Fail(message, "KeyOrder must hold 20 integers");
  bool used[kVQKeyWordSize] = {};
  for (uint32_t j = 0; j < kVQKeyWordSize; ++j) {
    const std::string where = "KeyOrder item " + std::to_string(j);
    if (!ReadUnsigned(items[j], where, &order[j], message)) return false;
    if (order[j] >= kVQKeyWordSize || used[order[j]]) {
      return Fail(message, "KeyOrder is not an ordering of the positions 0 to 19 (" + where + ")");
    }
    used[order[j]] = true;
  }
  return true;
}

bool ReadKeyWord(const pugi::xml_node& node, uint8_t* key_word, std::string* message) {
  if (std::strcmp(node.name(), "string") != 0) {
    return Fail(message, "DefaultKeyWord must be a <string>");
  }
  const std::string_view text = node.text().get();
  if (text.size() != kVQKeyWordSize) {
    return Fail(message, "DefaultKeyWord must be 20 characters long");
  }
  for (char c : text) {
    if (c < 0x20 || c > 0x7e) {
      return Fail(message, "DefaultKeyWord must hold printable ASCII characters only");
    }
  }
  std::memcpy(key_word, text.data(), kVQKeyWordSize);
  return true;
}

// One <dict> of KeyRows; its selectors must be those of the same row of the built-in table, so
// that every selector pair picks the same row whichever material is in force.
bool ReadRow(const pugi::xml_node& node, uint32_t index, VQAesKeyRow* row, std::string* message) {
  const std::string where = "KeyRows item " + std::to_string(index);
  if (std::strcmp(node.name(), "dict") != 0) return Fail(message, where + " must be a <dict>");
  std::vector<std::pair<std::string, pugi::xml_node>> entries;
  if (!DictEntries(node, where, {"First", "Second", "Material"}, &entries, message)) return false;
  for (const auto& [key, value] : entries) {
    if (key == "First" && !ReadUnsigned(value, where + " First", &row->first, message)) {
      return false;
    }
    if (key == "Second" && !ReadUnsigned(value, where + " Second", &row->second, message)) {
      return false;
    }
    if (key == "Material") {
      std::vector<uint8_t> bytes;
      if (std::strcmp(value.name(), "data") != 0 || !ParsePlistData(value.text().get(), &bytes)) {
        return Fail(message, where + " Material must be <data> in Base64");
      }
      const bool fits = bytes.size() == kVQKeyWordSize;
      if (fits) std::memcpy(row->material, bytes.data(), kVQKeyWordSize);
      VQSecureZero(bytes.data(), bytes.size());
      if (!fits) return Fail(message, where + " Material must be 20 bytes long");
    }
  }
  const VQAesKeyRow& expected = AesKeyTb[index];
  if (row->first != expected.first || row->second != expected.second) {
    return Fail(message, where + " must have the selectors (" + std::to_string(expected.first) +
                             ", " + std::to_string(expected.second) + ")");
  }
  return true;
}

bool ReadRows(const pugi::xml_node& node, VQAesKeyRow* rows, std::string* message) {
  std::vector<pugi::xml_node> items;
  if (std::strcmp(node.name(), "array") != 0) return Fail(message, "KeyRows must be an <array>");
  if (!ElementChildren(node, "KeyRows", &items, message)) return false;
  if (items.size() != kVQAesKeyRowCount) return Fail(message, "KeyRows must hold 62 rows");
  for (uint32_t i = 0; i < kVQAesKeyRowCount; ++i) {
    if (!ReadRow(items[i], i, &rows[i], message)) return false;
  }
  return true;
}

// Checks and reads the whole document into material.
bool ReadDocument(const pugi::xml_document& document, VQKeyMaterial* material,
                  std::string* message) {
  const pugi::xml_node plist = document.document_element();
  if (std::strcmp(plist.name(), "plist") != 0) {
    return Fail(message, "the document is not a property list (<plist>)");
  }
  std::vector<pugi::xml_node> top;
  if (!ElementChildren(plist, "<plist>", &top, message)) return false;
  if (top.size() != 1 || std::strcmp(top[0].name(), "dict") != 0) {
    return Fail(message, "<plist> must hold one <dict>");
  }
  std::vector<std::pair<std::string, pugi::xml_node>> entries;
  if (!DictEntries(top[0], "the top <dict>",
                   {"FormatVersion", "DefaultKeyWord", "KeyOrder", "KeyRows"}, &entries, message)) {
    return false;
  }
  for (const auto& [key, value] : entries) {
    bool ok = true;
    if (key == "FormatVersion") {
      uint32_t version = 0;
      ok = ReadUnsigned(value, "FormatVersion", &version, message);
      if (ok && version != kFormatVersion) {
        ok = Fail(message, "FormatVersion " + std::to_string(version) + " is not supported (1 is)");
      }
    } else if (key == "DefaultKeyWord") {
      ok = ReadKeyWord(value, material->default_key_word, message);
    } else if (key == "KeyOrder") {
      ok = ReadOrder(value, material->order, message);
    } else {
      ok = ReadRows(value, material->rows, message);
    }
    if (!ok) return false;
  }
  return true;
}

// The whole text of a key-material file, in one buffer of the largest size allowed (so that a
// file that grows while it is read is caught) that is wiped when it goes.
struct FileText {
  std::vector<char> bytes = std::vector<char>(kVQKeyMaterialFileMaxSize + 1);
  size_t size = 0;

  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() { VQSecureZero(bytes.data(), bytes.size()); }

  // Reads fd to its end; false with a reason in message (output).
  bool ReadFrom(int fd, std::string* message) {
    while (size < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
      if (got == 0) return true;
      if (got < 0) {
        if (errno == EINTR) continue;
        *message = std::strerror(errno);
        return false;
      }
      size += static_cast<size_t>(got);
    }
    *message = "larger than " + std::to_string(kVQKeyMaterialFileMaxSize) + " bytes";
    return false;
  }
};

}  // namespace

VQKeyMaterialFileResult VQReadKeyMaterialFile(const char* path, VQKeyMaterial* material,
                                              std::string* message) {
  message->clear();
  // Opened once, and the open file checked: whatever is at the path when it is opened is what
  // is read. Without blocking, so that a FIFO put there cannot hold up the dialog.
  const vq::UniqueFd file(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) {
    if (errno == ENOENT || errno == ENOTDIR) return kVQKeyMaterialFileMissing;
    *message = std::string(path) + ": " + std::strerror(errno);
    return kVQKeyMaterialFileMalformed;
  }
  const int fd = file.get();
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    *message = std::string(path) + ": " + std::strerror(errno);
    return kVQKeyMaterialFileMalformed;
  }
  if (!S_ISREG(status.st_mode)) {
    *message = std::string(path) + ": not a regular file";
    return kVQKeyMaterialFileMalformed;
  }
  if (status.st_size > static_cast<off_t>(kVQKeyMaterialFileMaxSize)) {
    *message =
        std::string(path) + ": larger than " + std::to_string(kVQKeyMaterialFileMaxSize) + " bytes";
    return kVQKeyMaterialFileMalformed;
  }

  // The text holds the material: parsed in place (no copy inside the parser) and wiped.
  FileText text;
  if (!text.ReadFrom(fd, message)) {
    *message = std::string(path) + ": " + *message;
    return kVQKeyMaterialFileMalformed;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      text.bytes.data(), text.size, pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    *message = std::string(path) + ": not well-formed XML (" + parsed.description() + " at byte " +
               std::to_string(parsed.offset) + ")";
    return kVQKeyMaterialFileMalformed;
  }
  VQKeyMaterial read{};
  std::string reason;
  const bool ok = ReadDocument(document, &read, &reason);
  if (ok) *material = read;
  VQSecureZero(&read, sizeof read);
  if (!ok) {
    *message = std::string(path) + ": " + reason;
    return kVQKeyMaterialFileMalformed;
  }
  return kVQKeyMaterialFileRead;
}
