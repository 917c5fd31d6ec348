#include "game/runner/script_runner.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "shell/shared_functions.hpp"

namespace dh {

namespace {

bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return *end == '\0';
}

std::string fmt(float v) {
  return numberText(std::round(static_cast<double>(v) * 100) / 100);
}

std::string quote(const std::string& s) {
  return "\"" + s + "\"";
}

std::optional<TouchPhase> touchPhaseNamed(const std::string& word) {
  if (word == "began") return TouchPhase::Began;
  if (word == "moved") return TouchPhase::Moved;
  if (word == "ended") return TouchPhase::Ended;
  return std::nullopt;
}

}  // namespace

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
      ++i;  // closing quote
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back(w);
  }
  return words;
}

ScriptRunner::ScriptRunner(AppContext& ctx, HeadlessScreen& screen, int scale)
    : ctx_(ctx), screen_(screen), scale_(scale), target_(ctx.platform.clock.now()) {}

void ScriptRunner::wait(double ms) {
  target_ = std::max(target_, ctx_.platform.clock.now()) + ms;
  while (ctx_.platform.clock.now() < target_ - 1e-6 && !ctx_.platform.device.quitRequested()) {
    ctx_.platform.runFrame();
  }
}

void ScriptRunner::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    const std::string answer = execute(line);
    if (!answer.empty()) out << answer << '\n' << std::flush;
  }
}

std::string ScriptRunner::execute(const std::string& line) {
  const auto words = splitCommand(line);
  if (words.empty() || words[0][0] == '#') return "";
  // Once the game has quit (its "Exit Game?" answered OK) there is no game left to drive.
  if (words[0] != "quit" && ctx_.platform.device.quitRequested()) return "error: the game has quit";
  return runCommand(words);
}

std::string ScriptRunner::runCommand(const std::vector<std::string>& w) {
  Platform& p = ctx_.platform;
  const std::string& cmd = w[0];
  const size_t n = w.size();
  double a = 0, b = 0;
  auto bad = [&](const std::string& why) { return "error: " + why; };

  if (cmd == "quit") {
    quit_ = true;
    return "";
  }
  if (cmd == "wait") {
    if (n != 2 || !toNumber(w[1], a) || a < 0) return bad("usage: wait MS");
    wait(a);
    return "ok";
  }
  if (cmd == "frames") {
    if (n != 2 || !toNumber(w[1], a) || a < 0) return bad("usage: frames N");
    for (long i = 0; i < static_cast<long>(a); ++i) p.runFrame();
    target_ = p.clock.now();
    return "ok";
  }
  if (cmd == "tap") {
    if (n != 3 || !toNumber(w[1], a) || !toNumber(w[2], b)) return bad("usage: tap X Y");
    p.input.pushTap({static_cast<float>(a), static_cast<float>(b)});
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "touch") {
    double id = 1;
    const std::optional<TouchPhase> phase = w.size() > 1 ? touchPhaseNamed(w[1]) : std::nullopt;
    if ((n != 4 && n != 5) || !phase || !toNumber(w[2], a) || !toNumber(w[3], b) ||
        (n == 5 && !toNumber(w[4], id)))
      return bad("usage: touch began|moved|ended X Y [ID]");
    p.input.pushTouch({*phase, static_cast<float>(a), static_cast<float>(b), static_cast<int>(id)});
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "key") {
    if (n != 2) return bad("usage: key NAME");
    p.input.pushKey({w[1], "down"});
    p.input.pushKey({w[1], "up"});
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "keydown" || cmd == "keyup") {
    if (n != 2) return bad("usage: " + cmd + " NAME");
    p.input.pushKey({w[1], cmd == "keydown" ? "down" : "up"});
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "focus") return describeFocus();
  if (cmd == "pad") {
    PadButton button;
    PadAxis axis;
    if (n == 4 && w[1] == "button" && PadInput::buttonByName(w[2], button) &&
        (w[3] == "down" || w[3] == "up")) {
      p.pad.button(button, w[3] == "down");
    } else if (n == 4 && w[1] == "axis" && PadInput::axisByName(w[2], axis) && toNumber(w[3], a)) {
      p.pad.axis(axis, static_cast<float>(a));
    } else if (n == 2 && w[1] == "unplug") {
      p.pad.unplugged();
    } else {
      return bad(
          "usage: pad button a|b|x|y|start|left|right|up|down down|up, pad axis "
          "leftx|lefty|lefttrigger|righttrigger VALUE, pad unplug");
    }
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "type") {
    if (n != 2) return bad("usage: type TEXT");
    TextSink* focus = p.input.textFocus();
    if (!focus) return bad("no text field has the focus");
    focus->replaceText(w[1]);
    p.dispatchInputNow();
    return "ok";
  }
  if (cmd == "submit") {
    TextSink* focus = p.input.textFocus();
    if (!focus) return bad("no text field has the focus");
    focus->submit();
    ctx_.scenes.applyPending();
    return "ok";
  }
  if (cmd == "alert") return describeAlert();
  if (cmd == "alert-press") {
    if (n != 2) return bad("usage: alert-press LABEL");
    if (!p.native.pressAlertButton(w[1])) return bad("no alert button " + quote(w[1]));
    ctx_.scenes.applyPending();
    return "ok";
  }
  if (cmd == "scene") return ctx_.scenes.current();
  if (cmd == "get") {
    if (n != 2) return bad("usage: get KEY");
    return describeValue(ctx_.profile().get(w[1]));
  }
  if (cmd == "global") {
    if (n != 2) return bad("usage: global NAME");
    auto d = describeGlobal(ctx_.globals, w[1]);
    return d ? *d : bad("no global " + w[1]);
  }
  if (cmd == "set") {
    if (n != 4) return bad("usage: set KEY number|boolean|text VALUE");
    Profile profile = ctx_.profile();
    if (w[2] == "number" && toNumber(w[3], a))
      profile.setNumber(w[1], a);
    else if (w[2] == "boolean" && (w[3] == "true" || w[3] == "false"))
      profile.setFlag(w[1], w[3] == "true");
    else if (w[2] == "text")
      profile.setText(w[1], w[3]);
    else
      return bad("cannot store " + w[3] + " as " + w[2]);
    return profile.save() ? "ok" : bad("the profile could not be saved");
  }
  if (cmd == "remove") {
    if (n != 2) return bad("usage: remove KEY");
    Profile profile = ctx_.profile();
    profile.box().remove(w[1]);
    return profile.save() ? "ok" : bad("the profile could not be saved");
  }
  if (cmd == "set-global") {
    if (n != 4 && !(n == 3 && w[2] == "absent")) return bad("usage: set-global NAME TYPE VALUE");
    return setGlobal(ctx_.globals, w[1], w[2], n == 4 ? w[3] : "") ? "ok" : bad("cannot set " + w[1]);
  }
  if (cmd == "open") {
    if (n != 2) return bad("usage: open SCENE");
    if (!findScene(w[1])) return bad("no scene " + w[1]);
    ctx_.gotoScene(w[1]);
    ctx_.scenes.applyPending();
    return "ok";
  }
  if (cmd == "texts") return listTexts();
  if (cmd == "objects") return listObjects();
  if (cmd == "sounds") return listSounds();
  if (cmd == "shot") {
    if (n != 2) return bad("usage: shot FILE");
    return screen_.shot(w[1], scale_) ? "ok" : bad("could not write " + w[1]);
  }
  if (cmd == "autopilot") {
    if (n != 2 || (w[1] != "on" && w[1] != "off")) return bad("usage: autopilot on|off");
    Scene* s = ctx_.scenes.currentScene();
    return s && s->setAutopilot(w[1] == "on") ? "ok" : bad("there is no car to drive on this screen");
  }
  if (cmd == "scenes") {
    std::string out;
    for (const auto& name : registeredScenes()) out += (out.empty() ? "" : " ") + name;
    return out;
  }
  if (cmd == "vibrations") return std::to_string(p.device.vibrations());
  if (cmd == "urls") {
    std::string out;
    for (const auto& u : p.device.openedUrls()) out += (out.empty() ? "" : " ") + u;
    return out.empty() ? "none" : out;
  }
  if (cmd == "time") return numberText(std::round(p.clock.now()));
  return bad("unknown command " + quote(cmd));
}

