#pragma once
// The SQLite file of one key-value box. Internal to the store: no SQLite type leaves this pair.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/store_value.hpp"

namespace dh {

using BoxValues = std::map<std::string, StoreValue, std::less<>>;

class BoxFile {
 public:
  // Opens (or creates) the database at `path`. A file that is not a valid box database is
  // moved aside to path + ".corrupt-N" (the first N not yet taken) and a fresh one started.
  // nullptr (with a log line) when no database can be opened there at all.
  static std::unique_ptr<BoxFile> open(const std::filesystem::path& path);
  ~BoxFile();
  BoxFile(const BoxFile&) = delete;
  BoxFile& operator=(const BoxFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const BoxValues& loaded() const { return loaded_; }  // what the file held when opened

  // Replaces the whole content of the file by `values` in one transaction. false and one
  // log line on failure (the file then keeps its previous content).
  bool write(const BoxValues& values);

 private:
  struct Connection;
  BoxFile(std::filesystem::path path, std::unique_ptr<Connection> connection, BoxValues loaded);

  std::filesystem::path path_;
  std::unique_ptr<Connection> connection_;
  BoxValues loaded_;
};

}  // namespace dh
