/*
 * Reads and writes the shared globals by name, as text. Both entry points walk the one table in
 * forEachGlobal, and the C++ type of the matching field picks the describe or parse overload.
 * Reading yields a type word and value in one string; writing takes the two apart and refuses a
 * type word that does not suit the field.
 */
#include "shell/globals.hpp"

#include <cstdlib>

#include "shell/shared_functions.hpp"

namespace dh {

namespace {

// A global can be reached by name only if it is listed here: UploadRefusal and NextRaceSeed are
// not, so describeGlobal returns nothing for them and setGlobal returns false.
template <typename F>
void forEachGlobal(Globals& g, F&& f) {
  f("GameType", g.GameType);
  f("CarTyper", g.CarTyper);
  f("CarType", g.CarType);
  f("CarNumber", g.CarNumber);
  f("TrackID", g.TrackID);
  f("SceneToGo", g.SceneToGo);
  f("RecoveryBack", g.RecoveryBack);
  f("backFunc", g.backFunc);
  f("IsAndroid", g.IsAndroid);
  f("MyNetwork", g.MyNetwork);
  f("AdType", g.AdType);
  f("AdShowing", g.AdShowing);
  f("ShowInter", g.ShowInter);
  f("AdDelay", g.AdDelay);
  f("NewBestLap", g.NewBestLap);
  f("FinalTime", g.FinalTime);
  f("OtherCar", g.OtherCar);
  f("SideID", g.SideID);
  f("CreateRace", g.CreateRace);
  f("DownloadRace", g.DownloadRace);
  f("OpGame", g.OpGame);
  f("GoBackMulti", g.GoBackMulti);
  f("CreateGame", g.CreateGame);
  f("EventLog", g.EventLog);
  f("GoogleInit", g.GoogleInit);
  f("CheckAdTimer", g.CheckAdTimer);
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

std::string describe(const std::string& v) {
  return "text " + quoted(v);
}
std::string describe(double v) {
  return "number " + numberText(v);
}
std::string describe(bool v) {
  return std::string("boolean ") + (v ? "true" : "false");
}
std::string describe(long v) {
  return "number " + std::to_string(v);
}
std::string describe(const std::vector<std::string>& v) {
  std::string out = "list ";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + quoted(v[i]);
  return out;
}
std::string describe(const std::function<void()>& f) {
  return f ? "function" : "absent";
}
template <typename T>
std::string describe(const std::optional<T>& v) {
  return v ? describe(*v) : "absent";
}

bool parse(const std::string& type, const std::string& value, std::string& out) {
  if (type != "text") return false;
  out = value;
  return true;
}
bool parse(const std::string& type, const std::string& value, double& out) {
  if (type != "number") return false;
  char* end = nullptr;
  out = std::strtod(value.c_str(), &end);
  // The whole text must be a number: "12x" stops at the x and is refused. Empty text also stops at
  // its terminator, hence the separate test.
  return end && *end == '\0' && !value.empty();
}
bool parse(const std::string& type, const std::string& value, bool& out) {
  if (type != "boolean" || (value != "true" && value != "false")) return false;
  out = value == "true";
  return true;
}
bool parse(const std::string& type, const std::string& value, long& out) {
  double d;
  if (!parse(type, value, d)) return false;
  // The fraction is dropped, so "3.9" gives 3.
  out = static_cast<long>(d);
  return true;
}
bool parse(const std::string& type, const std::string& value, std::vector<std::string>& out) {
  if (type != "list") return false;
  out = splitit(value, ",");
  return true;
}
// A function cannot be made from words, so backFunc can be described but not set.
bool parse(const std::string&, const std::string&, std::function<void()>&) {
  return false;
}
template <typename T>
bool parse(const std::string& type, const std::string& value, std::optional<T>& out) {
  if (type == "absent") {
    out.reset();
    return true;
  }
  // Parsed into a temporary, so a refused value leaves the optional as it was.
  T v{};
  if (!parse(type, value, v)) return false;
  out = std::move(v);
  return true;
}

}  // namespace

// An empty result means an unknown name; a known but unset global gives "absent". The const_cast
// only lets both directions share the table: the callback takes each field by const reference.
std::optional<std::string> describeGlobal(const Globals& g, const std::string& name) {
  std::optional<std::string> out;
  forEachGlobal(const_cast<Globals&>(g), [&](const char* n, const auto& field) {
    if (name == n) out = describe(field);
  });
  return out;
}

bool setGlobal(Globals& g, const std::string& name, const std::string& type, const std::string& value) {
  bool ok = false;
  forEachGlobal(g, [&](const char* n, auto& field) {
    if (name == n) ok = parse(type, value, field);
  });
  return ok;
}

}  // namespace dh
