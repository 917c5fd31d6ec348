/*
 * Runs the operator's backup, restore and admin commands and turns their outcome into an exit
 * status. runOperatorCommand() first separates the database from the other words, then hands both
 * to copy() or admin(). Those check the form of the command before they touch a database, so a
 * mistyped command changes nothing. Results go to standard output and faults to standard error.
 */
#include "server/operator/operator_commands.hpp"

#include <iostream>
#include <optional>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "server/operator/database_copy.hpp"
#include "server/service/default_names.hpp"
#include "server/service/names.hpp"
#include "server/store/store_factory.hpp"

namespace dh::server {
namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsageError = 2;
constexpr int kStoreFailed = 3;

int usage(const std::string& why) {
  std::cerr << "durnholt-server: " << why << '\n' << kOperatorUsage;
  return kUsageError;
}

// The command's words without "--db DB" (which may stand anywhere), and the database.
struct CommandLine {
  std::vector<std::string> words;
  std::string database;
};

// For "admin --db x.db remove-race 7" the words become admin, remove-race and 7, and the database
// x.db. When --db is repeated, the last one counts.
std::optional<CommandLine> split(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--db") {
      line.words.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "--db needs a value";
      return std::nullopt;
    }
    // Steps over the value as well, so it never lands among the words, whatever it looks like.
    line.database = args[++i];
  }
  // Catches a missing --db and one with an empty value alike.
  if (line.database.empty()) {
    error = "--db DB is required";
    return std::nullopt;
  }
  return line;
}

// Refuses text that is not a whole number as well as negative ones; 0 passes, and whether such an
// id exists is left to the store.
std::optional<std::int64_t> parseId(const std::string& text) {
  const auto id = format::parseWhole(text);
  if (!id || *id < 0) return std::nullopt;
  return id;
}

int copy(const CommandLine& line, const char* fileFlag) {
  // With --db taken out, exactly three words must remain, such as backup, --to and the file. Both
  // commands share this check and differ in the flag.
  if (line.words.size() != 3 || line.words[1] != fileFlag)
    return usage(line.words[0] + " wants " + fileFlag + " FILE");
  const bool backup = line.words[0] == "backup";
  const std::string error =
      backup ? backupDatabase(line.database, line.words[2]) : restoreDatabase(line.database, line.words[2]);
  if (!error.empty()) {
    std::cerr << "durnholt-server: " << line.words[0] << " failed: " << error << '\n';
    return kStoreFailed;
  }
  std::cout << (backup ? "backed up " : "restored ") << describeDatabase(line.database)
            << (backup ? " to " : " from ") << line.words[2] << '\n';
  return kDone;
}

int admin(const CommandLine& line) {
  const auto& words = line.words;
  // Must come before words[1] and words[2] are read.
  if (words.size() < 3) return usage("admin wants remove-race ID, remove-player ID or rename-player ID NAME");
  const std::string& action = words[1];
  const auto id = parseId(words[2]);
  if (!id) return usage(words[2] + " is not an id");
  const bool rename = action == "rename-player";
  // A rename needs four words and a removal three, so "remove-race 7 8" is refused here, before
  // the database is opened.
  if (!(action == "remove-race" || action == "remove-player" || rename) || words.size() != (rename ? 4u : 3u))
    return usage("admin wants remove-race ID, remove-player ID or rename-player ID NAME");

  std::string error;
  const auto stores = openStores(line.database, 1, error);
  if (!stores) {
    std::cerr << "durnholt-server: " << error << '\n';
    return kStoreFailed;
  }
  RaceStore& store = *stores->races;
  if (rename) {
    // The service's own rules, as if the player had sent the name.
    const std::string& wanted = words[3];
    if (const auto fault = nameFault(wanted)) {
      std::cerr << "durnholt-server: the name is refused: " << *fault << '\n';
      return kRefused;
    }
    // An empty NAME gives the player their kept default name back, or a newly drawn one if none is
    // kept. Any other name is stored with the key and skeleton derived from it.
    const auto renamed = wanted.empty()
                             ? renameToDefault(store, *id)
                             : store.renameUser(*id, wanted, nameKey(wanted), nameSkeleton(wanted));
    switch (renamed) {
      case RenameResult::Accepted:
        // The rename is already done at this point. With an empty NAME the name given is not known
        // here, so it is read back from the store just for the message.
        std::cout << "player " << *id << " is now "
                  << (wanted.empty() ? store.defaultName(*id).value_or(DefaultName{}).name : wanted) << '\n';
        return kDone;
      case RenameResult::Taken:
        std::cerr << "durnholt-server: another player has that name\n";
        return kRefused;
      case RenameResult::UnknownUser:
        std::cerr << "durnholt-server: no player " << *id << '\n';
        return kRefused;
      // Leaves the switch for the database message below it.
      case RenameResult::Failed:
        break;
    }
    std::cerr << "durnholt-server: the database failed\n";
    return kStoreFailed;
  }
  const bool race = action == "remove-race";
  const auto removed = race ? store.removeRace(*id) : store.removeUser(*id);
  // The result has two layers: no value means the database failed, false means there was nothing
  // with that id, and true means it was removed. Testing only one layer would mix up exit statuses
  // 3 and 1.
  if (!removed) {
    std::cerr << "durnholt-server: the database failed\n";
    return kStoreFailed;
  }
  const char* what = race ? "race " : "player ";
  if (!*removed) {
    std::cerr << "durnholt-server: no " << what << *id << '\n';
    return kRefused;
  }
  std::cout << "removed " << what << *id << '\n';
  return kDone;
}

}  // namespace

// Only the first argument decides, so the command word has to lead and --db may stand anywhere
// after it.
bool isOperatorCommand(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "backup" || args[0] == "restore" || args[0] == "admin");
}

// Expects arguments that isOperatorCommand() accepted. Their first one is then a command and not
// --db, so words[0] exists after the split, and whatever is neither backup nor restore is admin.
int runOperatorCommand(const std::vector<std::string>& args) {
  std::string error;
  const auto line = split(args, error);
  if (!line) return usage(error);
  if (line->words[0] == "backup") return copy(*line, "--to");
  if (line->words[0] == "restore") return copy(*line, "--from");
  return admin(*line);
}

}  // namespace dh::server
