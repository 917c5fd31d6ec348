// The service against the protocol as formats/protocol.hpp declares it: every declared request
// is answered on its path and method, refused without each field it requires, the same without
// an optional field as with its fallback, and its numbers are taken over exactly their declared
// ranges. The game builds its forms from the same declaration (tests/online/protocol_test.cpp),
// so a side that parts from it fails here or there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "server/leaderboards/lap_race_check.hpp"
#include "server/service/upload_check.hpp"
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using protocol::Field;
using protocol::Need;
using protocol::Request;
using protocol::Value;

// A value the service takes in a field: the fixed value, the low end of its range, a name.
std::string acceptedValue(const Field& field) {
  if (!field.sent.empty()) return std::string(field.sent);
  switch (field.value) {
    case Value::Whole:
    case Value::Identity:
      return std::to_string(field.low);
    case Value::Hundredths:
      return format::formatHundredths(field.low);
    case Value::Text:
      break;
  }
  return "Ann";
}

// The request's fields with accepted values; `changed` gets `value`, or is left out without one.
format::Form formOf(const Request& request, const Field* changed = nullptr,
                    std::optional<std::string> value = std::nullopt) {
  format::Form form;
  for (const Field& field : request.fields) {
    if (&field != changed)
      form.push_back(protocol::field(field, acceptedValue(field)));
    else if (value)
      form.push_back(protocol::field(field, *value));
  }
  return form;
}

std::string numberText(const Field& field, std::int64_t n) {
  return field.value == Value::Hundredths ? format::formatHundredths(n) : std::to_string(n);
}

class DeclaredProtocol : public RaceServiceTest {
 protected:
  // Each request from an address of its own where addresses count (the real server), so that no
  // per-address limit answers instead.
  HttpReply send(const Request& request, const format::Form& form) {
    ++sent_;
    const std::string from =
        "127.0." + std::to_string(1 + sent_ / 250) + "." + std::to_string(1 + sent_ % 250);
    return clientOf(server, from).send(request, form);
  }
  HttpReply sendOther(const Request& request) {
    ++sent_;
    const auto other = clientOf(server, "127.1.0." + std::to_string(1 + sent_ % 250));
    return request.method == protocol::Method::Get ? other.post(request.path, formOf(request))
                                                   : other.get(std::string(request.path));
  }

 private:
  int sent_ = 0;
};

std::string describe(const Request& request, const Field* field = nullptr) {
  return std::string(request.path) + (field ? " " + std::string(field->name) : "");
}

TEST_F(DeclaredProtocol, EveryRequestIsAnsweredOnItsPathWithItsMethodOnly) {
  for (const Request* request : protocol::kRequests) {
    const auto reply = send(*request, formOf(*request));
    EXPECT_NE(reply.status, 0) << describe(*request);
    EXPECT_NE(reply.body, "error: no such path") << describe(*request);
    EXPECT_NE(reply.status, 405) << describe(*request) << ": " << reply.body;
    for (const char* fault : {"missing field", "out of range", "not a whole number", "is not an identity"})
      EXPECT_EQ(reply.body.find(fault), std::string::npos) << describe(*request) << ": " << reply.body;
    EXPECT_EQ(sendOther(*request).status, 405) << describe(*request) << " by the other method";
  }
}

TEST_F(DeclaredProtocol, RequiredFieldsAreRequiredAndOptionalOnesFallBack) {
  for (const Request* request : protocol::kRequests) {
    for (const Field& field : request->fields) {
      const auto without = send(*request, formOf(*request, &field));
      const std::string missing = "missing field " + std::string(field.name);
      // Without one added field of those a newer game sends, the request is refused for it.
      if (field.need == Need::Required || field.need == Need::Added) {
        EXPECT_EQ(without.status, 400) << describe(*request, &field);
        EXPECT_NE(without.body.find(missing), std::string::npos)
            << describe(*request, &field) << ": " << without.body;
        continue;
      }
      // Absent, an optional field is its fallback, and a field the service does not read changes nothing.
      const std::string instead =
          field.need == Need::Optional ? numberText(field, field.fallback) : acceptedValue(field);
      const auto with = send(*request, formOf(*request, &field, instead));
      EXPECT_EQ(without.status, with.status) << describe(*request, &field);
      EXPECT_EQ(without.body, with.body) << describe(*request, &field);
    }
  }
}

