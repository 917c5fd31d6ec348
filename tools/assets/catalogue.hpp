// The manifest with its numbered families written out: one entry per file.
#pragma once

#include <string>
#include <vector>

#include "manifest.hpp"

namespace dh::assets {

struct ImageFile {
  std::string path;  // relative to the asset folder, e.g. "images/car7m.png"
  int width = 0;
  int height = 0;
  Look look = Look::Panel;
  Role role = Role::None;
  Icon icon = Icon::None;
  std::string caption;
  int index = 0;     // k of a numbered family (car index, place, track), 0 otherwise
  int carClass = 0;  // class index 1 to kClasses of the car pictures, 0 otherwise
  // Whether the picture has see-through parts; the backdrop and the start/finish strip cover
  // their whole rectangle.
  bool hasAlpha() const { return look != Look::Background && look != Look::StartFinish; }
};

std::vector<ImageFile> allImages();

}  // namespace dh::assets
