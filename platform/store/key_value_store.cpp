/*
 * Keeps named boxes of values in memory and writes each to its own file on request. The store
 * builds a box on first open and copies the file's contents into the box's map. Changes touch only
 * that map and a flag; saving hands the whole map to the file, clears the flag, then runs the
 * store's hook.
 */
#include "platform/store/key_value_store.hpp"

#include <system_error>
#include <utility>

#include "log/log.hpp"
#include "platform/store/box_file.hpp"

namespace dh {

KeyValueBox::KeyValueBox(std::string name, std::unique_ptr<BoxFile> file, std::function<void()> afterSave)
    : name_(std::move(name)), file_(std::move(file)), afterSave_(std::move(afterSave)) {
  // Must read the member: the parameter was moved from above and is null by now.
  if (file_) values_ = file_->loaded();
}

KeyValueBox::~KeyValueBox() = default;

std::optional<StoreValue> KeyValueBox::get(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void KeyValueBox::set(const std::string& key, StoreValue value) {
  auto found = values_.find(key);
  // Equality covers the held type too, so replacing true with 1.0 counts as a change; NaN never
  // equals itself and is always rewritten.
  if (found != values_.end() && found->second == value) return;
  values_.insert_or_assign(key, std::move(value));
  changedSinceSave_ = true;
}

void KeyValueBox::remove(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  changedSinceSave_ = true;
}

bool KeyValueBox::save() {
  if (!file_) {
    log::error("store", "box \"", name_, "\" has no file; its values were not saved");
    return false;
  }
  // Nothing new since the last save: the file already holds exactly these values.
  if (!changedSinceSave_) return true;
  // Returning before the flag is cleared lets a later save try again.
  if (!file_->write(values_)) return false;
  changedSinceSave_ = false;
  if (afterSave_) afterSave_();
  return true;
}

std::vector<std::string> KeyValueBox::keys() const {
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

KeyValueStore::KeyValueStore(std::filesystem::path documentsFolder) : folder_(std::move(documentsFolder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) log::error("store", "cannot create the documents folder ", folder_.string(), ": ", ec.message());
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::isPlainBoxName(std::string_view boxName) {
  if (boxName.empty() || boxName.size() > 100) return false;
  for (char c : boxName) {
    // Leaving out '.' and '/' keeps the path built from the name inside the folder: "../a" fails
    // at its first character.
    bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::filesystem::path KeyValueStore::fileFor(const std::string& boxName) const {
  return folder_ / (boxName + ".db");
}

KeyValueBox& KeyValueStore::open(const std::string& boxName) {
  auto found = boxes_.find(boxName);
  if (found != boxes_.end()) return *found->second;
  std::unique_ptr<BoxFile> file;
  if (isPlainBoxName(boxName)) {
    file = BoxFile::open(fileFor(boxName));
  } else {
    log::error("store", "refused the box name \"", boxName,
               "\": only letters, digits, '_' and '-' are allowed; the box lives in memory only");
  }
  // The hook is looked up at save time, so one set after the box was opened still runs.
  auto box = std::make_unique<KeyValueBox>(boxName, std::move(file), [this] {
    if (afterSave_) afterSave_();
  });
  // Taken before the move; the box stays at its heap address, so the reference holds as long as
  // the store.
  KeyValueBox& result = *box;
  boxes_.emplace(boxName, std::move(box));
  return result;
}

}  // namespace dh