// Without every added field, a request is an older game's: its race cannot be driven again.
TEST_F(DeclaredProtocol, ARequestWithoutItsAddedFieldsIsAnOlderGamesAndGetsItsReason) {
  const std::pair<const Request*, std::string> answers[] = {
      {&protocol::kUpload, "error: upload refused: " + std::string(server::kOlderGameUpload)},
      {&protocol::kSubmitLap, "error: lap refused: " + std::string(server::kLapWithoutRace)},
  };
  for (const auto& [request, answer] : answers) {
    format::Form older;
    for (const Field& field : request->fields)
      if (field.need != Need::Added) older.push_back(protocol::field(field, acceptedValue(field)));
    const auto reply = send(*request, older);
    EXPECT_EQ(reply.status, 400) << describe(*request);
    EXPECT_EQ(reply.body, answer) << describe(*request);
  }
  int withAdded = 0;
  for (const Request* request : protocol::kRequests)
    withAdded += std::any_of(request->fields.begin(), request->fields.end(),
                             [](const Field& f) { return f.need == Need::Added; });
  EXPECT_EQ(withAdded, 2) << "every request with added fields has its older game's answer here";
}

TEST_F(DeclaredProtocol, NumbersAreTakenOverExactlyTheirDeclaredRanges) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  int checked = 0;
  for (const Request* request : protocol::kRequests) {
    for (const Field& field : request->fields) {
      if (field.value == Value::Text || field.need == Need::Unread) continue;
      const std::string name(field.name);
      const std::string refusal =
          name + (field.value == Value::Identity ? " is not an identity" : " is out of range");
      for (const std::int64_t inside : {field.low, field.high}) {
        const auto reply = send(*request, formOf(*request, &field, numberText(field, inside)));
        EXPECT_EQ(reply.body.find(name + " is"), std::string::npos)
            << describe(*request, &field) << " = " << inside << ": " << reply.body;
      }
      for (const std::int64_t outside :
           {field.low - 1, field.high == kMost ? field.low - 1 : field.high + 1}) {
        const auto reply = send(*request, formOf(*request, &field, numberText(field, outside)));
        EXPECT_EQ(reply.status, 400) << describe(*request, &field) << " = " << outside;
        EXPECT_NE(reply.body.find(refusal), std::string::npos)
            << describe(*request, &field) << " = " << outside << ": " << reply.body;
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 20) << "every request's numbers were looked at";
}

// The site deploy/ ships passes every declared request on to the service: each path lies under
// one of the TLS server's locations other than the catch-all "/".
TEST(DeclaredProtocolDeployed, TheSitePassesEveryDeclaredRequestOn) {
  std::ifstream in(std::string(DURNHOLT_SOURCE_DIR) + "/deploy/nginx/durnholt-site.conf");
  ASSERT_TRUE(in) << "deploy/nginx/durnholt-site.conf";
  const std::string site((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto tls = site.find("listen 443");
  ASSERT_NE(tls, std::string::npos);
  const std::regex location(R"(location\s+(=\s+)?(\S+)\s*\{)");
  std::vector<std::pair<bool, std::string>> locations;  // exact, path
  for (std::sregex_iterator m(site.begin() + static_cast<long>(tls), site.end(), location), end; m != end;
       ++m)
    if ((*m)[2] != "/") locations.emplace_back((*m)[1].matched, (*m)[2]);
  ASSERT_FALSE(locations.empty());
  for (const Request* request : protocol::kRequests) {
    const std::string path(request->path);
    const bool passed = std::any_of(locations.begin(), locations.end(), [&](const auto& l) {
      return l.first ? path == l.second : path.starts_with(l.second);
    });
    EXPECT_TRUE(passed) << path << " reaches no location of the site but its catch-all";
  }
}

}  // namespace
}  // namespace dh::test
