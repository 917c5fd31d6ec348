// The headless runner's commands: one table of name, usage and what each does, and the member
// that answers each. The README's command table is printed from it (durnholt --commands).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/runner/options.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/device/device.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/input/input.hpp"
#include "platform/input/pad_input.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/native/native.hpp"
#include "shell/profile.hpp"
#include "shell/shared_functions.hpp"

namespace dh {

namespace {

// The whole text must be a number: "1e3" gives 1000, "12ms" fails. The empty text is refused
// first, because strtod would stop at once on its end and it would pass as 0. `out` may be written
// even on failure, so callers use it only after true.
bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return *end == '\0';
}

std::optional<TouchPhase> touchPhaseNamed(const std::string& word) {
  if (word == "began") return TouchPhase::Began;
  if (word == "moved") return TouchPhase::Moved;
  if (word == "ended") return TouchPhase::Ended;
  return std::nullopt;
}

// The answer to a request that was read but could not be carried out; words that do not fit a
// command's usage give nullopt instead.
std::string error(const std::string& why) {
  return "error: " + why;
}

// Words joined by spaces; `none` for no words where asked.
std::string joined(const std::vector<std::string>& words, bool noneWhenEmpty) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
  return out.empty() && noneWhenEmpty ? "none" : out;
}

// A table cell: Markdown reads a bare | as the end of the cell.
std::string cell(std::string_view text) {
  // The usage "on|off" becomes "on\|off", so it stays within one cell.
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

}  // namespace

// The table's order is the README's; the commands are looked up by name.
std::span<const RunnerCommand> ScriptRunner::commands() {
  using R = ScriptRunner;
  // Static, so the span returned here and the pointers findCommand gives out stay valid after the
  // call. An entry with an empty `does` shares the table row of the entry above it, so moving an
  // entry can put it under another description.
  static constexpr RunnerCommand kCommands[] = {
      {"wait", "wait MS", "advance the virtual clock, running frames", &R::waitCommand},
      {"frames", "frames N", "", &R::framesCommand},
      {"tap", "tap X Y", "input at a content point (480 x 320 area)", &R::tapCommand},
      {"touch", "touch began|moved|ended X Y [ID]", "", &R::touchCommand},
      {"key", "key NAME",
       "a key pressed and let go, only pressed, only let go: the device's `back`, `menu`, `volumeUp`, "
       "`volumeDown`, the keyboard's (`left`, `a`, `enter`, `tab` ...)",
       &R::keyCommand},
      {"keydown", "keydown NAME", "", &R::keyDownUpCommand},
      {"keyup", "keyup NAME", "", &R::keyDownUpCommand},
      {"pad",
       "pad button a|b|x|y|start|left|right|up|down down|up, pad axis leftx|lefty|lefttrigger|righttrigger "
       "VALUE, "
       "pad unplug",
       "a game controller: a button down or up, an axis moved to VALUE, the pad unplugged", &R::padCommand},
      {"focus", "focus", "what the keyboard focus is on, with its centre, or `none`", &R::focusCommand},
      {"type", "type TEXT", "type into the focused text field, press its submit key", &R::typeCommand},
      {"submit", "submit", "", &R::submitCommand},
      {"alert", "alert", "the alert shown (title, message, buttons), press one of its buttons",
       &R::alertCommand},
      {"alert-press", "alert-press LABEL", "", &R::alertPressCommand},
      {"scene", "scene", "the current scene, open one with the cross-fade, list them all", &R::sceneCommand},
      {"open", "open SCENE", "", &R::openCommand},
      {"scenes", "scenes", "", &R::scenesCommand},
      {"get", "get KEY", "the profile (`text \"Ann Lee\"`)", &R::getCommand},
      {"set", "set KEY number|boolean|text VALUE", "", &R::setCommand},
      {"remove", "remove KEY", "", &R::removeCommand},
      {"global", "global NAME", "the shared globals", &R::globalCommand},
      {"set-global", "set-global NAME TYPE VALUE", "", &R::setGlobalCommand},
      {"texts", "texts", "what the screen shows and the channels play", &R::textsCommand},
      {"objects", "objects", "", &R::objectsCommand},
      {"sounds", "sounds", "", &R::soundsCommand},
      {"shot", "shot FILE",
       "the screen as a PNG: K pixels to a content unit with `--scale K`, the content area (480 x 320) "
       "and the margins of the window's shape",
       &R::shotCommand},
      {"window", "window WxH",
       "the window resized to W x H pixels, the content area letterboxed in it (`--window WxH` at the start)",
       &R::windowCommand},
      {"interrupt", "interrupt",
       "the app interrupted, as by a hidden page, a window out of focus or a phone turned upright",
       &R::interruptCommand},
      {"autopilot", "autopilot on|off", "in a race, a simple driver steers through the race's own controls",
       &R::autopilotCommand},
      {"cars", "cars",
       "in a race, where each car is in the world: `myCar X Y HEADING | opCar ...`, or `none`",
       &R::carsCommand},
      {"vibrations", "vibrations", "what the device was asked to do; the virtual clock",
       &R::vibrationsCommand},
      {"urls", "urls", "", &R::urlsCommand},
      {"time", "time", "", &R::timeCommand},
      {"help", "help", "every command's usage on one line", &R::helpCommand},
      {"quit", "quit", "end", &R::quitCommand},
  };
  // runnerCommandTable adds an entry without a description to the row already open, and before the
  // first entry there is none.
  static_assert(!kCommands[0].does.empty(), "the first command opens a row of the table");
  return kCommands;
}

