/*
 * Picks per-user folders: SDL's preference path for documents, or a temporary one named by user id
 * if SDL gives none.
 */
#include "platform/backends/paths.hpp"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <string>

namespace dh {

std::filesystem::path defaultDocumentsFolder() {
  if (char* p = SDL_GetPrefPath("Durnholt", "durnholt")) {
    // Copied first, because SDL's string must be freed.
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
  }
  return std::filesystem::temp_directory_path() / ("durnholt-documents-" + std::to_string(getuid()));
}

std::filesystem::path defaultTemporaryFolder() {
  return std::filesystem::temp_directory_path() / ("durnholt-" + std::to_string(getuid()));
}

}  // namespace dh
