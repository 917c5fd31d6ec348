// The game's side of the race service protocol without a server: what each request carries,
// how each reply is read (malformed ones included), the name rules and the challenge message.
#include "formats/protocol.hpp"

#include <gtest/gtest.h>

#include "formats/form.hpp"
#include "formats/player_name.hpp"
#include "online/challenge.hpp"
#include "online/multiresults.hpp"
#include "online/protocol/names.hpp"
#include "online/protocol/replies.hpp"
#include "online/protocol/requests.hpp"

namespace dh::online {
namespace {

using protocol::kLargestIdentity;

// Comparing the encoded text pins the names, order, values and escaping of the fields in one
// string.
std::string encoded(const format::Form& form) {
  return format::formEncode(form);
}

// A comma divides the fields of a list entry and a slash divides the entries, so either one inside
// a name would shift what the reader sees. Characters special to a form, such as & and %, may stay
// because the form encoding escapes them.
TEST(OnlineNames, StripsOnlyTheSeparatorsAndQuotes) {
  const struct {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"O'Neil/2,x", "ONeil2x"},
      {"a,b/c", "abc"},
      {"\"Quote\"", "Quote"},
      {"Ann Lee", "Ann Lee"},
      {"Zoë Ωμέγα", "Zoë Ωμέγα"},
      {"',/\"", ""},
      {"", ""},
      {"100%_x&y=z", "100%_x&y=z"},
  };
  for (const auto& c : cases) EXPECT_EQ(stripName(c.typed), c.sent) << c.typed;
}

TEST(OnlineNames, TheGameSendsANameCleanedAsTheServiceKeepsIt) {
  const struct {
    const char* typed;
    const char* sent;
  } cases[] = {
      {"  Ann   Lee  ", "Ann Lee"},
      {"O'Neil/2,x", "ONeil2x"},
      {"Ann\xe2\x80\x8bLee", "AnnLee"},  // a zero-width space dropped
      {"\xef\xbb\xbf"
       "Ann\tLee\n",
       "Ann Lee"},                          // a byte-order mark dropped, tab and newline are spaces
      {"E\xcc\x81lodie", "\xc3\x89lodie"},  // composed
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},  // cut to 24 characters
      {"abcdefghijklmnopqrstuvw yz", "abcdefghijklmnopqrstuvw"},   // and not left ending in a space
      {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
      {"\xff\xfe"
       "Ann",
       "Ann"},  // broken bytes dropped
  };
  // The row ending in "yz" has 23 letters and then a space as its 24th character. The cut at 24
  // leaves that space last, and trimming it gives 23, so the trim has to follow the cut.
  for (const auto& c : cases) EXPECT_EQ(cleanTypedName(c.typed), c.sent) << c.typed;
  // The limit is checked with the format's own character count, since a name such as the composed
  // one takes more bytes than characters.
  for (const auto& c : cases) EXPECT_LE(format::nameLength(cleanTypedName(c.typed)), format::kMaxNameLength);
}

TEST(OnlineNames, Identity) {
  EXPECT_EQ(identityOf(57), 57);
  EXPECT_EQ(identityOf(9007199254740991.0), kLargestIdentity);
  for (double bad : {0.0, -3.0, 2.5, 1e300, 9007199254740992.0 * 2}) EXPECT_FALSE(identityOf(bad)) << bad;
  // Only the end of the credential may ever reach a log line.
  EXPECT_EQ(maskedIdentity(5803508156679422), "***422");
  EXPECT_EQ(maskedIdentity(57), "***");
}

TEST(OnlineRequests, FieldsInTheOrderTheServiceReads) {
  EXPECT_EQ(encoded(signUpForm(0)), "userid=0&game=User");
  // The space becomes + and the & becomes %26. Left as it is, the & would end the username and
  // start another field.
  EXPECT_EQ(encoded(changeNameForm(kLargestIdentity, "Ann Lee&Co")),
            "userid=9007199254740991&game=User&username=Ann+Lee%26Co");
  EXPECT_EQ(encoded(changeNameForm(57, "")), "userid=57&game=User&username=");
  // The arguments are track 3 and page 2; the car type and the number of laps are fixed by the
  // form.
  EXPECT_EQ(encoded(raceListForm(3, 2)), "CarType=4&CurrentTrack=3&NumLaps=10&Page=2");
  EXPECT_EQ(encoded(searchForm("abc", 1, false)), "UserName=abc&Page=1&refresh=true");
  // With the last argument true the form also carries NumLaps, between the name and the page. The
  // refresh value is true in both forms.
  EXPECT_EQ(encoded(searchForm("abc", 3, true)), "UserName=abc&NumLaps=10&Page=3&refresh=true");
  // The base address may end in a slash or not: this one does and the next does not, and both give
  // a single slash before the path.
  EXPECT_EQ(downloadUrl("http://127.0.0.1:9/", 42), "http://127.0.0.1:9/marlok2/download.php?RaceID=42");
  EXPECT_EQ(serviceUrl("http://h:1", protocol::kSignUp.path), "http://h:1/marlok2/signup.php");
}

// The forms as the game builds them are the requests the protocol declares: the fields in
// order, the fixed values, nothing more (the service reads the same declaration).
TEST(OnlineRequests, EveryFormFollowsItsDeclaredRequest) {
  UploadFields upload;
  upload.recording = "1.5,-0.01,-90,/";
  upload.userId = 57;
  upload.driveFields =
      protocol::driveFields(10, 0, 2, {.engineVersion = 1, .greenStep = 2, .steps = {0, 0, 5, 6}});
  const struct {
    const protocol::Request& request;
    format::Form form;
  } cases[] = {
      {protocol::kSignUp, signUpForm(0)},
      {protocol::kChangeName, changeNameForm(57, "Ann")},
      {protocol::kRaceList, raceListForm(3, 2)},
      {protocol::kSearch, searchForm("Ann", 1, false)},
      {protocol::kSearchNextPage, searchForm("Ann", 2, true)},
      {protocol::kUpload, uploadForm(upload)},
  };
  for (const auto& c : cases) EXPECT_TRUE(protocol::follows(c.request, c.form)) << encoded(c.form);
  // and the check itself tells a wrong form from a right one
  EXPECT_FALSE(protocol::follows(protocol::kSignUp, {{"game", "User"}, {"userid", "0"}}));
  EXPECT_FALSE(protocol::follows(protocol::kSignUp, {{"userid", "0"}, {"game", "Race"}}));
  EXPECT_FALSE(protocol::follows(protocol::kSignUp, {{"userid", "0"}}));
  EXPECT_FALSE(protocol::follows(protocol::kSignUp, {{"userid", "0"}, {"game", "User"}, {"x", "1"}}));
  const std::string query = downloadUrl("http://h", 42).substr(std::string("http://h").size());
  EXPECT_EQ(query, std::string(protocol::kDownload.path) + "?" +
                       encoded({field(protocol::download::kRaceId, "42")}));
}

TEST(OnlineRequests, UploadCarriesTheRecordingAndTheOtherStartSlot) {
  UploadFields f;
  f.recording = "1.5,-0.01,-90,/";
  f.userId = 57;
  f.track = 3;
  f.car = 7;
  f.finalTime = 83.450000000001;
  f.sideId = 1;
  f.carType = 4;
  f.carNumber = 42;
  EXPECT_EQ(encoded(uploadForm(f)),
            "image_file=MS41LC0wLjAxLC05MCwv&image_filename=data.txt&game=Race&userid=57&track=3&numlaps=10"
            "&kart=7&timer=83.45&startside=2&cartype=4&carnumber=42");
  for (double side : {2.0, 0.0}) {
    f.sideId = side;
    const auto form = uploadForm(f);
    EXPECT_EQ(*format::findField(form, "startside"), "1") << side;
  }
  f.finalTime = 300;
  EXPECT_EQ(*format::findField(uploadForm(f), "timer"), "300");
  // The race's controls, as the ghost race left them, follow the fields of every game.
  f.driveFields =
      protocol::driveFields(10, 0, 2, {.engineVersion = 1, .greenStep = 2, .steps = {0, 0, 5, 6}});
  const auto form = uploadForm(f);
  ASSERT_EQ(form.size(), 16u);
  EXPECT_EQ(encoded({form.begin() + 11, form.end()}), f.driveFields);
  EXPECT_EQ(form[11].name, "engineupgrade");
  EXPECT_EQ(form[15].name, "inputs");
}

TEST(OnlineReplies, SignUp) {
  const auto ok = readSignUpReply("57,Player3920571846");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->userId, 57);
  EXPECT_EQ(ok->userName, "Player3920571846");
  EXPECT_EQ(readSignUpReply("9007199254740991,P")->userId, kLargestIdentity);
  // the proposed name is cleaned like a typed one; the game makes no name of the identity, so
  // one that cleans to nothing is no sign-up it can use
  EXPECT_EQ(readSignUpReply("57,  Ann\xe2\x80\x8b   Lee ")->userName, "Ann Lee");
  EXPECT_EQ(readSignUpReply("57," + std::string(30000, 'W'))->userName, std::string(24, 'W'));
  for (const char* bad : {"", "57", "57,", "57,\xe2\x80\x8b ", ",Player", "0,Player100", "-5,P", "x,P",
                          "57,P,extra", "9007199254740992,P", "error: unknown identity", "<html>502</html>"})
    EXPECT_FALSE(readSignUpReply(bad)) << bad;
}

