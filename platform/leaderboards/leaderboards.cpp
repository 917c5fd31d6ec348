#include "platform/leaderboards/leaderboards.hpp"

#include <algorithm>
#include <cmath>

#include "formats/protocol.hpp"
#include "log/log.hpp"
#include "platform/native/widgets.hpp"

namespace dh {
namespace {

// With one gap among 12 rows the last row sits at y = 98 + 11 * 14.5 + 8.7 = 266.2, above the
// CLOSE button at 286. Raising either count needs that sum done again.
constexpr int kTopRows = 5, kRowsAround = 3;  // at most 12 rows: they fit the panel
// Asking for more rows than the protocol's limits allow stops the build.
static_assert(kTopRows <= protocol::board::kTop.high && kRowsAround <= protocol::board::kAround.high);

constexpr float kCentreX = kContentWidth / 2;
constexpr float kRowsTop = 98, kRowStep = 14.5f;
constexpr Color kGold{1, 0.78f, 0.35f, 1};
constexpr Color kGrey{0.7f, 0.7f, 0.66f, 1};
constexpr Color kMine{0.85f, 0.55f, 0.18f, 0.45f};

// A line of the service's reason at the size the view writes it fits this many characters.
constexpr std::size_t kRefusalLineChars = 76;

// The text on at most two lines of `width` characters, broken at spaces, "..." when cut.
std::vector<std::string> twoLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size() && lines.size() < 2) {
    std::size_t end = std::min(text.size(), at + width);
    if (end < text.size()) {
      const auto space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
  }
  if (at < text.size() && !lines.empty()) lines.back() += "...";
  return lines;
}

// The service's one line without its "error: ", ready to show.
std::string refusalOf(const std::string& body) {
  std::string line = body.substr(0, body.find('\n'));
  if (line.starts_with(protocol::kRefusal)) line.erase(0, protocol::kRefusal.size());
  return line;
}

// The service keeps whole milliseconds; the game's scores are whole already.
std::string wholeText(double value) {
  // Rounds to the nearest whole number, halves away from zero: 28056.5 becomes "28057".
  return std::to_string(static_cast<long long>(std::llround(value)));
}

}  // namespace

// The global board of one track: the track with arrows to the others, the player's place, the
// top rows and the rows around the player, the player's row marked.
class Leaderboards::GlobalView {
 public:
  GlobalView(Leaderboards& owner, int board) : owner_(owner), board_(board) {
    Stage& stage = owner.stage_;
    group_ = stage.newGroup(owner.layer_);
    group_->name = "leaderboards";
    widgets::modalShade(stage, *group_, 0.6f);
    widgets::panel(stage, *group_, kCentreX, kContentHeight / 2, 400, 290);
    Text* title = stage.newText(*group_, "LEADERBOARDS", kCentreX, 30, 18);
    TextStyle style = title->style();
    style.bold = true;
    style.color = kGold;
    title->setStyle(style);
    stage.newText(*group_, owner.boards_[static_cast<std::size_t>(board)].title, kCentreX, 54, 13);
    const int count = static_cast<int>(owner.boards_.size());
    widgets::button(stage, *group_, "<", 80, 54, 34, 22, widgets::kButtonSecondary,
                    [&owner, board, count] { owner.showGlobal((board + count - 1) % count); });
    widgets::button(stage, *group_, ">", 400, 54, 34, 22, widgets::kButtonSecondary,
                    [&owner, board, count] { owner.showGlobal((board + 1) % count); });
    status_ =
        stage.newText(*group_, "Loading the world's best laps...", kCentreX, 76, 11, Anchor::Centre, kGrey);
    status_->name = "status";
    if (!owner.lastRefusal_.empty()) {
      // The service's reason for the last lap it did not take, as it gave it, on two lines.
      const auto lines = twoLines("Lap not taken: " + owner.lastRefusal_, kRefusalLineChars);
      for (std::size_t i = 0; i < lines.size(); ++i)
        stage
            .newText(*group_, lines[i], kCentreX, 250 + 11 * static_cast<float>(i), 9, Anchor::Centre, kGrey)
            ->name = "refusal";
    }
    widgets::button(stage, *group_, "CLOSE", kCentreX, 286, 120, 26, widgets::kButton,
                    [&owner] { owner.closeView(); });
  }
  ~GlobalView() { group_->removeSelf(); }

