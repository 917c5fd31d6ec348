// Names on the service: unique without regard to case, the default name, refused characters,
// names that look like SQL stored and found as they are, and an account's name told to the
// holder of its identity.
#include "tests/server/support/service_fixture.hpp"

namespace dh::test {
namespace {

using NamesTest = RaceServiceTest;

TEST_F(NamesTest, NamesAreTakenWithoutRegardToCase) {
  const auto ann = player("Ann Lee");
  const auto bob = signUp(client());
  for (const char* clash : {"Ann Lee", "ann lee", "ANN LEE", "aNn LeE"})
    EXPECT_NE(changeName(client(), bob.id, clash), "0") << clash;
  EXPECT_EQ(changeName(client(), bob.id, "Ann Leen"), "0");
  EXPECT_EQ(changeName(client(), ann.id, "ANN LEE"), "0");  // one's own name in other letters
  // Other scripts fold too.
  EXPECT_EQ(changeName(client(), bob.id, "\xc3\x89lodie"), "0");
  EXPECT_NE(changeName(client(), ann.id, "\xc3\xa9LODIE"), "0");
}

TEST_F(NamesTest, AnEmptyNameBecomesTheNameTheSignUpProposed) {
  const auto who = signUp(client());
  EXPECT_EQ(changeName(client(), who.id, "Temporary"), "0");
  EXPECT_EQ(changeName(client(), who.id, "Second Thoughts"), "0");
  EXPECT_EQ(changeName(client(), who.id, ""), "0");
  ASSERT_EQ(upload(who, 1).status, 200);
  const auto list = raceList(1, 1);
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].userName, who.name);
  // Spaces alone are an empty name too, and give the same name again.
  EXPECT_EQ(changeName(client(), who.id, "   "), "0");
  EXPECT_EQ(raceList(1, 1).entries[0].userName, who.name);
  // The name is free again for somebody else.
  const auto other = signUp(client());
  EXPECT_EQ(changeName(client(), other.id, "temporary"), "0");
}

TEST_F(NamesTest, RefusesSeparatorsQuotesAndUnknownIdentities) {
  const auto who = signUp(client());
  for (const char* bad : {"a,b", "a/b", "O'Neil", "x\"y", "new\nline"}) {
    const auto reply = client().send(protocol::kChangeName, changeNameFields(who.id, bad));
    EXPECT_NE(reply.body, "0") << bad;
    EXPECT_EQ(reply.body.find('\n'), std::string::npos);
  }
  // An identity the service never handed out changes nothing.
  EXPECT_NE(changeName(client(), "123456789", "Somebody"), "0");
  EXPECT_NE(changeName(client(), "0", "Somebody"), "0");
  EXPECT_EQ(changeName(client(), who.id, "Somebody"), "0");  // still free
}

// Compared in their compatibility form, either one first: the plain name and its full-width
// or ligature look-alike are one name.
TEST_F(NamesTest, CompatibilityLookAlikesAreOneNameWhicheverCameFirst) {
  const std::pair<const char*, const char*> pairs[] = {
      {"BobZ", "\xef\xbc\xa2\xef\xbd\x8f\xef\xbd\x82Z"},
      {"\xef\xac\x81nnegan", "finnegan"},
  };
  for (const auto& [first, second] : pairs) {
    const auto holder = signUp(client());
    const auto other = signUp(client());
    EXPECT_EQ(changeName(client(), holder.id, first), "0") << first;
    EXPECT_NE(changeName(client(), other.id, second), "0") << second;
  }
  // A name that starts with a combining mark is refused, with why.
  const auto who = signUp(client());
  const auto reply = client().send(protocol::kChangeName, changeNameFields(who.id, "\xe2\x83\x9dZed"));
  EXPECT_EQ(reply.body, "error: the name starts with a combining mark");
}

TEST_F(NamesTest, SqlLookingNamesAreStoredAndFoundLiterally) {
  const char* names[] = {"; DROP TABLE races; --", "100%_real", "1 OR 1=1 --", "\\x00 %%"};
  int track = 1;
  for (const char* name : names) {
    const auto who = player(name);
    ASSERT_EQ(upload(who, track++).status, 200) << name;
  }
  int track2 = 1;
  for (const char* name : names) {
    const auto list = raceList(track2++, 1);
    ASSERT_EQ(list.entries.size(), 1u) << name;
    EXPECT_EQ(list.entries[0].userName, name);
    const auto found = format::parseRaceList(search(name, 1));
    ASSERT_EQ(found.entries.size(), 1u) << name;
    EXPECT_EQ(found.entries[0].userName, name);
  }
  // Pattern characters match only themselves.
  EXPECT_EQ(search("%", 1), "NAN");
  EXPECT_EQ(search("_", 1), "NAN");
  const auto percent = format::parseRaceList(search("100%", 1));
  ASSERT_EQ(percent.entries.size(), 1u);
  EXPECT_EQ(percent.entries[0].userName, "100%_real");
  EXPECT_EQ(search("100_", 1), "NAN");
}

}  // namespace
}  // namespace dh::test

