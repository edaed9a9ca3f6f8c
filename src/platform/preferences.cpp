#include "platform/preferences.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/paths.h"
#include "platform/atomic_write.h"
#include "platform/local_files.h"
#include "platform/log.h"

namespace platform {

using nlohmann::json;

namespace {

const char* typeName(const MemoryPreferenceStore::Value& value) {
  switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "a string";
  }
}

// Floats compare by their bits: a stored NaN is not a change when set again,
// and -0 is not 0.
bool sameValue(const MemoryPreferenceStore::Value& a, const MemoryPreferenceStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

constexpr int kFileVersion = 1;

}  // namespace

// ---- the store in memory ----

template <typename T>
const T* MemoryPreferenceStore::find(const std::string& key, const char* wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* value = std::get_if<T>(&it->second)) return value;
  Log::warning("Preference \"" + key + "\" holds " + typeName(it->second) + ", read as " + wanted +
               "; the default is used");
  return nullptr;
}

std::int32_t MemoryPreferenceStore::getInt(const std::string& key, std::int32_t defaultValue) const {
  const auto* value = find<std::int32_t>(key, "an integer");
  return value ? *value : defaultValue;
}

float MemoryPreferenceStore::getFloat(const std::string& key, float defaultValue) const {
  const auto* value = find<float>(key, "a float");
  return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
  const auto* value = find<std::string>(key, "a string");
  return value ? *value : defaultValue;
}

void MemoryPreferenceStore::put(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (sameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  dirty_ = true;
}

void MemoryPreferenceStore::deleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void MemoryPreferenceStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool MemoryPreferenceStore::save() {
  ++saveCount_;
  if (!dirty_) return true;
  if (!persist()) return false;  // still dirty: the next save tries again
  dirty_ = false;
  return true;
}

std::vector<std::string> MemoryPreferenceStore::keys() const {
  std::vector<std::string> names;
  names.reserve(values_.size());
  for (const auto& entry : values_) names.push_back(entry.first);
  return names;
}

PreferenceType MemoryPreferenceStore::typeOf(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return PreferenceType::None;
  switch (it->second.index()) {
    case 0: return PreferenceType::Int;
    case 1: return PreferenceType::Float;
    default: return PreferenceType::String;
  }
}

// ---- the store in a file ----
// {"version": 1, "values": {"Coins": {"int": 100}, "TimeSpentBetweenVideos":
// {"float": 12.5}, "PrivacyStatus": {"string": "UNDEFINED"}}}
// JSON has no NaN or infinities, so those floats are written as the strings
// "NaN", "Infinity" and "-Infinity".

namespace {

json floatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Every float is exactly a double, and the double is written with the
  // digits that read back to it: the float survives bit for bit.
  return static_cast<double>(value);
}

std::optional<float> floatFromJson(const json& j) {
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!j.is_number()) return std::nullopt;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<std::int32_t> intFromJson(const json& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(u);
  }
  if (j.is_number_integer()) {
    auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  return std::nullopt;
}

std::optional<MemoryPreferenceStore::Value> valueFromJson(const json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  // The object's own iterator: a binding to items().begin() would outlive
  // the temporary it refers to.
  auto first = entry.begin();
  const std::string& type = first.key();
  const json& value = first.value();
  if (type == "int") {
    if (auto i = intFromJson(value)) return MemoryPreferenceStore::Value(*i);
  } else if (type == "float") {
    if (auto f = floatFromJson(value)) return MemoryPreferenceStore::Value(*f);
  } else if (type == "string") {
    if (value.is_string()) return MemoryPreferenceStore::Value(value.get<std::string>());
  }
  return std::nullopt;
}

// Builds the document as the library's own reader does, but stops at the
// first level past kMaxNesting: a deep nest is refused before it is built,
// so its cost stays that of the bytes read.
class BoundedReader : public json::json_sax_t {
 public:
  explicit BoundedReader(json& root) : root_(root) {}

  bool tooDeep() const { return tooDeep_; }
  // The library's number of the error that stopped the reading, or 0.
  int errorId() const { return errorId_; }

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override { return add(value); }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t value, const string_t&) override { return add(value); }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& error) override {
    errorId_ = error.id;
    return false;
  }

 private:
  json* place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A repeated key keeps its last value, as the library's reader does.
    return &(parent[key_] = std::move(value));
  }
  bool add(json value) {
    place(std::move(value));
    return true;
  }
  bool open(json container) {
    if (static_cast<int>(open_.size()) >= FilePreferenceStore::kMaxNesting) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;
  std::string key_;
  bool tooDeep_ = false;
  int errorId_ = 0;
};

