/*
 * Passes the context's profile, sound and file requests on to the platform's services; playSound
 * looks the setting up on each call, so a change applies from the next sound.
 */
#include "shell/app_context.hpp"

#include "platform/files/files.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"

namespace dh {

Profile AppContext::profile() {
  return Profile(platform.store.open(kProfileBox));
}

void AppContext::playSound(SharedSound s, int channel) {
  if (profile().flag(keys::kSoundOn)) sounds.play(platform.audio, s, channel);
}

bool doesFileExist(AppContext& ctx, std::string_view name) {
  // The default folder is named here because the header only forward-declares Folder, without its
  // values.
  return doesFileExist(ctx, name, Folder::Temporary);
}

bool doesFileExist(AppContext& ctx, std::string_view name, Folder folder) {
  return ctx.platform.files.exists(name, folder);
}

}  // namespace dh
