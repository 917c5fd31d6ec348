#include "server/service/default_names.hpp"

#include "formats/protocol.hpp"
#include "server/service/names.hpp"
#include "server/service/system_random.hpp"

namespace dh::server {
namespace {

// Another player may hold a drawn name (or keep it as their default); a few draws find a free one.
constexpr int kDraws = 8;

RenameResult takeNewDefault(RaceStore& store, UserId id, const std::string& replacing) {
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::string name = drawDefaultName();
    const auto result = store.setDefaultName(id, name, nameKey(name), nameSkeleton(name), replacing);
    if (result != RenameResult::Taken) return result;
  }
  return RenameResult::Failed;
}

// The old default name of an identity: "Player" and 100 + the identity.
std::string exposedName(UserId id) {
  return std::string(protocol::kDefaultNamePrefix) + std::to_string(100 + id);
}

}  // namespace

std::string drawDefaultName() {
  return std::string(protocol::kDefaultNamePrefix) +
         std::to_string(kDefaultNameLow + systemRandomBelow(kDefaultNameHigh - kDefaultNameLow));
}

RenameResult renameToDefault(RaceStore& store, UserId id) {
  const auto kept = store.defaultName(id);
  if (!kept) return RenameResult::Failed;
  if (!kept->known) return RenameResult::UnknownUser;
  if (kept->name.empty()) return takeNewDefault(store, id, "");
  return store.renameUser(id, kept->name, nameKey(kept->name), nameSkeleton(kept->name));
}

std::optional<int> retireExposedNames(RaceStore& store) {
  const auto exposed = store.exposedNames();
  if (!exposed) return std::nullopt;
  int renamed = 0;
  for (const UserId id : *exposed) {
    switch (takeNewDefault(store, id, exposedName(id))) {
      case RenameResult::Accepted:
        ++renamed;
        break;
      case RenameResult::UnknownUser:  // renamed meanwhile, or removed
      case RenameResult::Taken:
        break;
      case RenameResult::Failed:
        return std::nullopt;
    }
  }
  return renamed;
}

}  // namespace dh::server
