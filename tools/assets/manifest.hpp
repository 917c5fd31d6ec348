// Every image and sound file the game loads, with its pixel size and the look the generator
// gives it. This is data only: the drawing code reads it, the tests check the output against it.
//
// Pixel sizes are the sizes at which the screens draw each picture. A picture drawn at several
// sizes (the coin, the cups, the tiles, the flag, dots and helmets) is made at the largest one,
// so the game only ever scales it down.
//
// The track folders ("images/track" + n + "/...") are not listed: the track tool draws them from
// the track geometry.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "race/data/game_counts.hpp"
#include "race/rules/car_classes.hpp"

namespace dh::assets {

// What a picture looks like; each value has one drawing routine.
enum class Look {
  Background,       // the 600 x 400 backdrop behind every menu screen
  GameTitle,        // the game's name on the main menu
  Title,            // screen titles, 450 x 100
  Button,           // wide buttons with a caption
  IconButton,       // small buttons showing an icon
  PedalButton,      // the tall race controls
  Banner,           // a short word picture ("GET READY", "HEAT 1")
  TextCard,         // a picture of a few lines of explanation
  Panel,            // framed panels that screens put text and pictures on
  Tile,             // the small frames behind car pictures
  MoneyBar,         // the coin panel's bar
  Coin,             // the coin icon
  Padlock,          // over locked cars
  PauseIcon,        // the race's pause button
  StartTarget,      // the countdown target that spins away
  Flag,             // chequered flag
  StartFinish,      // the chequered start/finish strip of the track
  Cup,              // place trophies, family member k shows place k
  MapDot,           // mini-map dot in car k's colour
  Helmet,           // place-list helmet in car k's colour
  RoundNumber,      // the event number picture of the championship
  TrackName,        // the name picture of track k
  CarSheet,         // 7 frames of a top-down car, 150 x 210 each
  ShopCar,          // the garage picture of a car
  ClassBadge,       // the class picture shown while the garage opens
  RatingsLabel,     // the "SPEED" / "HANDLING" label beside the rating bars
  UpgradeRow,       // engine and tyre upgrade rows
  ControlsPicture,  // the loading screens' picture of the race controls
  ControlsButton,   // the settings panel's choice of the race controls, with a picture of them
};

// The colour scheme of a button or banner, by what it does on its screen.
enum class Role {
  None,
  Primary,  // menu choices
  Forward,  // continue, start, confirm
  Back,     // back, end race
  Toggle,   // a setting that is on or a value
  Off,      // a setting that is off
  Gold,     // spending coins
  Dark,     // captions on light panels
};

// Icons of the small buttons and pictures.
enum class Icon {
  None,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  ArrowDown,
  DoubleUp,
  DoubleDown,
  Return,
  Cart,
  Gear,
  Podium,
  Grid,
  Star,
  Info,
  Share,
  Bolt,
  Tyre,
  Pedal,
  Steer,
};

// The car classes are the race's (race/rules/car_classes.hpp): a picture of every car the game
// knows, and of every track.
using dh::kCarsPerClass;
using race::kCarClasses;
inline constexpr int kTrackCount = dh::kTracks;

// Car sprite sheets: 7 frames of 150 x 210 side by side.
inline constexpr int kSheetFrames = 7;
inline constexpr int kFrameWidth = 150;
inline constexpr int kFrameHeight = 210;

// One picture. `caption` is the text a button, title or banner shows ("SOUND|ON" puts a small
// first line above a large second one; "\n" separates the lines of a text card).
struct ImageSpec {
  std::string_view path;
  int width;
  int height;
  Look look;
  Role role = Role::None;
  Icon icon = Icon::None;
  std::string_view caption = {};
};

// A numbered family: path = prefix + k + suffix for k = first .. last.
struct ImageFamily {
  std::string_view prefix;
  std::string_view suffix;
  int first;
  int last;
  int width;
  int height;
  Look look;
};

// clang-format off
inline constexpr std::array kImages{
    // Screen furniture.
    ImageSpec{"images/bg.png", 600, 400, Look::Background},
    ImageSpec{"images/title.png", 360, 80, Look::GameTitle, Role::None, Icon::None, "DURNHOLT|DIRT OVAL RACING"},
    ImageSpec{"images/moneybg.png", 150, 30, Look::MoneyBar},
    ImageSpec{"images/coin.png", 20, 20, Look::Coin},
    ImageSpec{"images/load.png", 150, 50, Look::Banner, Role::Primary, Icon::None, "LOADING..."},

    // Screen titles.
    ImageSpec{"images/title300.png", 450, 100, Look::Title, Role::None, Icon::None, "TIME LIMIT"},
    ImageSpec{"images/titlechamp.png", 450, 100, Look::Title, Role::None, Icon::None, "CHAMPIONSHIP"},
    ImageSpec{"images/titlechampsettings.png", 450, 100, Look::Title, Role::None, Icon::None, "CHAMPIONSHIP SETUP"},
    ImageSpec{"images/titleracesettings.png", 450, 100, Look::Title, Role::None, Icon::None, "RACE SETTINGS"},
    ImageSpec{"images/titleheatresult.png", 450, 100, Look::Title, Role::None, Icon::None, "HEAT RESULTS"},
    ImageSpec{"images/titleresult.png", 450, 100, Look::Title, Role::None, Icon::None, "RACE RESULTS"},
    ImageSpec{"images/titlespeedway.png", 450, 100, Look::Title, Role::None, Icon::None, "SELECT SPEEDWAY"},
    ImageSpec{"images/titleselectcar.png", 450, 100, Look::Title, Role::None, Icon::None, "SELECT CAR"},
    ImageSpec{"images/titleshop.png", 450, 100, Look::Title, Role::None, Icon::None, "CAR SHOP"},
    ImageSpec{"images/titleinfo.png", 450, 100, Look::Title, Role::None, Icon::None, "INFORMATION"},
    ImageSpec{"images/titlemulti.png", 450, 100, Look::Title, Role::None, Icon::None, "ONLINE RACING"},
    ImageSpec{"images/titlesetup.png", 450, 100, Look::Title, Role::None, Icon::None, "DRIVER NAME"},
    ImageSpec{"images/titledownload.png", 450, 100, Look::Title, Role::None, Icon::None, "DOWNLOAD RACE"},
    ImageSpec{"images/titleupload.png", 450, 100, Look::Title, Role::None, Icon::None, "UPLOAD RACE"},
    ImageSpec{"images/titleuploadcomplete.png", 450, 100, Look::Title, Role::None, Icon::None, "UPLOAD COMPLETE"},
    ImageSpec{"images/titleerror.png", 450, 100, Look::Title, Role::None, Icon::None, "UPLOAD ERROR"},

    // Wide buttons.
    ImageSpec{"images/butback.png", 180, 60, Look::Button, Role::Back, Icon::None, "BACK"},
    ImageSpec{"images/butcontinue.png", 180, 60, Look::Button, Role::Forward, Icon::None, "CONTINUE"},
    ImageSpec{"images/butstartrace.png", 180, 60, Look::Button, Role::Forward, Icon::None, "START RACE"},
    ImageSpec{"images/butcreaterace.png", 180, 60, Look::Button, Role::Forward, Icon::None, "CREATE RACE"},
    ImageSpec{"images/butsingle.png", 180, 60, Look::Button, Role::Primary, Icon::None, "SINGLE PLAYER"},
    ImageSpec{"images/butmulti.png", 180, 60, Look::Button, Role::Primary, Icon::None, "ONLINE"},
    ImageSpec{"images/butchampionship.png", 180, 60, Look::Button, Role::Primary, Icon::None, "CHAMPIONSHIP"},
    ImageSpec{"images/butsinglerace.png", 180, 60, Look::Button, Role::Primary, Icon::None, "SINGLE RACE"},
    ImageSpec{"images/butstandings.png", 180, 60, Look::Button, Role::Primary, Icon::None, "STANDINGS"},
    ImageSpec{"images/butsoundon.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "SOUND|ON"},
    ImageSpec{"images/butsoundoff.png", 180, 60, Look::Button, Role::Off, Icon::None, "SOUND|OFF"},
    ImageSpec{"images/butvibeon.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "VIBRATION|ON"},
    ImageSpec{"images/butvibeoff.png", 180, 60, Look::Button, Role::Off, Icon::None, "VIBRATION|OFF"},
    ImageSpec{"images/butdif1.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "DIFFICULTY|EASY"},
    ImageSpec{"images/butdif2.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "DIFFICULTY|MEDIUM"},
    ImageSpec{"images/butdif3.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "DIFFICULTY|HARD"},
    ImageSpec{"images/camera1.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "CAMERA|CLOSE"},
    ImageSpec{"images/camera2.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "CAMERA|MEDIUM"},
    ImageSpec{"images/camera3.png", 180, 60, Look::Button, Role::Toggle, Icon::None, "CAMERA|FAR"},
    // the controls: "ButConfig" 1 to 3; the "keys" pictures are the desktop's, with the key map
    ImageSpec{"images/butcontrols1.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "1"},
    ImageSpec{"images/butcontrols2.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "2"},
    ImageSpec{"images/butcontrols3.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "3"},
    ImageSpec{"images/butcontrolskeys1.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "1k"},
    ImageSpec{"images/butcontrolskeys2.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "2k"},
    ImageSpec{"images/butcontrolskeys3.png", 180, 60, Look::ControlsButton, Role::Toggle, Icon::None, "3k"},
    ImageSpec{"images/butendrace.png", 180, 60, Look::Button, Role::Back, Icon::None, "END RACE"},
    ImageSpec{"images/butunlock.png", 180, 60, Look::Button, Role::Gold, Icon::None, "UNLOCK"},
    ImageSpec{"images/butenter.png", 180, 60, Look::Button, Role::Forward, Icon::None, "ENTER"},
    ImageSpec{"images/butdownload.png", 180, 60, Look::Button, Role::Primary, Icon::None, "RACE LIST"},
    ImageSpec{"images/butsearch.png", 180, 60, Look::Button, Role::Primary, Icon::None, "SEARCH"},
    ImageSpec{"images/butcreate.png", 180, 60, Look::Button, Role::Primary, Icon::None, "CREATE RACE"},
    ImageSpec{"images/butupdate.png", 180, 60, Look::Button, Role::Primary, Icon::None, "CHANGE NAME"},
    ImageSpec{"images/butselectcar.png", 180, 60, Look::Button, Role::Primary, Icon::None, "SELECT CAR"},
    ImageSpec{"images/butupload.png", 180, 60, Look::Button, Role::Forward, Icon::None, "UPLOAD"},
    ImageSpec{"images/butemail.png", 180, 60, Look::Button, Role::Primary, Icon::None, "E-MAIL"},
    ImageSpec{"images/butsms.png", 180, 60, Look::Button, Role::Primary, Icon::None, "SMS"},
    ImageSpec{"images/buttryagain.png", 180, 60, Look::Button, Role::Forward, Icon::None, "TRY AGAIN"},
    ImageSpec{"images/butchamp1.png", 300, 60, Look::Button, Role::Primary, Icon::None, "NEW CHAMPIONSHIP"},
    ImageSpec{"images/butchamp2.png", 300, 60, Look::Button, Role::Forward, Icon::None, "CONTINUE CHAMPIONSHIP"},
    ImageSpec{"images/butbuynow.png", 70, 40, Look::Button, Role::Gold, Icon::None, "BUY NOW"},
    ImageSpec{"images/butspeedway1.png", 120, 40, Look::Button, Role::Primary, Icon::ArrowLeft, "TRACK"},
    ImageSpec{"images/butspeedway2.png", 120, 40, Look::Button, Role::Primary, Icon::ArrowRight, "TRACK"},
    ImageSpec{"images/butsearchuser.png", 120, 40, Look::Button, Role::Forward, Icon::None, "SEARCH"},

    // Small square buttons.
    ImageSpec{"images/butshop.png", 60, 60, Look::IconButton, Role::Gold, Icon::Cart},
    ImageSpec{"images/butsettings.png", 60, 60, Look::IconButton, Role::Primary, Icon::Gear},
    ImageSpec{"images/butleader.png", 60, 60, Look::IconButton, Role::Primary, Icon::Podium},
    ImageSpec{"images/butmore.png", 60, 60, Look::IconButton, Role::Primary, Icon::Grid},
    ImageSpec{"images/butrate.png", 60, 60, Look::IconButton, Role::Gold, Icon::Star},
    ImageSpec{"images/butinfo.png", 60, 60, Look::IconButton, Role::Primary, Icon::Info},
    ImageSpec{"images/butfacebook.png", 60, 60, Look::IconButton, Role::Toggle, Icon::Share},
    ImageSpec{"images/butleft.png", 60, 60, Look::IconButton, Role::Primary, Icon::ArrowLeft},
    ImageSpec{"images/butright.png", 60, 60, Look::IconButton, Role::Primary, Icon::ArrowRight},
    ImageSpec{"images/butup.png", 60, 60, Look::IconButton, Role::Forward, Icon::ArrowUp},
    ImageSpec{"images/butdown.png", 60, 60, Look::IconButton, Role::Back, Icon::ArrowDown},
    ImageSpec{"images/butup1.png", 40, 40, Look::IconButton, Role::Primary, Icon::ArrowUp},
    ImageSpec{"images/butup2.png", 40, 40, Look::IconButton, Role::Primary, Icon::DoubleUp},
    ImageSpec{"images/butdown1.png", 40, 40, Look::IconButton, Role::Primary, Icon::ArrowDown},
    ImageSpec{"images/butdown2.png", 40, 40, Look::IconButton, Role::Primary, Icon::DoubleDown},
    ImageSpec{"images/butbacksmall.png", 40, 40, Look::IconButton, Role::Back, Icon::Return},

    // Race controls and heads-up display.
    ImageSpec{"images/butturnl.png", 80, 150, Look::PedalButton, Role::Primary, Icon::ArrowLeft, "LEFT"},
    ImageSpec{"images/butturnr.png", 80, 150, Look::PedalButton, Role::Primary, Icon::ArrowRight, "RIGHT"},
    ImageSpec{"images/butgo.png", 80, 150, Look::PedalButton, Role::Forward, Icon::ArrowUp, "GAS"},
    ImageSpec{"images/butbrake.png", 80, 150, Look::PedalButton, Role::Back, Icon::ArrowDown, "BRAKE"},
    ImageSpec{"images/pause.png", 30, 30, Look::PauseIcon},
    ImageSpec{"images/target.png", 70, 70, Look::StartTarget},
    ImageSpec{"images/getready.png", 200, 50, Look::Banner, Role::Gold, Icon::None, "GET READY"},
    ImageSpec{"images/go.png", 200, 50, Look::Banner, Role::Forward, Icon::None, "GO!"},
    ImageSpec{"images/flag.png", 80, 50, Look::Flag},
    ImageSpec{"images/startfinish.png", 15, 250, Look::StartFinish},
    ImageSpec{"images/loading.png", 300, 150, Look::ControlsPicture, Role::None, Icon::None, "1"},
    ImageSpec{"images/loading2.png", 300, 150, Look::ControlsPicture, Role::None, Icon::None, "2"},
    ImageSpec{"images/loading3.png", 300, 150, Look::ControlsPicture, Role::None, Icon::None, "3"},

    // Garage.
    ImageSpec{"images/carbg2.png", 210, 140, Look::Panel},
    ImageSpec{"images/speedtext.png", 100, 100, Look::RatingsLabel},
    ImageSpec{"images/padlock.png", 40, 40, Look::Padlock},
    ImageSpec{"images/sprintcars.png", 90, 90, Look::ClassBadge, Role::None, Icon::None, "SPRINT CARS"},

    // Race settings.
    ImageSpec{"images/carbg.png", 180, 150, Look::Panel},
    ImageSpec{"images/nolaps.png", 160, 40, Look::Banner, Role::Dark, Icon::None, "NUMBER OF LAPS"},
    ImageSpec{"images/nolaps1.png", 160, 40, Look::Banner, Role::Dark, Icon::None, "LAPS PER RACE"},
    ImageSpec{"images/engine.png", 260, 65, Look::UpgradeRow, Role::None, Icon::Bolt, "ENGINE UPGRADE|+10 SPEED FOR ONE RACE"},
    ImageSpec{"images/tyre.png", 260, 65, Look::UpgradeRow, Role::None, Icon::Tyre, "TYRE UPGRADE|+10 HANDLING FOR ONE RACE"},

    // Results and championship.
    ImageSpec{"images/resultbg.png", 410, 410, Look::Panel},
    ImageSpec{"images/heatbg.png", 130, 100, Look::Panel},
    ImageSpec{"images/carbgc.png", 64, 40, Look::Tile, Role::Dark},
    ImageSpec{"images/carbgc2.png", 64, 40, Look::Tile, Role::Gold},
    ImageSpec{"images/speedway.png", 100, 40, Look::Banner, Role::Primary, Icon::None, "SPEEDWAY"},
    ImageSpec{"images/heat1.png", 100, 40, Look::Banner, Role::Primary, Icon::None, "HEAT 1"},
    ImageSpec{"images/heat2.png", 100, 40, Look::Banner, Role::Primary, Icon::None, "HEAT 2"},
    ImageSpec{"images/heat3.png", 100, 40, Look::Banner, Role::Primary, Icon::None, "HEAT 3"},
    ImageSpec{"images/heat1b.png", 100, 40, Look::Banner, Role::Dark, Icon::None, "HEAT 1"},
    ImageSpec{"images/heat2b.png", 100, 40, Look::Banner, Role::Dark, Icon::None, "HEAT 2"},
    ImageSpec{"images/heat3b.png", 100, 40, Look::Banner, Role::Dark, Icon::None, "HEAT 3"},
    ImageSpec{"images/complete.png", 210, 50, Look::Banner, Role::Gold, Icon::None, "CHAMPIONSHIP|COMPLETE!"},

    // Information and online pictures.
    ImageSpec{"images/info1.png", 300, 150, Look::TextCard, Role::None, Icon::Info,
              "HOW TO PLAY\nWin races to earn coins, then unlock faster\ncars in the car shop. Buy engine and tyre\nupgrades before a race. Set a new lap record\nfor a 2,000 coin bonus. Harder opponents pay\nmore. Change the controls in the settings."},
    ImageSpec{"images/win.png", 400, 30, Look::Banner, Role::Gold, Icon::None, "RACE OTHER PLAYERS' GHOSTS AND WIN COINS!"},
    ImageSpec{"images/downloading.png", 200, 60, Look::Banner, Role::Primary, Icon::None, "DOWNLOADING..."},
    ImageSpec{"images/uploading.png", 200, 60, Look::Banner, Role::Primary, Icon::None, "UPLOADING..."},
    ImageSpec{"images/newbest.png", 200, 150, Look::TextCard, Role::Gold, Icon::Star,
              "NEW BEST TIME!\nYou beat your last\nuploaded time on this\ntrack. Upload your race\nand earn 2,000 coins!"},
    ImageSpec{"images/send.png", 400, 50, Look::TextCard, Role::None, Icon::Share,
              "CHALLENGE YOUR FRIENDS!\nSend them your name and dare them to beat your time."},
    ImageSpec{"images/error.png", 400, 50, Look::TextCard, Role::Back, Icon::Info,
              "UPLOAD FAILED\nCheck your data connection and try again."},
    ImageSpec{"images/rule.png", 400, 150, Look::TextCard, Role::Back, Icon::Info,
              "300 SECOND RULE\nOnly races finished within 300 seconds\n(5 minutes) can be uploaded. Your race took\nlonger, so it was not sent. Race again and\nbeat the clock to share your time!"},
    ImageSpec{"images/updatetext.png", 400, 90, Look::TextCard, Role::None, Icon::Info,
              "YOUR DRIVER NAME\nThis is the name other players see in the race lists\nand use to search for your races. Type a new name\nand tap ENTER. Every name can be used only once."},
};

inline constexpr std::array kFamilies{
    ImageFamily{"images/cup", ".png", 1, 12, 50, 50, Look::Cup},
    ImageFamily{"images/dot", ".png", 1, kCarsPerClass, 5, 5, Look::MapDot},
    ImageFamily{"images/helmet", ".png", 1, kCarsPerClass, 15, 15, Look::Helmet},
    ImageFamily{"images/", ".png", 1, kTrackCount, 100, 40, Look::RoundNumber},
    ImageFamily{"images/speedway", ".png", 1, kTrackCount, 75, 30, Look::TrackName},
};
// clang-format on

// The pictures of every car of every class, class by class in index order: the race's sprite
// sheet "images/car" + k + code + ".png" ("images/car7m.png") and the garage's picture
// "images/" + prefix + k + ".png" ("images/mod7.png").
enum class ClassPath { SheetByCode, GarageByPrefix };
struct ClassFamily {
  ClassPath path;
  int width;
  int height;
  Look look;
};
inline constexpr std::array kClassFamilies{
    ClassFamily{ClassPath::SheetByCode, 1050, 210, Look::CarSheet},
    ClassFamily{ClassPath::GarageByPrefix, 150, 90, Look::ShopCar},
};

enum class SoundKind { Music, Engine, Skid, Go, Crash, Coin, Beep };
enum class SoundFormat { Wav, Mp3 };

struct SoundSpec {
  std::string_view path;
  SoundKind kind;
  SoundFormat format;
  double minSeconds;  // bounds the tests hold the generated length to
  double maxSeconds;
  bool loops;  // played looping: its end must join its start without a click
};

inline constexpr int kSampleRate = 22050;

inline constexpr std::array kSounds{
    SoundSpec{"audio/music.wav", SoundKind::Music, SoundFormat::Wav, 10.0, 40.0, true},
    SoundSpec{"audio/engine.wav", SoundKind::Engine, SoundFormat::Wav, 0.5, 3.0, true},
    SoundSpec{"audio/skid.mp3", SoundKind::Skid, SoundFormat::Mp3, 0.5, 2.5, false},
    SoundSpec{"audio/go.mp3", SoundKind::Go, SoundFormat::Mp3, 0.3, 2.0, false},
    SoundSpec{"audio/hit.mp3", SoundKind::Crash, SoundFormat::Mp3, 0.2, 1.5, false},
    SoundSpec{"audio/caching.mp3", SoundKind::Coin, SoundFormat::Mp3, 0.3, 2.0, false},
    SoundSpec{"audio/beep.mp3", SoundKind::Beep, SoundFormat::Mp3, 0.05, 0.6, true},
};

constexpr std::size_t familyCount(const ImageFamily& f) {
  return static_cast<std::size_t>(f.last - f.first + 1);
}

constexpr std::size_t imageCount() {
  std::size_t n = kImages.size();
  for (const auto& f : kFamilies) n += familyCount(f);
  return n + kClassFamilies.size() * kCarClasses.size() * kCarsPerClass;
}

constexpr bool allSizesPositive() {
  for (const auto& i : kImages)
    if (i.width <= 0 || i.height <= 0) return false;
  for (const auto& f : kFamilies)
    if (f.width <= 0 || f.height <= 0 || f.last < f.first) return false;
  return true;
}

static_assert(allSizesPositive());
static_assert(kSheetFrames * kFrameWidth == 1050 && kFrameHeight == 210);
static_assert(imageCount() == kImages.size() + 12 + kCarsPerClass * 2 + kTrackCount * 2 +
                                  kCarClasses.size() * kCarsPerClass * 2);
static_assert(kSounds.size() == 7);

}  // namespace dh::assets