// Exact match on the name, case included; null for an unknown one. The pointer leads into the
// static table and is not the caller's to free.
const RunnerCommand* ScriptRunner::findCommand(std::string_view name) {
  const auto all = commands();
  const auto it =
      std::find_if(all.begin(), all.end(), [name](const RunnerCommand& c) { return c.name == name; });
  return it == all.end() ? nullptr : &*it;
}

// A row's description has to wait until all its usages are written, so `does` holds it back.
// "wait" opens a row and stores its text, "frames" has none and only adds its usage, and "tap"
// first writes the stored text, then opens its own row. The result is "| `wait MS`, `frames N` |
// advance the virtual clock, running frames |".
std::string runnerCommandTable() {
  std::string table = "| command | does |\n|---|---|";
  std::string does;
  for (const RunnerCommand& c : ScriptRunner::commands()) {
    if (c.does.empty()) {
      table += ", `" + cell(c.usage) + "`";
      continue;
    }
    table += does + "\n| `" + cell(c.usage) + "`";
    does = " | " + cell(c.does) + " |";
  }
  // No later entry closes the last row, so its description is added here.
  return table + does + "\n";
}

// Only raises the flag and answers with an empty text; nothing is torn down here.
CommandAnswer ScriptRunner::quitCommand(const CommandWords&) {
  quit_ = true;
  return "";
}

CommandAnswer ScriptRunner::waitCommand(const CommandWords& w) {
  double ms = 0;
  if (w.size() != 2 || !toNumber(w[1], ms) || ms < 0) return std::nullopt;
  wait(ms);
  return "ok";
}

// A fraction is cut off: "2.7" runs two frames and "0.5" none.
CommandAnswer ScriptRunner::framesCommand(const CommandWords& w) {
  double frames = 0;
  if (w.size() != 2 || !toNumber(w[1], frames) || frames < 0) return std::nullopt;
  for (long i = 0; i < static_cast<long>(frames); ++i) ctx_.platform.runFrame();
  // These frames ran without wait(), so target_ is brought up to the time the clock has reached.
  target_ = ctx_.platform.clock.now();
  return "ok";
}

// The tap is queued and then dispatched within the same command, so the answer comes after the
// dispatch, without a frame being run here.
CommandAnswer ScriptRunner::tapCommand(const CommandWords& w) {
  double x = 0, y = 0;
  if (w.size() != 3 || !toNumber(w[1], x) || !toNumber(w[2], y)) return std::nullopt;
  ctx_.platform.input.pushTap({static_cast<float>(x), static_cast<float>(y)});
  ctx_.platform.dispatchInputNow();
  return "ok";
}

// Without an ID the touch gets 1, so the began, moved and ended of a single finger match without
// naming it. Two fingers at once need different IDs.
CommandAnswer ScriptRunner::touchCommand(const CommandWords& w) {
  const size_t n = w.size();
  double x = 0, y = 0, id = 1;
  // Checked for length here because w[1] is read before the full count check below.
  const std::optional<TouchPhase> phase = n > 1 ? touchPhaseNamed(w[1]) : std::nullopt;
  // The count is tested first, so the later tests never read past the last word.
  if ((n != 4 && n != 5) || !phase || !toNumber(w[2], x) || !toNumber(w[3], y) ||
      (n == 5 && !toNumber(w[4], id)))
    return std::nullopt;
  ctx_.platform.input.pushTouch({*phase, static_cast<float>(x), static_cast<float>(y), static_cast<int>(id)});
  ctx_.platform.dispatchInputNow();
  return "ok";
}