std::string ScriptRunner::describeFocus() const {
  FocusNavigator& nav = ctx_.platform.input.focusNavigator();
  Node* node = nav.focused();
  FocusNavigator::Box box;
  if (!node || !FocusNavigator::contentBox(*node, box)) return "none";
  std::string label = node->name;
  if (auto* img = dynamic_cast<const Image*>(node); label.empty() && img) label = img->file;
  if (label.empty()) label = node->kind();
  return label + " " + fmt(box.centre().x) + " " + fmt(box.centre().y);
}

std::string ScriptRunner::describeAlert() const {
  auto alert = ctx_.platform.native.currentAlert();
  if (!alert) return "none";
  std::string out = quote(alert->title) + " " + quote(alert->message);
  for (const auto& b : alert->buttons) out += " " + quote(b);
  return out;
}

std::string ScriptRunner::listTexts() const {
  std::ostringstream out;
  bool first = true;
  forEachVisible(ctx_.platform.stage.root(), [&](const Node& node, const Affine& t, float alpha) {
    auto* text = dynamic_cast<const Text*>(&node);
    if (!text || alpha <= 0 || text->text().empty()) return;
    const Point at = t.apply({0, 0});
    out << (first ? "" : " | ") << quote(text->text()) << " " << fmt(at.x) << " " << fmt(at.y);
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
      file = s->sheet() + "#" + std::to_string(s->frame()), w = s->frameWidth(), h = s->frameHeight();
    } else {
      return;
    }
    const Point at = t.apply({0, 0});
    const float sc = t.uniformScale();
    out << (first ? "" : " | ") << file << " " << fmt(at.x) << " " << fmt(at.y) << " " << fmt(w * sc) << "x"
        << fmt(h * sc) << " " << fmt(alpha);
    first = false;
  });
  return first ? "none" : out.str();
}

std::string ScriptRunner::listSounds() const {
  std::ostringstream out;
  bool first = true;
  for (int c = 1; c <= Audio::channelCount; ++c) {
    const ChannelState s = ctx_.platform.audio->channel(c);
    if (!s.playing) continue;
    // Files are named as the game names them, from the asset folder.
    std::string file = std::filesystem::path(s.file).lexically_normal().string();
    const std::string root = ctx_.platform.stage.assetDir().lexically_normal().string();
    if (file.rfind(root, 0) == 0) file = std::filesystem::path(file).lexically_relative(root).string();
    out << (first ? "" : " | ") << "channel " << c << " " << file << (s.looping ? " looping" : " once")
        << " pitch " << fmt(s.pitch);
    first = false;
  }
  return first ? "none" : out.str();
}

}  // namespace dh
