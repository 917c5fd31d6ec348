#pragma once
// What the race service keeps: players (identity and name) and their uploaded races with the
// recordings. One interface, so the service does not care which database holds them; SQLite
// is the embedded default (sqlite_store.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dh::server {

using UserId = std::int64_t;
using RaceId = std::int64_t;

// A verified upload, ready to store.
struct RaceUpload {
  UserId user = 0;
  int track = 0;
  int laps = 0;
  int car = 0;
  int carType = 0;
  int carNumber = 0;
  int startSide = 0;  // the slot a player who downloads the race starts from
  std::int64_t timerHundredths = 0;
  std::string recording;  // the decoded recording, byte for byte
  // The path's fingerprint, by which the same race uploaded again by another player is found
  // (server/verify/path_print.hpp): a lookup key (frames from the car's first touch of the
  // line to its finish) and the fingerprint's bytes, which only the verifier reads.
  std::int64_t printKey = 0;
  std::string print;
  // Whether the service drove the race again from its inputs (the path and time it stores are
  // its own drive's), and those inputs with the engine version that drives them. A race of an
  // older game, checked by its path alone, has none.
  bool driven = false;
  std::string inputs;
  int engineVersion = 0;
};

// The fingerprint of a stored race, for comparing with a new upload.
struct StoredPrint {
  RaceId race = 0;
  UserId user = 0;
  std::string print;
};

// One stored race as the lists show it (no recording).
struct RaceSummary {
  RaceId id = 0;
  int track = 0;
  int laps = 0;
  std::int64_t timerHundredths = 0;
  int car = 0;
  int carType = 0;
  int carNumber = 0;
  int startSide = 0;
  std::string userName;
  bool driven = false;  // driven again by the service; races stored before it did so were not
};

struct RacePage {
  long total = 0;  // every race that matches, not only this page
  std::vector<RaceSummary> races;
};

// The head of the reply that carries a recording of `recordingBytes` to a player, made by the
// service's HTTP side. A store given one keeps each recording with its head in front, so a
// download goes out as one block, the way a file server sends a file it has in memory.
using ReplyHead = std::string (*)(std::size_t recordingBytes);

enum class AddUserResult { Added, Taken, Failed };

// An upload checked against the stored races and stored in one step.
struct PutRaceResult {
  enum class Outcome { Stored, Copy, Failed } outcome = Outcome::Failed;
  RaceId race = 0;  // the new race (Stored), or the stored race it copies (Copy)
};
// Given the stored prints near an upload's (as printsNear finds them), the race it copies.
using CopyOf = std::function<std::optional<RaceId>(const std::vector<StoredPrint>&)>;

// A player's default name: the one the sign-up proposed, which an accepted empty name gives.
struct DefaultName {
  bool known = false;  // false: no such player
  std::string name;    // empty: none yet (a player from before default names were kept)
};
enum class RenameResult { Accepted, Taken, UnknownUser, Failed };
struct AccountName {
  bool known = false;  // false: no such player
  std::string name;    // the name the lists show now
};

// Every method is safe to call from several threads at once. A result of nullopt (or Failed)
// means the storage itself failed; the caller answers with a server error.
class RaceStore {
 public:
  virtual ~RaceStore() = default;

  // `nameKey` is the name folded for comparison without case (what the search reads), and
  // `nameSkeleton` the folded form of what the name looks like (names.hpp); two players never
  // share either: a clash of one or the other is Taken.
  virtual AddUserResult addUser(UserId id, std::string_view name, std::string_view nameKey,
                                std::string_view nameSkeleton) = 0;
  virtual std::optional<bool> userExists(UserId id) = 0;
  virtual RenameResult renameUser(UserId id, std::string_view name, std::string_view nameKey,
                                  std::string_view nameSkeleton) = 0;

  // The player's name as it is now, for the holder of the identity (who may have forgotten it).
  virtual std::optional<AccountName> accountName(UserId id) = 0;
  // How many players there are: for operators and the tests, never on a request's path.
  virtual std::optional<long> userCount() = 0;

  // The name `addUser` was given, which the player's empty name stands for from then on.
  virtual std::optional<DefaultName> defaultName(UserId id) = 0;
  // Gives the player a new default name and takes it as their name, when their name is still
  // `replacing` (any name when that is empty); Taken when another player holds or keeps it.
  // The player leaves the exposed names either way.
  virtual RenameResult setDefaultName(UserId id, std::string_view name, std::string_view nameKey,
                                      std::string_view nameSkeleton, std::string_view replacing) = 0;
  // The players whose name, when the store was upgraded, was still the old default name made
  // from their identity (which told anyone their identity); setDefaultName takes them off.
  virtual std::optional<std::vector<UserId>> exposedNames() = 0;

  // The players whose skeletons were made before names were compared in their compatibility
  // form (names not all ASCII, when the store was upgraded), with their names.
  virtual std::optional<std::vector<std::pair<UserId, std::string>>> skeletonsToRenew() = 0;
  // Stores the player's skeleton made anew and takes them off that list: true, or false when
  // another player's name already has that skeleton (the two names stay as they were).
  virtual std::optional<bool> renewSkeleton(UserId id, std::string_view nameSkeleton) = 0;

  // Stores the race, replacing the player's earlier race on the same track, and returns its
  // new id. Returns only after the race is durable.
  virtual std::optional<RaceId> putRace(const RaceUpload& race) = 0;
  // Reads the prints near the upload's, asks `copyOf` and stores the race unless it names one,
  // one upload of a path at a time: two uploads of one path at the same moment (on one service
  // or on several sharing the database) never both pass the check, so one is stored.
  virtual PutRaceResult putRaceUnlessCopy(const RaceUpload& race, std::int64_t tolerance,
                                          const CopyOf& copyOf) = 0;

  // The fingerprints of the stored races on `track` whose print key lies within `tolerance` of
  // `printKey`, of every player but `except` (a player may upload their own race again).
  virtual std::optional<std::vector<StoredPrint>> printsNear(int track, std::int64_t printKey,
                                                             std::int64_t tolerance, UserId except) = 0;

  // Races of a track, fastest first (earlier upload first on equal times).
  virtual std::optional<RacePage> racesOnTrack(int track, long offset, int count) = 0;
  // Races of players whose name key equals `nameKey` first, then of those whose key begins with it.
  virtual std::optional<RacePage> racesOfNames(std::string_view nameKey, long offset, int count) = 0;

  struct Recording {
    bool found = false;
    // Shared: the same recording goes to many players. When the store frames its recordings
    // (ReplyHead), `bytes` begins with the `head` bytes of the reply that carries it.
    std::shared_ptr<const std::string> bytes;
    std::size_t head = 0;
    // The recording itself, byte for byte as uploaded.
    std::string_view data() const {
      return bytes ? std::string_view(*bytes).substr(head) : std::string_view();
    }
  };
  virtual std::optional<Recording> recording(RaceId id) = 0;

  // Moderation: removes one race, or a player with all their races (the name becomes free).
  // True when there was something to remove.
  virtual std::optional<bool> removeRace(RaceId id) = 0;
  virtual std::optional<bool> removeUser(UserId id) = 0;

  virtual bool healthy() = 0;
};

}  // namespace dh::server
