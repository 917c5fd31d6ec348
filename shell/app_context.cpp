#include "shell/app_context.hpp"

namespace dh {

void AppContext::playSound(SharedSound s, int channel) {
  if (profile().flag("SoundOn", false)) sounds.play(*platform.audio, s, channel);
}

}  // namespace dh
