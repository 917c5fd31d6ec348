/*
 * Turns lines of text into game commands and the game's state back into text. A line goes from run
 * to execute, which splits it and screens out blank lines, comments and a finished game, then to
 * runCommand, which calls the handler found in the command table. The describe and list methods
 * read the live stage, alert, focus and audio channels when called, and say "none" when there is
 * nothing to report. Game time moves in wait, which runs frames until the virtual clock reaches
 * the target kept between calls.
 */
#include "game/runner/script_runner.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/device/device.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/focus_navigator.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/native/native.hpp"
#include "shell/profile.hpp"
#include "shell/shared_functions.hpp"

namespace dh {

namespace {

std::string fmt(float v) {
  // Two decimals keep answers short and steady: 12.3456 becomes 1234.56, rounds to 1235 and gives
  // 12.35.
  return numberText(std::round(static_cast<double>(v) * 100) / 100);
}

}  // namespace

std::string quoteWord(const std::string& s) {
  return "\"" + s + "\"";
}

std::vector<std::string> splitCommand(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') w += line[i++];
      // With no closing quote the word runs to the end of the line and this steps one past it,
      // which the loops' less-than tests tolerate.
      ++i;  // closing quote
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    // Pushed even when empty, so "" counts as an argument of its own.
    words.push_back(w);
  }
  return words;
}

ScriptRunner::ScriptRunner(AppContext& ctx, HeadlessScreen& screen, int scale)
    : ctx_(ctx), screen_(screen), scale_(scale), target_(ctx.platform.clock.now()) {}

void ScriptRunner::wait(double ms) {
  // Counts from the later of the old target and the clock. With target 100 and clock 120, a wait
  // of 50 ends at 170; with the clock a hair under 100 it ends at 150, so rounding does not build
  // up over many waits.
  target_ = std::max(target_, ctx_.platform.clock.now()) + ms;
  // The small slack stops a clock that rounding left just short of the target from costing an
  // extra frame. A quit ends the wait early.
  while (ctx_.platform.clock.now() < target_ - 1e-6 && !ctx_.platform.device.quitRequested()) {
    ctx_.platform.runFrame();
  }
}

void ScriptRunner::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    const std::string answer = execute(line);
    // Flushed per answer, so a program driving the runner through a pipe can read each reply
    // before sending its next command.
    if (!answer.empty()) out << answer << '\n' << std::flush;
  }
}

std::string ScriptRunner::execute(const std::string& line) {
  const auto words = splitCommand(line);
  // A first word of "" is safe to index, since a std::string yields a null character at its size;
  // it goes on to be an unknown command.
  if (words.empty() || words[0][0] == '#') return "";
  // Once the game has quit (its "Exit Game?" answered OK) there is no game left to drive.
  if (words[0] != "quit" && ctx_.platform.device.quitRequested()) return "error: the game has quit";
  return runCommand(words);
}

std::string ScriptRunner::runCommand(const CommandWords& w) {
  const RunnerCommand* command = findCommand(w[0]);
  if (!command) return "error: unknown command " + quoteWord(w[0]);
  const CommandAnswer answer = (this->*command->handler)(w);
  // Only nullopt brings up the usage text; an empty string is still a valid answer and makes run
  // print nothing.
  return answer ? *answer : "error: usage: " + std::string(command->usage);
}

std::string ScriptRunner::describeFocus() const {
  FocusNavigator& nav = ctx_.platform.input.focusNavigator();
  Node* node = nav.focused();
  FocusNavigator::Box box;
  if (!node || !FocusNavigator::contentBox(*node, box)) return "none";
  std::string label = node->name;
  // The label falls back from the node's name to an image's file, then to the node's kind.
  if (auto* img = dynamic_cast<const Image*>(node); label.empty() && img) label = img->file;
  if (label.empty()) label = node->kind();
  return label + " " + fmt(box.centre().x) + " " + fmt(box.centre().y);
}

std::string ScriptRunner::describeAlert() const {
  auto alert = ctx_.platform.native.currentAlert();
  if (!alert) return "none";
  std::string out = quoteWord(alert->title) + " " + quoteWord(alert->message);
  for (const auto& b : alert->buttons) out += " " + quoteWord(b);
  return out;
}

