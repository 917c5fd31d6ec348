#include "shell/app_context.hpp"

namespace dh {

void AppContext::playSound(SharedSound s, int channel) {
  if (profile().flag(keys::kSoundOn)) sounds.play(*platform.audio, s, channel);
}

}  // namespace dh