  int board() const { return board_; }

  void show(const GlobalBoard& board) {
    Stage& stage = owner_.stage_;
    if (board.rank > 0)
      status_->setText("World rank " + std::to_string(board.rank) + " of " + std::to_string(board.total));
    else
      status_->setText(board.total == 0 ? "No laps on this board yet"
                                        : std::to_string(board.total) + " drivers - set a lap to join them");
    float y = kRowsTop;
    long previous = 0;
    for (const auto& row : board.rows) {
      // A jump in rank, say from 5 to 9, marks the break between the top rows and those around the
      // player. It gets dots and 0.6 of a row of extra space; previous is 0 before the first row,
      // so no dots precede it.
      if (previous && row.rank > previous + 1) {
        stage.newText(*group_, "...", kCentreX, y - 4, 10, Anchor::Centre, kGrey);
        y += kRowStep * 0.6f;
      }
      previous = row.rank;
      const bool mine = row.rank == board.rank;
      if (mine) stage.newRect(*group_, kCentreX, y, 340, kRowStep, kMine)->name = "mine";
      const Color colour = mine ? colors::white : Color{0.92f, 0.92f, 0.9f, 1};
      stage.newText(*group_, std::to_string(row.rank) + ".", 100, y, 11, Anchor::Right, colour);
      stage.newText(*group_, row.name, 112, y, 11, Anchor::Left, colour);
      stage.newText(*group_, lapSeconds(static_cast<double>(row.lapMs)), 400, y, 11, Anchor::Right, colour);
      y += kRowStep;
    }
  }

 private:
  Leaderboards& owner_;
  int board_;
  Group* group_ = nullptr;
  Text* status_ = nullptr;
};

// boards_ copies the list before local_ moves it away. Members initialise in declaration order, so
// boards_ has to stay declared ahead of local_.
Leaderboards::Leaderboards(Stage& stage, Group& layer, Timers& timers, Files& files, HttpClient& net,
                           Input& input, std::vector<LeaderboardInfo> boards)
    : stage_(stage),
      layer_(layer),
      net_(net),
      input_(input),
      boards_(boards),
      local_(stage, layer, timers, files, std::move(boards)),
      queue_(files) {
  const Input::KeyTaker closes = Input::backKeyCloses([this] { closeView(); });
  // The taker stays registered for this object's whole life, so it tests viewShown() first; with
  // no view open, back and menu pass on to whatever is beneath.
  keyTaker_ = input_.addKeyTaker([this, closes](const KeyEvent& e) { return viewShown() && closes(e); });
}

// The taker captures this object and must not outlive it.
Leaderboards::~Leaderboards() {
  input_.removeKeyTaker(keyTaker_);
}

// The failing switch makes the player look signed out, which sends every online path here to the
// local boards.
std::optional<OnlineAccount> Leaderboards::account() const {
  if (failing_ || !account_) return std::nullopt;
  return account_();
}

void Leaderboards::setFailing(bool failing) {
  failing_ = failing;
  local_.setFailing(failing);
}

void Leaderboards::login(bool userInitiated, Listener onAnswer) {
  local_.login(userInitiated, std::move(onAnswer));
  // Laps that waited for an account, or for another try, go out now.
  flush();
}

void Leaderboards::setHighScore(const std::string& id, double value, const std::string& race,
                                Listener onAnswer) {
  local_.setHighScore(id, value, std::move(onAnswer));
  if (!failing_) queue_.offer(id, value, race);
  flush();
}