// The body is compared as text. Reading it as a number would also accept "00" and "0\n".
TEST(OnlineReplies, NameAcceptedOnlyByExactlyZero) {
  EXPECT_TRUE(nameAccepted("0"));
  for (const char* other : {"", "00", "0\n", "taken: Ann", "error: unknown identity", "1"})
    EXPECT_FALSE(nameAccepted(other)) << other;
}

// The fifth field is the car and the ninth the total, both 7 in this entry. The second entry has
// car 12 and total 7, and the malformed rows below change each of the two alone.
const char* const kEntry1 = "11,3,83.45,10,7,race11.txt,2,Ann Lee,7,4,42";
const char* const kEntry2 = "12,4,90.10,10,12,race12.txt,1,Bo,7,1,9";

TEST(OnlineReplies, ListEntriesAndPaging) {
  const auto two = readListReply(std::string(kEntry1) + "/" + kEntry2 + "/");
  ASSERT_EQ(two.outcome, ListOutcome::Races);
  ASSERT_EQ(two.races.size(), 2u);  // the final "/" adds no third entry
  EXPECT_EQ(two.total, 7);
  const ListedRace& a = two.races[0];
  EXPECT_EQ(a.raceId, 11);
  EXPECT_EQ(a.track, 3);
  EXPECT_EQ(a.text, "83.45");
  EXPECT_EQ(a.car, 7);
  EXPECT_EQ(a.startSide, 2);
  EXPECT_EQ(a.userName, "Ann Lee");
  EXPECT_EQ(a.carType, 4);
  EXPECT_EQ(a.carNumber, 42);
  EXPECT_EQ(two.races[1].carType, 1);

  // NAN is a proper answer meaning that no race matched, kept apart from a reply that cannot be
  // read.
  EXPECT_EQ(readListReply("NAN").outcome, ListOutcome::NothingFound);
  // Seven good entries still give five races: the reader keeps one page's worth and drops the rest
  // without calling the reply malformed.
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += std::string(kEntry1) + "/";
  EXPECT_EQ(readListReply(seven).races.size(), 5u);
}

