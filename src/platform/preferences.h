#pragma once
// The persistent key-value preference store: counters and settings of the
// game. Values are 32-bit integers, 32-bit floats or strings; every read
// names the value to use when the key is absent (or holds another type).
// Writes go to memory; save() makes them last.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

enum class PreferenceType { None, Int, Float, String };

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const = 0;
  virtual float getFloat(const std::string& key, float defaultValue) const = 0;
  virtual std::string getString(const std::string& key, const std::string& defaultValue) const = 0;
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;
  // Persists what changed since the last save; true when the store is safe
  // on disk afterwards (also when there was nothing to write).
  virtual bool save() = 0;

  // For dumps and diagnostics: the stored keys, sorted, and their types.
  virtual std::vector<std::string> keys() const = 0;
  virtual PreferenceType typeOf(const std::string& key) const = 0;
};

// The store kept in memory only: the base of the file store, and what tests
// of game code use. save() only counts.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const override;
  float getFloat(const std::string& key, float defaultValue) const override;
  std::string getString(const std::string& key, const std::string& defaultValue) const override;
  void setInt(const std::string& key, std::int32_t value) override { put(key, value); }
  void setFloat(const std::string& key, float value) override { put(key, value); }
  void setString(const std::string& key, const std::string& value) override { put(key, value); }
  bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void deleteKey(const std::string& key) override;
  void deleteAll() override;
  bool save() override;

  std::vector<std::string> keys() const override;
  PreferenceType typeOf(const std::string& key) const override;

  // Changed since the last successful save.
  bool hasUnsavedChanges() const { return dirty_; }
  // How often save() was called, whether or not it had to write.
  int saveCount() const { return saveCount_; }
  const std::map<std::string, Value>& values() const { return values_; }

 protected:
  // Writes the values somewhere lasting; the memory store has nowhere.
  virtual bool persist() { return true; }
  std::map<std::string, Value>& mutableValues() { return values_; }
  void markSaved() { dirty_ = false; }

 private:
  void put(const std::string& key, Value value);
  template <typename T>
  const T* find(const std::string& key, const char* wanted) const;

  std::map<std::string, Value> values_;
  bool dirty_ = false;
  int saveCount_ = 0;
};

// The store in one JSON file (for instance "prefs.json" in the data folder),
// each value with its type. The file is read once, at construction; a file
// that cannot be read or understood is kept aside under another name and
// the store starts empty. save() replaces the file atomically, and only when
// something changed.
class FilePreferenceStore : public MemoryPreferenceStore {
 public:
  // The file's name in the data folder.
  static constexpr const char* kFileName = "prefs.json";
  // A real file is a few kilobytes and three levels deep (the document, its
  // values, one typed entry); anything far past that is not a preference
  // file, and is kept aside before it can cost memory.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  static constexpr int kMaxNesting = 16;

  explicit FilePreferenceStore(std::string path);

  const std::string& path() const { return path_; }
  // Where a broken file was moved at construction, if one was.
  const std::optional<std::string>& keptAsidePath() const { return keptAside_; }

  // The file's text for a set of values; also used by dumps.
  static std::string serialize(const std::map<std::string, Value>& values);

 protected:
  bool persist() override;

 private:
  void load();
  void keepAside(const std::string& why);

  std::string path_;
  std::optional<std::string> keptAside_;
};

}  // namespace platform
