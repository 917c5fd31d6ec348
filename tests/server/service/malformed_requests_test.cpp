// Malformed requests of the protocol get a one-line error each, and the service goes on answering.
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using RobustnessTest = RaceServiceTest;

// Each row is sent through the fixture's client, and both its status and the form of its error
// text are checked. The label in `what` goes into the failure messages, so a failing row can be
// told from the others.
TEST_F(RobustnessTest, MalformedRequestsGetOneLineErrors) {
  struct Case {
    const char* what;
    const char* method;
    const char* target;
    const char* body;
    int status;
  };
  // A row should break one rule only, or its status no longer shows which rule refused it. "page
  // 0" and "track 11" are proper numbers out of range, while "%G1" fails earlier because G is no
  // hex digit. A known path asked with the wrong method gives 405, an unknown path 404.
  const Case cases[] = {
      {"bad percent escape", "POST", "/marlok2/getraces.php", "CarType=4&CurrentTrack=%G1&NumLaps=10&Page=1",
       400},
      {"missing field", "POST", "/marlok2/getraces.php", "CarType=4&NumLaps=10&Page=1", 400},
      {"page not a number", "POST", "/marlok2/getraces.php", "CarType=4&CurrentTrack=1&NumLaps=10&Page=one",
       400},
      {"page 0", "POST", "/marlok2/getraces.php", "CarType=4&CurrentTrack=1&NumLaps=10&Page=0", 400},
      {"track 11", "POST", "/marlok2/getraces.php", "CarType=4&CurrentTrack=11&NumLaps=10&Page=1", 400},
      {"search page negative", "POST", "/marlok2/searchraces.php", "UserName=a&Page=-1", 400},
      {"search without name", "POST", "/marlok2/searchraces2.php", "Page=1", 400},
      {"sign-up without fields", "POST", "/marlok2/signup.php", "", 400},
      {"name change, identity not a number", "POST", "/marlok2/updatename.php",
       "userid=abc&game=User&username=x", 400},
      {"download without id", "GET", "/marlok2/download.php", "", 400},
      {"download id not a number", "GET", "/marlok2/download.php?RaceID=1%20OR%201=1", "", 400},
      {"unknown path", "GET", "/marlok2/../../etc/passwd", "", 404},
      {"list by GET", "GET", "/marlok2/getraces.php", "", 405},
      {"download by POST", "POST", "/marlok2/download.php?RaceID=1", "", 405},
  };
  for (const auto& c : cases) {
    // The body of a GET row is not sent; its fields, if there are any, stand in the target.
    const auto reply =
        std::string(c.method) == "GET" ? client().get(c.target) : client().postRaw(c.target, c.body);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    // rfind with position 0 can match only at the start, so the result is 0 for a body that begins
    // with the prefix and npos otherwise.
    EXPECT_EQ(reply.body.rfind("error: ", 0), 0u) << c.what << ": " << reply.body;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos) << c.what;
  }
  EXPECT_EQ(client().send(protocol::kHealth, {}).status, 200);
}

}  // namespace
}  // namespace dh::test