// A key of the keyboard, not one of the phone's own keys nor the pad's: the player is using
// a keyboard from now on.
void ScriptRunner::noteKeyboard(const std::string& keyName) {
  // Any name that starts with "pad" counts as the controller's, so a new keyboard key must not be
  // given such a name.
  const bool deviceKey = keyName == "back" || keyName == "menu" || keyName == "volumeUp" ||
                         keyName == "volumeDown" || keyName.starts_with("pad");
  // Only ever switches the keyboard on; a device key leaves the setting as it was.
  if (!deviceKey) ctx_.platform.device.setKeyboard(true);
}

// Press and release are queued together and go out in one dispatch. To hold a key over some
// frames, use keydown, wait and keyup.
CommandAnswer ScriptRunner::keyCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  noteKeyboard(w[1]);
  ctx_.platform.input.pushKey({w[1], "down"});
  ctx_.platform.input.pushKey({w[1], "up"});
  ctx_.platform.dispatchInputNow();
  return "ok";
}

// Serves both keydown and keyup, told apart by the command word itself in w[0]. A keydown queues
// no release, so the script has to send the keyup.
CommandAnswer ScriptRunner::keyDownUpCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  noteKeyboard(w[1]);
  ctx_.platform.input.pushKey({w[1], w[0] == "keydown" ? "down" : "up"});
  ctx_.platform.dispatchInputNow();
  return "ok";
}

// Each branch checks the number of words before it reads them, and `button` and `axis` are used
// only after their lookup by name has succeeded. An unknown name, or a state other than down or
// up, falls through to nullopt with nothing sent to the pad.
CommandAnswer ScriptRunner::padCommand(const CommandWords& w) {
  const size_t n = w.size();
  PadButton button;
  PadAxis axis;
  double value = 0;
  if (n == 4 && w[1] == "button" && PadInput::buttonByName(w[2], button) &&
      (w[3] == "down" || w[3] == "up")) {
    ctx_.platform.pad.button(button, w[3] == "down");
  } else if (n == 4 && w[1] == "axis" && PadInput::axisByName(w[2], axis) && toNumber(w[3], value)) {
    ctx_.platform.pad.axis(axis, static_cast<float>(value));
  } else if (n == 2 && w[1] == "unplug") {
    ctx_.platform.pad.unplugged();
  } else {
    return std::nullopt;
  }
  // Shared by all three forms, so a button, an axis and an unplugging are each dispatched before
  // the answer.
  ctx_.platform.dispatchInputNow();
  return "ok";
}

CommandAnswer ScriptRunner::focusCommand(const CommandWords&) {
  return describeFocus();
}

// The text must arrive as one word, spaces included. It goes to the focused field without
// submitting it; that is a command of its own.
CommandAnswer ScriptRunner::typeCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  TextSink* focus = ctx_.platform.input.textFocus();
  if (!focus) return error("no text field has the focus");
  focus->replaceText(w[1]);
  ctx_.platform.dispatchInputNow();
  return "ok";
}

CommandAnswer ScriptRunner::submitCommand(const CommandWords&) {
  TextSink* focus = ctx_.platform.input.textFocus();
  if (!focus) return error("no text field has the focus");
  focus->submit();
  // Submitting may ask for another scene; applying it now lets the next command find the new scene
  // rather than the old one.
  ctx_.scenes.applyPending();
  return "ok";
}

CommandAnswer ScriptRunner::alertCommand(const CommandWords&) {
  return describeAlert();
}

// The button is chosen by its label. A label that cannot be pressed is quoted in the error, so
// that spaces in it stay visible.
CommandAnswer ScriptRunner::alertPressCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  if (!ctx_.platform.native.pressAlertButton(w[1])) return error("no alert button " + quoteWord(w[1]));
  ctx_.scenes.applyPending();
  return "ok";
}

CommandAnswer ScriptRunner::sceneCommand(const CommandWords&) {
  return ctx_.scenes.currentName();
}

// The name is checked before gotoScene, so an unknown scene gives an error and leaves the current
// one alone.
CommandAnswer ScriptRunner::openCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  if (!findScene(w[1])) return error("no scene " + w[1]);
  ctx_.gotoScene(w[1]);
  ctx_.scenes.applyPending();
  return "ok";
}

// No scenes would give an empty answer here, where urls answers "none".
CommandAnswer ScriptRunner::scenesCommand(const CommandWords&) {
  return joined(registeredScenes(), false);
}

CommandAnswer ScriptRunner::getCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  return describeValue(ctx_.profile().get(w[1]));
}

