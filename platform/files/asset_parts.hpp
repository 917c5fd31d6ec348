#pragma once
// Parts of the asset folder that a build may fetch only when they are needed: the browser
// build starts with what the menu draws and loads a track's art, the cars' sheets, the music
// and the sharper pictures later. A part is named by its path in the asset folder, a file
// ("audio/music.wav") or a folder ("images/track3"). Where the whole folder is on disk (the
// desktop and headless builds) every part is there from the start.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace dh {

enum class PartState { Ready, Loading, Failed };

// The pictures of the screens, which the browser fetches right after its first load (what the
// start-up's advert interlude draws), while the game starts: every other scene waits for it.
inline constexpr const char* kScreensPart = "images";
// The shared sounds (shell/sounds.hpp), fetched beside the screens' pictures: the screens after
// the interlude play them, so they wait for them too.
inline constexpr const char* kSoundsPart = "audio";
// The fonts' Latin letters, every text but a name in another script: the same.
inline constexpr const char* kLettersPart = "fonts/latin";
// Everything the screens after the interlude wait for.
inline constexpr std::array<const char*, 3> kScreensNeed{kScreensPart, kSoundsPart, kLettersPart};

// Bytes of late parts: those in so far of all there are to fetch.
struct PartBytes {
  double got = 0;
  double all = 0;
};

class AssetParts {
 public:
  // The backend's fetcher: starts fetching the part when it is not there yet and tells how it
  // stands. A part that failed is fetched again when it is next needed.
  using Fetcher = std::function<PartState(const std::string& part)>;
  void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
  // The backend's count of the bytes of the parts it has fetched or is fetching.
  using Counter = std::function<PartBytes(const std::vector<std::string>& parts)>;
  void setCounter(Counter counter) { counter_ = std::move(counter); }

  PartState need(const std::string& part) const { return fetcher_ ? fetcher_(part) : PartState::Ready; }
  // All of them: Failed when one failed, else Loading while one is on its way, else Ready.
  PartState needAll(const std::vector<std::string>& parts) const;
  // How far the fetch of those parts has come; nothing to fetch where they are all on disk.
  PartBytes progress(const std::vector<std::string>& parts) const {
    return counter_ ? counter_(parts) : PartBytes{};
  }

 private:
  Fetcher fetcher_;
  Counter counter_;
};

}  // namespace dh
