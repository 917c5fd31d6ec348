// What every online screen does with the device back key, and that each of them builds its
// furniture (the title of the screen and the coin panel) whatever the globals hold.
#include "tests/online/online_fixture.hpp"

namespace dh::testing {
namespace {

TEST(OnlineScreens, BackKeyAndTitles) {
  const struct {
    const char* scene;
    const char* title;  // empty: the screen has none
    const char* afterBack;
    bool alertFirst = false;  // an alert is open (no service answers): the back key closes it first
  } cases[] = {
      {"update", "images/titlesetup.png", "multi"},
      {"multi", "images/titlemulti.png", "menu"},
      {"downloadrace", "", "multi", true},
      {"searchrace", "", "multi"},
      {"download", "images/titledownload.png", "download"},
      {"multiracesettings", "images/titleracesettings.png", "multi"},
      {"multiresults", "images/titleresult.png", "multi"},
      {"upload", "images/titleupload.png", "upload"},
      {"uploadcomplete", "images/titleuploadcomplete.png", "multi"},
      {"uploaderror", "images/titleerror.png", "multi"},
      {"300rule", "images/title300.png", "multi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    HeadlessGame g({.ads = AdFill::None, .seedProfile = [](Profile& p) {
                      p.setFlag("ShowAds", false);
                      p.setNumber("UserID", 57);
                      p.setText("UserName", "Player157");
                    }});
    // Within the first half second: the upload screen moves on by itself after it.
    ASSERT_EQ(g.run(std::string("open ") + c.scene), "ok");
    g.wait(300);
    if (*c.title) {
      EXPECT_GT(imageAlpha(g, c.title), 0) << g.scene() << " " << g.run("objects");
      EXPECT_GT(imageAlpha(g, "images/moneybg.png"), 0);
    } else {
      EXPECT_GT(imageAlpha(g, "images/butbacksmall.png"), 0);
    }
    maybeShot(g, std::string("open-") + c.scene);
    EXPECT_EQ(g.run("alert") != "none", c.alertFirst) << g.run("alert");
    if (c.alertFirst) {
      ASSERT_EQ(g.run("key back"), "ok");
      EXPECT_EQ(g.run("alert"), "none");
      EXPECT_EQ(g.scene(), c.scene);
    }
    ASSERT_EQ(g.run("key back"), "ok");
    EXPECT_EQ(g.scene(), c.afterBack);
  }
}

}  // namespace
}  // namespace dh::testing
