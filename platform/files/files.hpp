#pragma once
// The game's two folders: temporary files and the private documents folder. Names are plain
// file names inside one of them; a name that would lead out of its folder is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

enum class Folder { Temporary, Documents };

class Files {
 public:
  Files(std::filesystem::path documentsFolder,
        std::filesystem::path temporaryFolder);  // creates them if missing

  std::filesystem::path folder(Folder f) const;
  // nullopt for names that would leave the folder: empty, ".", "..", absolute, or holding '/',
  // '\\' or a NUL character.
  std::optional<std::filesystem::path> pathFor(std::string_view name, Folder f) const;
  static bool isPlainFileName(std::string_view name);

  bool exists(std::string_view name,
              Folder f = Folder::Temporary) const;  // a file there can be opened for reading
  std::optional<std::string> readText(std::string_view name, Folder f) const;  // nullopt when unreadable
  // Atomic: written to a temporary file beside it, synced, then renamed over the old file, so a
  // crash leaves either the old or the new text. false and one log line on failure.
  bool writeText(std::string_view name, Folder f, std::string_view text);
  bool remove(std::string_view name, Folder f);  // true when a file was removed

 private:
  std::filesystem::path documents_;
  std::filesystem::path temporary_;
};

}  // namespace dh