// The rows with a field named beside them spoil one value of an otherwise good entry. Several sit
// just past a limit: car 13 fails here while car 12 passes in the second entry above. The NAN
// answer must match exactly, so "NAN/" and "nan" fail too.
TEST(OnlineReplies, MalformedListsAreFailures) {
  for (const char* bad : {"", "/", "error: CurrentTrack is not a number", "NAN/", "nan",
                          "11,3,83.45,10,7,race11.txt,2,Ann",          // too few fields
                          "x,3,83.45,10,7,race11.txt,2,Ann,7,4,42",    // race id
                          "11,11,83.45,10,7,race11.txt,2,Ann,7,4,42",  // track
                          "11,3,83.45,10,13,race11.txt,2,Ann,7,4,42",  // car
                          "11,3,83.45,10,7,race11.txt,3,Ann,7,4,42",   // start slot
                          "11,3,83.45,10,7,race11.txt,2,Ann,0,4,42",   // total
                          "11,3,83.45,10,7,race11.txt,2,Ann,7,5,42"})  // class
    EXPECT_EQ(readListReply(bad).outcome, ListOutcome::Malformed) << bad;
  // One bad entry spoils the page: the game cannot tell what else is wrong with it.
  EXPECT_EQ(readListReply(std::string(kEntry1) + "/oops").outcome, ListOutcome::Malformed);
}

