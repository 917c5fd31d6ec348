#pragma once
// Where the game keeps its files on the desktop.
#include <filesystem>

namespace dh {

// The private documents folder: SDL's preference path for the game.
std::filesystem::path defaultDocumentsFolder();
// The temporary folder: a folder of the game's own under the system temporary directory.
std::filesystem::path defaultTemporaryFolder();

}  // namespace dh