void Leaderboards::flush() {
  const auto who = account();
  if (!who) return;
  while (const auto next = queue_.takeNext()) {
    // Plain copies rather than a structured binding: the browser build's compiler cannot
    // capture bindings in the lambdas below.
    const auto id = next->board;
    const auto score = next->score;
    const auto found =
        std::find_if(boards_.begin(), boards_.end(), [&](const auto& b) { return b.id == id; });
    if (found == boards_.end()) {  // a board this build no longer has
      queue_.settle(id, score, false);
      continue;
    }
    const int track = static_cast<int>(found - boards_.begin()) + 1;
    using namespace protocol::submitlap;
    // The lap, then the race it was set in (its fields follow the lap's, already encoded).
    const std::string body =
        format::formEncode({field(kUserId, std::to_string(who->userId)), field(kTrack, std::to_string(track)),
                            field(kLap, wholeText(score))}) +
        "&" + next->race;
    std::weak_ptr<char> alive = life_;
    net_.postForm(
        who->serverUrl + std::string(protocol::kSubmitLap.path), body,
        [this, alive, id, score](const HttpReply& reply) {
          if (alive.expired()) return;
          // Taken, or refused for good (a lap its race does not give, an identity the
          // service does not know); busy or unreachable: it waits for the next try.
          if (!reply.isError && reply.status == 200) {
            queue_.settle(id, score, true);
            lastRefusal_.clear();
          } else if (!reply.isError && (reply.status == 400 || reply.status == 403)) {
            queue_.settle(id, score, false);
            lastRefusal_ = refusalOf(reply.body);
          } else {
            queue_.retryLater(id, score);
          }
          if (reply.isError || reply.status != 200)
            log::info("leaderboards", "lap for ", id, " not taken: ",
                      reply.isError ? reply.errorMessage : std::to_string(reply.status) + " " + reply.body);
        });
  }
}

void Leaderboards::showLeaderboards() {
  closeView();
  const auto who = account();
  if (!who) {
    local_.showLeaderboards();
    return;
  }
  const int boards = static_cast<int>(boards_.size());
  // firstBoard counts from 1: with 4 boards, 3 opens index 2, while 0 or 9 falls back to index 0.
  showGlobal(who->firstBoard >= 1 && who->firstBoard <= boards ? who->firstBoard - 1 : 0);
}

void Leaderboards::showGlobal(int board) {
  // Asked again here because the arrow buttons come straight to this method, and the account may
  // have gone since the view opened.
  const auto who = account();
  global_.reset();
  local_.closeView();
  if (!who) return local_.showLeaderboards();
  // The view has to exist before the request is posted, since the reply handler drops its reply
  // when global_ is empty.
  global_ = std::make_unique<GlobalView>(*this, board);
  namespace asked = protocol::board;
  const std::string body = format::formEncode(
      {field(asked::kTrack, std::to_string(board + 1)), field(asked::kUserId, std::to_string(who->userId)),
       field(asked::kTop, std::to_string(kTopRows)), field(asked::kAround, std::to_string(kRowsAround))});
  std::weak_ptr<char> alive = life_;
  net_.postForm(who->serverUrl + std::string(protocol::kBoard.path), body,
                [this, alive, board](const HttpReply& reply) {
                  if (alive.expired() || !global_ || global_->board() != board) return;  // closed or moved on
                  // A network error, a status other than 200 and an unreadable body all end as
                  // nullopt and share one fallback.
                  const auto parsed =
                      reply.isError || reply.status != 200 ? std::nullopt : parseGlobalBoard(reply.body);
                  if (!parsed) {
                    // The service cannot be reached: the boards on the device instead.
                    global_.reset();
                    local_.showLeaderboards();
                    return;
                  }
                  global_->show(*parsed);
                });
}

// Closes whichever view is open, global or local; the back key, CLOSE and showLeaderboards() all
// rely on that.
void Leaderboards::closeView() {
  global_.reset();
  local_.closeView();
}

bool Leaderboards::viewShown() const {
  return global_ != nullptr || local_.viewShown();
}

}  // namespace dh