namespace dh::test {
namespace {

TEST_F(NamesTest, LookAlikesOfANameAreTakenAndANameIsStoredTrimmed) {
  const auto ann = player("Ann Lee");
  const auto bob = signUp(client());
  for (const char* lookAlike :
       {" Ann Lee", "Ann Lee ", "Ann  Lee", "Ann\xe2\x80\x8bLee", "\xd0\x90nn Lee",
        "\xd0\x90NN L\xd0\x95\xd0\x95", "Ann\xc2\xa0Lee",
        "\xef\xbc\xa1nn Lee",  // a full-width A
        "\xef\xbc\xa1\xef\xbd\x8e\xef\xbd\x8e\xe3\x80\x80\xef\xbc\xac\xef\xbd\x85\xef\xbd\x85",  // all of it
        "\xcc\x81"
        "Ann Lee"}) {  // a combining accent before it
    EXPECT_NE(changeName(client(), bob.id, lookAlike), "0") << lookAlike;
  }
  // a name of spaces is empty: the default name
  EXPECT_EQ(changeName(client(), bob.id, "   "), "0");
  EXPECT_EQ(changeName(client(), bob.id, "  Bo   Lee  "), "0");
  ASSERT_EQ(upload(bob, 2).status, 200);
  EXPECT_EQ(raceList(2, 1).entries.at(0).userName, "Bo Lee");
  // searched for the same way it is stored
  EXPECT_EQ(format::parseRaceList(search("  bo  lee", 1)).entries.size(), 1u);
  EXPECT_EQ(search("   ", 1), "NAN");
  // the length limit
  EXPECT_EQ(changeName(client(), bob.id, std::string(24, 'x')), "0");
  const auto tooLong = changeName(client(), bob.id, std::string(25, 'x'));
  EXPECT_EQ(tooLong, "error: the name is longer than 24 characters");
}

// The holder of an identity learns its account's name as the lists show it now (the sign-up's
// proposal, then each accepted rename in the letters it was typed in); an identity never handed
// out, and a form without a good identity, learn nothing and change nothing.
TEST_F(NamesTest, TheAccountNameIsToldByItsIdentityOnly) {
  const auto ann = signUp(client());
  const auto nameOf = [this](const std::string& id) {
    return client().send(protocol::kAccountName, {{"userid", id}});
  };
  EXPECT_EQ(nameOf(ann.id).body, ann.name);
  ASSERT_EQ(changeName(client(), ann.id, "  Ann   van Lee "), "0");
  EXPECT_EQ(nameOf(ann.id).body, "Ann van Lee");
  ASSERT_EQ(changeName(client(), ann.id, "ANN VAN LEE"), "0");
  const auto told = nameOf(ann.id);
  EXPECT_EQ(told.status, 200);
  EXPECT_EQ(told.body, "ANN VAN LEE");
  ASSERT_EQ(changeName(client(), ann.id, ""), "0");
  EXPECT_EQ(nameOf(ann.id).body, ann.name);

  struct Refused {
    std::string userid;
    int status;
    std::string body;
  };
  const Refused refused[] = {
      {"4294967297", 403, "error: unknown identity"},
      {"0", 400, "error: userid is out of range"},
      {std::to_string(protocol::kLargestIdentity + 1), 400, "error: userid is out of range"},
      {"Ann", 400, "error: userid is not a whole number"},
  };
  for (const Refused& r : refused) {
    const auto reply = nameOf(r.userid);
    EXPECT_EQ(reply.status, r.status) << r.userid;
    EXPECT_EQ(reply.body, r.body) << r.userid;
  }
  EXPECT_EQ(client().send(protocol::kAccountName, {}).body, "error: missing field userid");
  EXPECT_EQ(nameOf(ann.id).body, ann.name) << "nothing changed";
}

}  // namespace
}  // namespace dh::test
