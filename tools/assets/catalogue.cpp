/*
 * Writes the manifest's tables out as one flat list, single pictures first in table order, then
 * each numbered family from first to last inclusive: "images/cup" with 1 to 12 gives
 * images/cup1.png to images/cup12.png.
 */
#include "catalogue.hpp"

namespace dh::assets {

std::vector<ImageFile> allImages() {
  std::vector<ImageFile> out;
  out.reserve(imageCount());
  for (const ImageSpec& s : kImages) {
    out.push_back(
        {std::string(s.path), s.width, s.height, s.look, s.role, s.icon, std::string(s.caption), 0, 0});
  }
  for (const ImageFamily& f : kFamilies) {
    for (int k = f.first; k <= f.last; ++k) {
      ImageFile file;
      file.path = std::string(f.prefix) + std::to_string(k) + std::string(f.suffix);
      file.width = f.width;
      file.height = f.height;
      file.look = f.look;
      file.index = k;
      file.carClass = f.carClass;
      out.push_back(std::move(file));
    }
  }
  return out;
}

}  // namespace dh::assets