TEST(OnlineReplies, DownloadMustBeAWholeRecording) {
  // The closing slash stays in the result as the last value. It proves the recording arrived
  // whole: without it, with only two values before it, or with text after it, the reply is
  // refused.
  const auto values = readDownloadReply("1.5,-0.01,-90,0,0,-90,/");
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, (std::vector<std::string>{"1.5", "-0.01", "-90", "0", "0", "-90", "/"}));
  for (const char* bad :
       {"", "NAN", "1.5,-0.01,-90,", "1.5,-0.01,/", "1,2,x,/", "error: no such race", "1,2,3,/junk"})
    EXPECT_FALSE(readDownloadReply(bad)) << bad;
}

TEST(OnlineReplies, UploadStoredOnlyWhenTheServiceSaysSo) {
  // The word ok may stand alone or be followed by a space and more. A plain prefix test would let
  // "okay" through.
  EXPECT_TRUE(uploadStored("ok 17"));
  EXPECT_TRUE(uploadStored("ok"));
  for (const char* bad : {"", "error: upload refused: the path misses checkpoint 3",
                          "error: unknown identity", "okay", "<html>"})
    EXPECT_FALSE(uploadStored(bad)) << bad;
}

TEST(OnlineReplies, RefusalsGiveTheirReasonBoundedForShowing) {
  // An empty `reason` means the body is no refusal to show, either because it does not begin with
  // "error: " or because nothing follows that.
  struct Case {
    std::string body;
    std::optional<std::string> reason;
    bool mayPassLater;
  };
  const std::string longReason(500, 'x');
  const Case cases[] = {
      {"error: upload refused: the path misses checkpoint 3", "Upload refused: the path misses checkpoint 3",
       false},
      {"error: unknown identity", "Unknown identity", false},
      {"error: too many uploads from your address, please try again in 15 s",
       "Too many uploads from your address, please try again in 15 s", true},
      {"error: storage failed", "Storage failed", true},
      {"error: first line\nsecond line", "First line", true},
      {"error: a\tb\x01"
       "c  ",
       "Abc", true},
      {"error: " + longReason, "X" + std::string(kMaxShownReason - 2, 'x') + "...", true},
      {"error: ", std::nullopt, false},
      {"ok 17", std::nullopt, false},
      {"taken: that name is already used", std::nullopt, false},
      {"<html>error: x</html>", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // The shown reason is the first line only, with control characters dropped, end spaces trimmed
    // and the first letter made a capital: "a\tb\x01c  " gives "Abc".
    EXPECT_EQ(refusalReason(c.body), c.reason) << c.body;
    if (c.reason) {
      // A refused path and an unknown identity will fail the same way again, so they are final.
      // The other reasons here, even unfamiliar ones, leave a later try open.
      EXPECT_EQ(uploadMayPassLater(c.body), c.mayPassLater) << c.body;
    }
  }
}

TEST(OnlineReplies, DrawnTextsAreBoundedInCharactersNotBytes) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const Case cases[] = {
      {"Ann Lee", 40, "Ann Lee"},
      {std::string(40, 'a'), 40, std::string(40, 'a')},
      {std::string(41, 'a'), 40, std::string(39, 'a') + "..."},
      {"\u00c5s\u00e9 \u738b\u82b3 \u0416\u0435\u043d\u044f", 6,
       "\u00c5s\u00e9 \u738b..."},  // cut between characters
      {"", 5, ""},
  };
  // The dots count as one character against the bound: 41 letters with a bound of 40 keep 39 and
  // gain the dots, while exactly 40 stay whole.
  for (const auto& c : cases) EXPECT_EQ(boundedText(c.text, c.max), c.shown) << c.text;

  // A list row with a name of 30,000 characters comes out with one the row can draw at once.
  const std::string huge(30000, 'N');
  // The long name does not make the entry malformed; the reader shortens it, so a drawn row never
  // meets the full text.
  const auto reply = readListReply("1,2,83.45,10,7,race1.txt,1," + huge + ",1,4,42/");
  ASSERT_EQ(reply.outcome, ListOutcome::Races);
  EXPECT_EQ(reply.races[0].userName, std::string(kMaxShownName - 1, 'N') + "...");
  const auto longTime = readListReply("1,2," + std::string(100, '9') + ",10,7,race1.txt,1,Ann,1,4,42/");
  // The size is in bytes: one digit fewer than the bound, and three bytes for the dots.
  EXPECT_EQ(longTime.races[0].text.size(), kMaxShownText - 1 + 3);
}

