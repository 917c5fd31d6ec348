#pragma once
// Named key-value boxes that outlive a run, one SQLite file per box in the documents folder.
// The player profile "scores" is such a box. Values are changed in memory and made durable
// all together by save(), so a box on disk always holds the values of one whole save.
#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_value.hpp"

namespace dh {

class BoxFile;  // the SQLite file behind a box (box_file.hpp)

class KeyValueBox {
 public:
  // A box whose file is `file`; without a file the box lives in memory only and save() fails.
  KeyValueBox(std::string name, std::unique_ptr<BoxFile> file, std::function<void()> afterSave = nullptr);
  ~KeyValueBox();
  KeyValueBox(const KeyValueBox&) = delete;
  KeyValueBox& operator=(const KeyValueBox&) = delete;

  const std::string& name() const { return name_; }

  std::optional<StoreValue> get(std::string_view key) const;  // absent key: nullopt
  void set(const std::string& key, StoreValue value);         // in memory only
  // Whole numbers are numbers too: set("Coins", 5) stores the number 5, never a boolean.
  template <std::integral Whole>
  requires(!std::same_as<Whole, bool>) void set(const std::string& key, Whole value) {
    set(key, StoreValue(static_cast<double>(value)));
  }
  void remove(std::string_view key);  // in memory only

  // Makes every value durable at once (one transaction, synchronous=FULL). A process killed
  // during save() leaves either the old or the new values. false and one log line on failure;
  // the values stay in memory and a later save() tries again.
  bool save();

  std::vector<std::string> keys() const;  // sorted

 private:
  std::string name_;
  std::unique_ptr<BoxFile> file_;
  std::function<void()> afterSave_;
  std::map<std::string, StoreValue, std::less<>> values_;
  bool changedSinceSave_ = false;
};

class KeyValueStore {
 public:
  explicit KeyValueStore(std::filesystem::path documentsFolder);  // creates the folder if missing
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The box kept in documentsFolder/(boxName + ".db"); the same object on later calls. A name
  // that is not plain ([A-Za-z0-9_-], at most 100 characters) is refused with a log line: the
  // box returned then lives in memory only and never touches a file.
  KeyValueBox& open(const std::string& boxName);

  // Called after every save that wrote a file: where the browser build hands the documents
  // folder to the browser's storage, which is not durable until told.
  void setAfterSave(std::function<void()> afterSave) { afterSave_ = std::move(afterSave); }

  static bool isPlainBoxName(std::string_view boxName);
  std::filesystem::path fileFor(const std::string& boxName) const;  // documentsFolder/(boxName + ".db")

 private:
  std::filesystem::path folder_;
  std::function<void()> afterSave_;
  std::map<std::string, std::unique_ptr<KeyValueBox>, std::less<>> boxes_;
};

}  // namespace dh