// A value that does not suit its type falls through to the last branch: "set k boolean yes"
// answers "error: cannot store yes as boolean". That branch returns before save(), so nothing is
// written. The type text takes any value.
CommandAnswer ScriptRunner::setCommand(const CommandWords& w) {
  if (w.size() != 4) return std::nullopt;
  Profile profile = ctx_.profile();
  double number = 0;
  if (w[2] == "number" && toNumber(w[3], number))
    profile.setNumber(w[1], number);
  else if (w[2] == "boolean" && (w[3] == "true" || w[3] == "false"))
    profile.setFlag(w[1], w[3] == "true");
  else if (w[2] == "text")
    profile.setText(w[1], w[3]);
  else
    return error("cannot store " + w[3] + " as " + w[2]);
  return profile.save() ? "ok" : error("the profile could not be saved");
}

// Whether the key was there is not reported; the answer depends on the save alone.
CommandAnswer ScriptRunner::removeCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  Profile profile = ctx_.profile();
  profile.box().remove(w[1]);
  return profile.save() ? "ok" : error("the profile could not be saved");
}

CommandAnswer ScriptRunner::globalCommand(const CommandWords& w) {
  if (w.size() != 2) return std::nullopt;
  auto d = describeGlobal(ctx_.globals, w[1]);
  // An unknown global is turned into an error text, because passing on the empty optional would
  // read as wrong usage.
  return d ? *d : error("no global " + w[1]);
}

CommandAnswer ScriptRunner::setGlobalCommand(const CommandWords& w) {
  const size_t n = w.size();
  // Three words are enough only for the type "absent", which needs no value; setGlobal then gets
  // an empty text.
  if (n != 4 && !(n == 3 && w[2] == "absent")) return std::nullopt;
  return setGlobal(ctx_.globals, w[1], w[2], n == 4 ? w[3] : "") ? "ok" : error("cannot set " + w[1]);
}

CommandAnswer ScriptRunner::textsCommand(const CommandWords&) {
  return listTexts();
}

CommandAnswer ScriptRunner::objectsCommand(const CommandWords&) {
  return listObjects();
}

CommandAnswer ScriptRunner::soundsCommand(const CommandWords&) {
  return listSounds();
}

CommandAnswer ScriptRunner::shotCommand(const CommandWords& w) {
  // The picture is drawn at the runner's scale_; a failed write is an error, not wrong usage.
  if (w.size() != 2) return std::nullopt;
  return screen_.shot(w[1], scale_) ? "ok" : error("could not write " + w[1]);
}

CommandAnswer ScriptRunner::windowCommand(const CommandWords& w) {
  // The same reader as --window, so the same limits hold: both sides from 1 to 16384. The word
  // count is tested first, since w[1] may not exist.
  const std::optional<WindowSize> size = w.size() == 2 ? parseWindowSize(w[1]) : std::nullopt;
  if (!size) return std::nullopt;
  ctx_.platform.screen.fitWindow(static_cast<float>(size->width), static_cast<float>(size->height));
  return "ok";
}

CommandAnswer ScriptRunner::interruptCommand(const CommandWords&) {
  ctx_.platform.device.interrupt();
  // Applies a scene change the interruption may have asked for, before the script goes on.
  ctx_.scenes.applyPending();
  return "ok";
}

// There may be no current scene, and a scene may refuse by returning false; both give the same
// error, for "off" as well as for "on".
CommandAnswer ScriptRunner::autopilotCommand(const CommandWords& w) {
  if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return std::nullopt;
  Scene* s = ctx_.scenes.currentScene();
  return s && s->setAutopilot(w[1] == "on") ? "ok" : error("there is no car to drive on this screen");
}

CommandAnswer ScriptRunner::carsCommand(const CommandWords&) {
  return listCars();
}

// Answers with a count, not a list.
CommandAnswer ScriptRunner::vibrationsCommand(const CommandWords&) {
  return std::to_string(ctx_.platform.device.vibrations());
}

CommandAnswer ScriptRunner::urlsCommand(const CommandWords&) {
  // Answers "none" when no address was opened, so the script does not get an empty line.
  return joined(ctx_.platform.device.openedUrls(), true);
}

CommandAnswer ScriptRunner::timeCommand(const CommandWords&) {
  // Rounded to the nearest whole number, so scripts can compare it as plain text.
  return numberText(std::round(ctx_.platform.clock.now()));
}

// Built from the same table as the lookup, so a new entry shows up here by itself. Entries are
// parted by ", " and keep their bare "|", since this is not a Markdown table.
CommandAnswer ScriptRunner::helpCommand(const CommandWords&) {
  std::string out;
  for (const RunnerCommand& c : commands()) out += (out.empty() ? "" : ", ") + std::string(c.usage);
  return out;
}

}  // namespace dh