std::string ScriptRunner::listTexts() const {
  std::ostringstream out;
  bool first = true;
  forEachVisible(ctx_.platform.stage.root(), [&](const Node& node, const Affine& t, float alpha) {
    auto* text = dynamic_cast<const Text*>(&node);
    // Faint texts still count: an alpha of 0.01 is listed, 0 is not.
    if (!text || alpha <= 0 || text->text().empty()) return;
    const Point at = t.apply({0, 0});
    out << (first ? "" : " | ") << quoteWord(text->text()) << " " << fmt(at.x) << " " << fmt(at.y);
    first = false;
  });
  return first ? "none" : out.str();
}

std::string ScriptRunner::listObjects() const {
  std::ostringstream out;
  bool first = true;
  forEachVisible(ctx_.platform.stage.root(), [&](const Node& node, const Affine& t, float alpha) {
    std::string file;
    float w = 0, h = 0;
    if (auto* img = dynamic_cast<const Image*>(&node)) {
      file = img->file, w = img->width, h = img->height;
    } else if (auto* s = dynamic_cast<const Sprite*>(&node)) {
      // A sprite is named by sheet and current frame, such as cars.png#3, so a script can follow
      // its animation.
      file = s->sheet() + "#" + std::to_string(s->frame()), w = s->frameWidth(), h = s->frameHeight();
    } else {
      return;
    }
    const Point at = t.apply({0, 0});
    // One factor scales both sides: a 180 by 60 image at 0.5 is listed as 90x30.
    const float sc = t.uniformScale();
    out << (first ? "" : " | ") << file << " " << fmt(at.x) << " " << fmt(at.y) << " " << fmt(w * sc) << "x"
        << fmt(h * sc) << " " << fmt(alpha);
    first = false;
  });
  return first ? "none" : out.str();
}

namespace {
// The race's world group: the newest, as a race fading in over another has two for a moment.
const Group* newestWorld(const Group& group) {
  const Group* found = group.name == "world" ? &group : nullptr;
  for (const auto& child : group.children()) {
    if (const auto* g = dynamic_cast<const Group*>(child.get())) {
      // Later children overwrite earlier finds, so of two sibling worlds the last wins, and a
      // world nested inside another wins over the outer one.
      if (const Group* inner = newestWorld(*g)) found = inner;
    }
  }
  return found;
}
}  // namespace

// The car sprites sit at their bodies' places in the world group, in world units: a thousandth
// is finer than any recording keeps.
std::string ScriptRunner::listCars() const {
  const Group* world = newestWorld(ctx_.platform.stage.root());
  if (!world) return "none";
  const auto fine = [](double v) { return numberText(std::round(v * 1000) / 1000); };
  std::string out;
  for (const auto& child : world->children()) {
    // Looks at the world's direct children only, whose x and y are therefore already in world
    // units.
    if (child->name != "myCar" && child->name != "opCar") continue;
    out += (out.empty() ? "" : " | ") + child->name + " " + fine(child->x) + " " + fine(child->y) + " " +
           fine(child->rotation);
  }
  return out.empty() ? "none" : out;
}

std::string ScriptRunner::listSounds() const {
  std::ostringstream out;
  bool first = true;
  for (int c = 1; c <= Audio::channelCount; ++c) {
    const ChannelState s = ctx_.platform.audio.channel(c);
    if (!s.playing) continue;
    // Files are named as the game names them, from the asset folder.
    std::string file = std::filesystem::path(s.file).lexically_normal().string();
    const std::string root = ctx_.platform.stage.assetDir().lexically_normal().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // With the root /assets, /assets/sounds/a.mp3 is shown as sounds/a.mp3; a file elsewhere keeps
    // its full path.
    if (file.rfind(root, 0) == 0) file = std::filesystem::path(file).lexically_relative(root).string();
    out << (first ? "" : " | ") << "channel " << c << " " << file << (s.looping ? " looping" : " once")
        << " pitch " << fmt(s.pitch);
    first = false;
  }
  return first ? "none" : out.str();
}

}  // namespace dh
