#pragma once
// The protocol between the game and the race service, declared once: every request with its
// method, its path and its fields in the order the game sends them, what the service accepts
// in each field, and the words and limits both sides read. The game builds its requests from
// these entries, the service routes and checks requests by the same entries, and the tests
// build theirs from them too, so no side can drift from the others.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "formats/form.hpp"
#include "formats/race_inputs.hpp"

namespace dh::protocol {

// The largest identity: the game keeps it as a number (a double), which holds every whole
// number up to 2^53 exactly. The service hands out no larger one.
inline constexpr std::int64_t kLargestIdentity = (std::int64_t{1} << 53) - 1;

// What a race carries, in the upload and again in every race list entry. The tracks, classes
// and cars are the game's counts (race/data/game_counts.hpp): formats/protocol.cpp checks that
// they agree, so the many files that include the protocol do not recompile with the counts.
inline constexpr int kTracks = 10;
inline constexpr int kClasses = 4;
inline constexpr int kCarsPerClass = 12;
inline constexpr int kRaceLaps = 10;  // every online race
inline constexpr int kLargestCarNumber = 99;
inline constexpr std::int64_t kLongestRaceHundredths = 300 * 100;  // 300.00 s

// The file the ghost race records into (in the documents folder) and its name in the upload.
inline constexpr std::string_view kRecordingFile = "data.txt";
// Beside it, the race's controls and what else drives the race again: the upload's added
// fields (drive::), form-encoded, as the upload carries them.
inline constexpr std::string_view kRaceInputsFile = "inputs.txt";
// A page number the service reads; past the last page it answers "NAN".
inline constexpr std::int64_t kLargestPage = 1'000'000;
// Longer than any lap the game keeps: its placeholders for "no lap yet" are 60001 and 600001.
inline constexpr std::int64_t kLongestLapMs = 600'000;

// A default name is "Player" and digits the service draws at sign-up; they say nothing of the
// identity. The sign-up reply proposes it, and an accepted empty name gives it again.
inline constexpr std::string_view kDefaultNamePrefix = "Player";

// "," and "/" separate the fields and entries of the list replies, which have no quoting, so
// a name never holds them; nor the two quotes. The game drops them, the service refuses them.
inline constexpr std::string_view kSeparatorsAndQuotes = ",/'\"";
constexpr bool separatorOrQuote(char32_t c) {
  return c < 0x80 && kSeparatorsAndQuotes.find(static_cast<char>(c)) != std::string_view::npos;
}

// The words of the replies that the game reads.
inline constexpr std::string_view kNameAccepted = "0";                 // a change of name
inline constexpr std::string_view kStored = "ok";                      // an upload: "ok RACEID"
inline constexpr std::string_view kRefusal = "error: ";                // any refusal: "error: REASON"
inline constexpr std::string_view kUploadRefused = "upload refused:";  // the race itself, and why
inline constexpr std::string_view kUnknownIdentity = "unknown identity";

enum class Method { Get, Post };

// How the service reads a field's value.
enum class Value {
  Text,
  Whole,       // a whole number from `low` to `high`
  Identity,    // a whole number from 1, an identity the service must know
  Hundredths,  // a decimal number of seconds, from `low` to `high` hundredths once rounded
};

// Whether the service needs a field.
enum class Need {
  Required,  // absent: the request is refused
  Optional,  // absent: the service takes `fallback`
  Unread,    // the game sends it; the service does not look at it
  // Sent since races carry their controls (an upload's, a lap's race): the game sends every one
  // of them. A request with none of its added fields comes from an older game and gets the
  // request's own answer for those; one with only some of them is refused.
  Added,
};

struct Field {
  std::string_view name;
  Value value = Value::Text;
  std::int64_t low = 0;
  std::int64_t high = 0;
  Need need = Need::Required;
  std::int64_t fallback = 0;
  std::string_view sent = {};  // what the game always sends, when that is fixed

