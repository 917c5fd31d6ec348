/*
 * Checks the shell's handling of device keys, native dialogs, text fields and a missing picture.
 * The key tests pass events straight to onKeyEvent with a bare Globals. The others build a
 * headless game, drive it with runner commands such as "tap" and "key back" or with direct calls,
 * then compare counters, recorded answers and phases, or what the field's child objects show.
 * State carries over from step to step within a test, so the order of the commands is part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/display/shapes.hpp"
#include "platform/native/native.hpp"
#include "shell/startup.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

TEST(DeviceKeys, BackAndMenuAreAlwaysHandledOtherKeysAreLeftToTheDevice) {
  struct Case {
    const char* key;
    const char* phase;
    bool withBackFunc;
    bool handled;
    int calls;
  };
  // Only the "down" phase of back calls backFunc, so a press and its release run it once, not
  // twice. Back counts as handled even with no backFunc set, and menu is handled without calling
  // it.
  const Case cases[] = {
      {"back", "down", true, true, 1},      {"back", "up", true, true, 0},
      {"back", "down", false, true, 0},     {"menu", "down", true, true, 0},
      {"volumeUp", "down", true, false, 0}, {"volumeDown", "down", true, false, 0},
      {"search", "down", true, false, 0},
  };
  for (const auto& c : cases) {
    Globals g;
    int calls = 0;
    if (c.withBackFunc) g.backFunc = [&] { ++calls; };
    EXPECT_EQ(onKeyEvent(g, {c.key, c.phase}), c.handled) << c.key << " " << c.phase;
    EXPECT_EQ(calls, c.calls) << c.key << " " << c.phase;
  }
}

TEST(DeviceKeys, BackFuncMayReplaceItself) {
  Globals g;
  int first = 0, second = 0;
  // The handler assigns to the very slot it is being called from. The first press must run the old
  // handler to its end and leave the new one for the second press, so each counter ends at 1. The
  // inner lambda refers to the test's own `second`, so it does not depend on the outer lambda
  // still existing.
  g.backFunc = [&] {
    ++first;
    g.backFunc = [&] { ++second; };
  };
  onKeyEvent(g, {"back", "down"});
  onKeyEvent(g, {"back", "down"});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(NativeDialogs, ActivityIndicatorTakesTouchesButNotTheBackKey) {
  HeadlessGame game({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  int taps = 0, backs = 0;
  Image* target =
      game.platform().stage.newImage(game.ctx().scenes.view(), "images/butback.png", 180, 60, 120, 280);
  target->onTap = [&](const TapEvent&) { ++taps; };
  game.ctx().globals.backFunc = [&] { ++backs; };
  game.platform().native.setActivityIndicator(true);
  // The tap lands on the point where the image was placed, so the count staying at 0 is the
  // indicator's doing; the same tap counts once the indicator is off.
  game.run("tap 120 280");
  game.run("key back");
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(backs, 1);
  game.platform().native.setActivityIndicator(false);
  game.run("tap 120 280");
  EXPECT_EQ(taps, 1);
}

TEST(NativeDialogs, AlertsAreModalAndQueue) {
  HeadlessGame game({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  int taps = 0;
  std::vector<int> answers;
  Image* target =
      game.platform().stage.newImage(game.ctx().scenes.view(), "images/butback.png", 180, 60, 120, 280);
  target->onTap = [&](const TapEvent&) { ++taps; };
  auto& native = game.platform().native;
  // Button numbers start at 1. The second alert adds 10 to its number, so the answers tell which
  // alert was pressed as well as which button: Dismiss gives 1, Cancel gives 10 + 2 = 12.
  native.showAlert("First", "One button", {"Dismiss"}, [&](int i) { answers.push_back(i); });
  native.showAlert("Second", "Two buttons", {"OK", "Cancel"}, [&](int i) { answers.push_back(10 + i); });
  game.run("tap 120 280");
  EXPECT_EQ(taps, 0);  // the alert takes every tap that misses its buttons
  EXPECT_EQ(game.run("alert"), "\"First\" \"One button\" \"Dismiss\"");
  // "OK" belongs to the alert still waiting, so it cannot be pressed yet, and the failed press
  // leaves the first alert open.
  EXPECT_EQ(game.run("alert-press OK"), "error: no alert button \"OK\"");
  game.run("alert-press Dismiss");
  EXPECT_EQ(game.run("alert"), "\"Second\" \"Two buttons\" \"OK\" \"Cancel\"");
  game.run("tap 305 208");  // the second button, drawn at its place
  EXPECT_EQ(answers, (std::vector<int>{1, 12}));
  EXPECT_EQ(game.run("alert"), "none");
  game.run("tap 120 280");
  EXPECT_EQ(taps, 1);
}

// A 200 x 30 field at (240, 120) on the screen, noting each phase of its input in `events`.
TextField* nameField(HeadlessGame& game, std::vector<std::string>& events) {
  auto* field =
      game.ctx().scenes.view().add<TextField>(game.platform().stage, game.platform().input, 200, 30);
  field->x = 240, field->y = 120;
  field->setPlaceholder("Your name");
  // The lambda keeps a reference to `events`, so the vector must outlive any input to the field.
  field->onInput = [&events](const std::string& phase, const std::string& text) {
    events.push_back(phase + ":" + text);
  };
  return field;
}

// What the field shows.
std::string shownIn(const TextField& field) {
  // Looks at direct children only and takes the first Text; a field without one gives an empty
  // string.
  for (const auto& child : field.children())
    if (auto* t = dynamic_cast<Text*>(child.get())) return t->text();
  return std::string();
}

TEST(NativeDialogs, TextFieldTakesTypedTextAndSubmit) {
  HeadlessGame game({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  std::vector<std::string> events;
  TextField* field = nameField(game, events);
  EXPECT_EQ(game.run("type Ann"), "error: no text field has the focus");
  game.run("tap 240 120");
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(game.run("type \"Ann Lee\""), "ok");
  field->backspace();
  field->appendText("é");
  EXPECT_EQ(game.run("submit"), "ok");
  EXPECT_EQ(events, (std::vector<std::string>{"began:", "editing:Ann Lee", "editing:Ann Le",
                                              "editing:Ann Leé", "submitted:Ann Leé"}));
  // A name wider than the box: the end shows while typing, the start (cut) at rest.
  game.run("type \"Abcdefghij Klmnopqrst Uvwxyz0123\"");
  // Typed with no new tap, so submitting has left the focus in place, and nothing of "Ann Leé"
  // remains in the text. Only the display is cut; text() keeps the whole name throughout.
  const auto shown = [field] { return shownIn(*field); };
  EXPECT_EQ(shown().back(), '3');
  EXPECT_NE(shown().front(), 'A');
  field->blur();
  EXPECT_EQ(shown().front(), 'A');
  EXPECT_EQ(shown().substr(shown().size() - 3), "...");
  EXPECT_EQ(field->text(), "Abcdefghij Klmnopqrst Uvwxyz0123");
  field->removeSelf();
  game.wait(100);
  EXPECT_EQ(game.platform().input.textFocus(), nullptr);  // a removed field gives the focus up
}

// A phone keyboard composes a word before it commits it: the field shows it after its text,
// underlined, without taking it into its text until it is committed.
TEST(NativeDialogs, TextFieldShowsAWordWhileItIsComposed) {
  HeadlessGame game({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  std::vector<std::string> events;
  TextField* field = nameField(game, events);
  game.run("tap 240 120");
  const auto shown = [field] { return shownIn(*field); };
  // Searches the children afresh on each call, so no pointer is kept across a change of the
  // composition. A hidden line counts as none.
  const auto underline = [&]() -> const Rect* {
    const Rect* line = nullptr;  // the one rect of the field a unit high
    for (const auto& child : field->children())
      if (auto* r = dynamic_cast<Rect*>(child.get()); r && r->height <= 1 && r->isVisible) line = r;
    return line;
  };
  struct Step {
    const char* composing;  // nullptr: commit "Kat"; "": the composition dropped
    const char* shows;
    const char* text;
  };
  // The steps build on one another. Each composition replaces the last, so "Ka" follows "K" rather
  // than giving "KKa". Committing "Kat" ends the composition, then "e" shows "Kate" while the text
  // stays "Kat".
  const Step steps[] = {
      {"K", "K", ""}, {"Ka", "Ka", ""}, {nullptr, "Kat", "Kat"}, {"e", "Kate", "Kat"}, {"", "Kat", "Kat"},
  };
  for (const Step& step : steps) {
    if (step.composing)
      field->compose(step.composing);
    else
      field->appendText("Kat");
    EXPECT_EQ(shown(), step.shows);
    EXPECT_EQ(field->text(), step.text);
    const bool composing = step.composing && *step.composing;
    EXPECT_EQ(underline() != nullptr, composing) << step.shows;
    if (composing) EXPECT_GT(underline()->width, 0);
  }
  field->compose("xy");
  field->blur();
  EXPECT_EQ(shown(), "Kat") << "a composition the keyboard left unfinished is dropped with the focus";
  // Composing raises no event: the one "editing" comes from the commit, and neither the dropped
  // compositions nor the blur add another.
  EXPECT_EQ(events, (std::vector<std::string>{"began:", "editing:Kat"}));
}

TEST(Display, MissingImageLogsOneLineNamingItAndDrawsNothing) {
  HeadlessGame game({.ads = AdFill::None, .seedProfile = [](Profile& p) { p.setFlag("ShowAds", false); }});
  ::testing::internal::CaptureStderr();
  // Capturing starts after the game is built, so its start-up output is not counted. The same file
  // is asked for twice, at different places, and must still be logged once.
  Stage& stage = game.platform().stage;
  stage.newImage(game.ctx().scenes.view(), "images/nosuchpicture.png", 50, 50, 100, 100);
  stage.newImage(game.ctx().scenes.view(), "images/nosuchpicture.png", 50, 50, 200, 100);
  const auto shot = freshDataDir("missing") / "shot.png";
  EXPECT_EQ(game.run("shot " + shot.string()), "ok");
  const std::string log = ::testing::internal::GetCapturedStderr();
  size_t lines = 0;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find("images/nosuchpicture.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace dh::testing
