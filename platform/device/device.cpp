/*
 * Records each address before trying to open it, and announces changes of controls.
 */
#include "platform/device/device.hpp"

#include "log/log.hpp"

namespace dh {

bool Device::openUrl(const std::string& url) {
  opened_.push_back(url);
  log::info("device", "opening ", url);
  return opener_ ? opener_(url) : true;
}

void Device::setKeyboard(bool has) {
  if (has == keyboard_) return;
  // Set before telling, so listeners read the new value.
  keyboard_ = has;
  inputKind_.tell();
}

}  // namespace dh