  constexpr Field sending(std::string_view text) const {
    Field f = *this;
    f.sent = text;
    return f;
  }
  constexpr Field optional(std::int64_t value) const {
    Field f = *this;
    f.need = Need::Optional;
    f.fallback = value;
    return f;
  }
  constexpr Field unread() const {
    Field f = *this;
    f.need = Need::Unread;
    return f;
  }
  constexpr Field added() const {
    Field f = *this;
    f.need = Need::Added;
    return f;
  }
};

constexpr Field text(std::string_view name) {
  return {.name = name};
}
constexpr Field whole(std::string_view name, std::int64_t low, std::int64_t high) {
  return {.name = name, .value = Value::Whole, .low = low, .high = high};
}

struct Request {
  std::string_view name;  // what the request does, for log lines and test messages
  Method method;
  std::string_view path;          // below the service's base address
  std::span<const Field> fields;  // in the order the game sends them (a GET's in its query)
};

// Sign-up and change of name begin alike: the player's identity (0 before signing up) and
// the game.
namespace account {
inline constexpr Field kUserId = whole("userid", 0, kLargestIdentity);
inline constexpr Field kGame = text("game").sending("User");
}  // namespace account

// Sign-up: "ID,NAME", a new identity and its proposed name. The game signs up only while it
// has no identity, so it sends 0.
namespace signup {
using account::kGame;
using account::kUserId;
inline constexpr Field kFields[] = {kUserId, kGame};
}  // namespace signup
inline constexpr Request kSignUp{"sign-up", Method::Post, "/marlok2/signup.php", signup::kFields};

// Change of name: kNameAccepted, or any other text when the name is taken.
namespace namechange {
using account::kGame;
using account::kUserId;
inline constexpr Field kUserName = text("username");  // stripped and cleaned, possibly empty
inline constexpr Field kFields[] = {kUserId, kGame, kUserName};
}  // namespace namechange
inline constexpr Request kChangeName{"name change", Method::Post, "/marlok2/updatename.php",
                                     namechange::kFields};

// The account's name, asked by the holder of its identity: a device that was given the
// account's recovery code (which is the identity) learns the name it races under. The name
// itself, or a refusal ("unknown identity" for an identity the service never handed out).
namespace accountname {
inline constexpr Field kUserId = whole("userid", 1, kLargestIdentity);
inline constexpr Field kFields[] = {kUserId};
}  // namespace accountname
inline constexpr Request kAccountName{"account name", Method::Post, "/marlok2/getname.php",
                                      accountname::kFields};

// What drives a race again, sent with an upload and with a best lap: the player's upgrades, the
// control layout, the race's controls step by step (formats/race_inputs.hpp: the text form,
// which holds the engine version too) and the version of the engine that drove them. The
// service drives only races of its own engine version.
namespace drive {
inline constexpr int kUpgradeStep = 10;  // an upgrade is 0 or this
inline constexpr Field kEngineUpgrade = whole("engineupgrade", 0, kUpgradeStep).added();
inline constexpr Field kTyreUpgrade = whole("tyreupgrade", 0, kUpgradeStep).added();
inline constexpr Field kButConfig = whole("butconfig", 1, 3).added();
inline constexpr Field kEngine = whole("engine", 1, 65535).added();
inline constexpr Field kInputs = text("inputs").added();
}  // namespace drive

// Upload: kStored and the new race id, or a refusal. The fields up to carnumber are those of
// every game; the race's controls follow (drive::).
namespace upload {
inline constexpr Field kImageFile = text("image_file");  // the recording in standard Base64
inline constexpr Field kImageFilename = text("image_filename").sending(kRecordingFile);
inline constexpr Field kGame = text("game").sending("Race");
inline constexpr Field kUserId{
    .name = "userid", .value = Value::Identity, .low = 1, .high = std::numeric_limits<std::int64_t>::max()};
inline constexpr Field kTrack = whole("track", 1, kTracks);
inline constexpr Field kNumLaps = whole("numlaps", kRaceLaps, kRaceLaps).sending("10");
inline constexpr Field kKart = whole("kart", 1, kCarsPerClass);
inline constexpr Field kTimer{
    .name = "timer", .value = Value::Hundredths, .low = 1, .high = kLongestRaceHundredths};
inline constexpr Field kStartSide = whole("startside", 1, 2);  // the downloader's start slot
inline constexpr Field kCarType = whole("cartype", 1, kClasses);
inline constexpr Field kCarNumber = whole("carnumber", 1, kLargestCarNumber);
using drive::kButConfig;
using drive::kEngine;
using drive::kEngineUpgrade;
using drive::kInputs;
using drive::kTyreUpgrade;
inline constexpr Field kFields[] = {
    kImageFile, kImageFilename, kGame,      kUserId,        kTrack,       kNumLaps,   kKart,   kTimer,
    kStartSide, kCarType,       kCarNumber, kEngineUpgrade, kTyreUpgrade, kButConfig, kEngine, kInputs};
}  // namespace upload
inline constexpr Request kUpload{"upload", Method::Post, "/marlok2/create.php", upload::kFields};

// Race list of one track: a page of the list reply (formats/race_list.hpp), or "NAN".
namespace racelist {
// Sprint cars: the service lists every class, and field 10 of an entry tells them apart.
inline constexpr Field kCarType = whole("CarType", 1, kClasses).sending("4");
inline constexpr Field kCurrentTrack = whole("CurrentTrack", 1, kTracks);
inline constexpr Field kNumLaps = whole("NumLaps", 1, 1000).sending("10");
inline constexpr Field kPage = whole("Page", 1, kLargestPage);
inline constexpr Field kFields[] = {kCarType, kCurrentTrack, kNumLaps, kPage};
}  // namespace racelist
inline constexpr Request kRaceList{"race list", Method::Post, "/marlok2/getraces.php", racelist::kFields};

// Race search by player name: the Search button sends no laps, the four paging buttons do;
// the next-page button alone goes to the second path. Both give the same pages.
namespace search {
inline constexpr Field kUserName = text("UserName");  // stripped and cleaned
inline constexpr Field kNumLaps = whole("NumLaps", kRaceLaps, kRaceLaps).sending("10").unread();
inline constexpr Field kPage = whole("Page", 1, kLargestPage).optional(1);
inline constexpr Field kRefresh = text("refresh").sending("true").unread();
inline constexpr Field kFields[] = {kUserName, kNumLaps, kPage, kRefresh};
}  // namespace search
inline constexpr Request kSearch{"search", Method::Post, "/marlok2/searchraces2.php", search::kFields};
inline constexpr Request kSearchNextPage{"search", Method::Post, "/marlok2/searchraces.php", search::kFields};

// Download: the recording exactly as uploaded, or "NAN".
namespace download {
inline constexpr Field kRaceId = whole("RaceID", 0, std::numeric_limits<std::int64_t>::max());
inline constexpr Field kFields[] = {kRaceId};
}  // namespace download
inline constexpr Request kDownload{"download", Method::Get, "/marlok2/download.php", download::kFields};

// The global leaderboards, beside the game's own protocol. A lap: "RANK,TOTAL,BEST", the
// player's place, the players on the board and the player's best lap after this one. A lap
// comes with the whole race it was set in, which the service drives again (with the computer
// drivers, who touch the player's car) and takes the lap from; a lap sent alone is refused.
namespace submitlap {
inline constexpr Field kUserId = whole("userid", 1, kLargestIdentity);
inline constexpr Field kTrack = whole("track", 1, kTracks);
inline constexpr Field kLap = whole("lap", 1, kLongestLapMs);  // whole milliseconds
inline constexpr Field kCarType = whole("cartype", 1, kClasses).added();
inline constexpr Field kKart = whole("kart", 1, kCarsPerClass).added();
inline constexpr Field kLaps = whole("laps", 3, 30).added();
inline constexpr Field kDifficulty = whole("difficulty", 1, 3).added();
inline constexpr Field kSeed = whole("seed", 0, 0xFFFF'FFFF).added();  // the race's own random seed
// Who started where: kGridAlone (a ghost race: the player and a ghost that touches nothing),
// or the three computer drivers in the order the race made them, each "CAR:SLOT:ENGINE:TYRE"
// (car index, start slot 1 to 4, engine and tyre upgrade), joined by "," ("3:1:10:0,12:4:0:0,5:3:10:10").
inline constexpr Field kGrid = text("grid").added();
inline constexpr std::string_view kGridAlone = "alone";
inline constexpr Field kStartSlot = whole("startslot", 1, 4).added();  // the player's
using drive::kButConfig;
using drive::kEngine;
using drive::kEngineUpgrade;
using drive::kInputs;
using drive::kTyreUpgrade;
inline constexpr Field kFields[] = {kUserId,        kTrack,       kLap,       kCarType, kKart,
                                    kEngineUpgrade, kTyreUpgrade, kLaps,      kGrid,    kDifficulty,
                                    kSeed,          kStartSlot,   kButConfig, kEngine,  kInputs};
}  // namespace submitlap
inline constexpr Request kSubmitLap{"lap", Method::Post, "/leaderboards/submit.php", submitlap::kFields};

// A board: "RANK,TOTAL,BEST" of the asking player (rank and best 0 without a lap or identity),
// then "/RANK,LAP,NAME" for the top rows and the rows around the player, in rank order.
namespace board {
inline constexpr Field kTrack = whole("track", 1, kTracks);
inline constexpr Field kUserId = whole("userid", 0, kLargestIdentity).optional(0);
inline constexpr Field kTop = whole("top", 0, 100).optional(100);
inline constexpr Field kAround = whole("around", 0, 10).optional(5);
inline constexpr Field kFields[] = {kTrack, kUserId, kTop, kAround};
}  // namespace board
inline constexpr Request kBoard{"board", Method::Post, "/leaderboards/board.php", board::kFields};

// "ok" while the service's store answers; for operators and the tests.
inline constexpr Request kHealth{"health", Method::Get, "/health", {}};

// Every request the service answers beside its web site.
inline constexpr const Request* kRequests[] = {&kSignUp,    &kChangeName, &kAccountName,    &kUpload,
                                               &kRaceList,  &kSearch,     &kSearchNextPage, &kDownload,
                                               &kSubmitLap, &kBoard,      &kHealth};

// A field with its value, and a field the game always sends the same.
inline format::FormField field(const Field& f, std::string value) {
  return {std::string(f.name), std::move(value)};
}
inline format::FormField fixed(const Field& f) {
  return {std::string(f.name), std::string(f.sent)};
}

// An upload's added fields, form-encoded as the upload carries them: the player's upgrades,
// the control layout, the engine version and the race's controls.
std::string driveFields(int engineUpgrade, int tyreUpgrade, int butConfig, const format::RaceInputs& inputs);

// Whether a form is what the request declares: its fields in the declared order, every
// required one there, the fixed ones with their values, nothing else.
bool follows(const Request& request, const format::Form& form);

// Which of a request's added fields a form holds: none (an older game's request), every one,
// or only some.
enum class AddedFields { None, Some, All };
AddedFields addedFieldsIn(const Request& request, const format::Form& form);

// Every fixed value of a whole-number field is one the service accepts.
constexpr bool fixedValuesAccepted() {
  for (const Request* request : kRequests) {
    for (const Field& f : request->fields) {
      if (f.value != Value::Whole || f.sent.empty()) continue;
      std::int64_t n = 0;
      for (const char c : f.sent) n = n * 10 + (c - '0');
      if (n < f.low || n > f.high) return false;
    }
  }
  return true;
}
static_assert(fixedValuesAccepted());
static_assert(upload::kNumLaps.sent == racelist::kNumLaps.sent &&
              upload::kNumLaps.sent == search::kNumLaps.sent);

}  // namespace dh::protocol