TEST(OnlineResults, PlaceAndUploadCondition) {
  EXPECT_EQ(onlinePlace({"me", "op"}), 1);
  EXPECT_EQ(onlinePlace({"7", "me"}), 2);
  EXPECT_EQ(onlinePlace({}), 1);
  // Second place needs "me" as the second entry. An order that does not name the player counts as
  // first, like an empty one.
  EXPECT_EQ(onlinePlace({"7", "op"}), 1);
  EXPECT_TRUE(uploadOffered(250, 400));
  EXPECT_FALSE(uploadOffered(251, 250));
  // An equal time is not offered; the new time must be strictly below the last uploaded one.
  EXPECT_FALSE(uploadOffered(250, 250));
}

TEST(OnlineChallenge, TextAndAddresses) {
  const std::string text = challengeText("Ann Lee", "https://example.test/get");
  EXPECT_EQ(
      text,
      "I've uploaded a race on 'Durnholt'. \nThink you can beat me? Simply search for my Username (Ann Lee) "
      "when searching for races in online mode. \nDon't have the 'Durnholt' game? download it now for IOS "
      "or Android https://example.test/get");
  // The race page is optional. Given, it adds one last line; without it, as above, the text ends
  // at the download address.
  EXPECT_EQ(
      challengeText("Ann", "https://example.test/get", "https://races.test/race?name=Ann&track=3"),
      "I've uploaded a race on 'Durnholt'. \nThink you can beat me? Simply search for my Username (Ann) "
      "when searching for races in online mode. \nDon't have the 'Durnholt' game? download it now for IOS "
      "or Android https://example.test/get \nWatch my race: https://races.test/race?name=Ann&track=3");
  EXPECT_EQ(racePageAddress("https://races.test/", "Ann Lee & Co", 7),
            "https://races.test/race?name=Ann+Lee+%26+Co&track=7");
  // Mail and message addresses write a space as %20, unlike the race page's +, because mail
  // programs show a + as it stands. A real + therefore becomes %2B, and the line break %0A.
  EXPECT_EQ(mailAddress("Hey, you!", "a+b c\n&d"), "mailto:?subject=Hey%2C%20you%21&body=a%2Bb%20c%0A%26d");
  EXPECT_EQ(textMessageAddress("x y"), "sms:?body=x%20y");
}

}  // namespace
}  // namespace dh::online