// The library refuses a whole document for one number beyond the double
// range (1e309), so each such number is read as null instead: the entry
// holding it is dropped as untyped and the rest of the file loads. Strings
// are copied untouched, escapes included.
std::string withHugeNumbersAsNull(const std::vector<std::uint8_t>& bytes) {
  constexpr int kNumberOverflow = 406;
  auto overflows = [](const std::string& number) {
    // Only an exponent or some 309 digits can pass the double range.
    if (number.find_first_of("eE") == std::string::npos && number.size() < 309) return false;
    json ignored;
    BoundedReader reader(ignored);
    return !json::sax_parse(number, &reader) && reader.errorId() == kNumberOverflow;
  };
  auto isNumberByte = [](std::uint8_t c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  };
  std::string text;
  text.reserve(bytes.size());
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = bytes[i];
    if (inString) {
      text.push_back(static_cast<char>(c));
      if (c == '\\' && i + 1 < bytes.size()) {
        text.push_back(static_cast<char>(bytes[++i]));
      } else if (c == '"') {
        inString = false;
      }
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < bytes.size() && isNumberByte(bytes[end])) ++end;
      std::string number(reinterpret_cast<const char*>(bytes.data()) + i, end - i);
      text += overflows(number) ? "null" : number;
      i = end;
    } else {
      inString = c == '"';
      text.push_back(static_cast<char>(c));
      ++i;
    }
  }
  return text;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) { load(); }

std::string FilePreferenceStore::serialize(const std::map<std::string, Value>& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) {
    switch (value.index()) {
      case 0: entries[key] = {{"int", std::get<std::int32_t>(value)}}; break;
      case 1: entries[key] = {{"float", floatToJson(std::get<float>(value))}}; break;
      default: entries[key] = {{"string", std::get<std::string>(value)}}; break;
    }
  }
  json document = {{"version", kFileVersion}, {"values", std::move(entries)}};
  // Texts that are not valid UTF-8 cannot be written as JSON; their broken
  // bytes become U+FFFD rather than failing the whole save.
  return document.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool FilePreferenceStore::persist() { return writeFileAtomically(path_, serialize(values())); }

void FilePreferenceStore::load() {
  removeStaleTemporaries(path_);
  // The size is checked against the file's own before any byte is read.
  ReadResult file = readWholeFile(path_, kMaxBytes);
  if (file.status == ReadStatus::Missing) {
    Log::info("No preference file at \"" + path_ + "\"; the store starts empty");
    return;
  }
  if (file.status == ReadStatus::TooLarge) return keepAside("is too large (" + file.error + ")");
  if (file.status != ReadStatus::Ok) return keepAside("cannot be read: " + file.error);

  json document;
  BoundedReader reader(document);
  if (!json::sax_parse(withHugeNumbersAsNull(file.bytes), &reader)) {
    if (reader.tooDeep()) return keepAside("is nested deeper than " + std::to_string(kMaxNesting) + " levels");
    return keepAside("is not JSON");
  }
  if (!document.is_object()) return keepAside("is not a preference file");
  auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFileVersion)
    return keepAside("has no known version");
  auto entries = document.find("values");
  if (entries == document.end() || !entries->is_object()) return keepAside("has no values");

  auto& values = mutableValues();
  for (const auto& [key, entry] : entries->items()) {
    if (auto value = valueFromJson(entry)) {
      values.emplace(key, std::move(*value));
    } else {
      Log::warning("Preference \"" + key + "\" in \"" + path_ + "\" is not a typed value; it is dropped");
    }
  }
}

void FilePreferenceStore::keepAside(const std::string& why) {
  // An earlier broken file keeps its place; each gets its own name.
  std::string folder = base::folderOf(path_);
  LocalFileSystem disk(folder, folder);
  keptAside_ = setAside(disk, path_, ".corrupt", "(the preference file) " + why + ", so the store starts empty");
}

}  // namespace platform
