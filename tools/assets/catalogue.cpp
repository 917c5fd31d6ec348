/*
 * Flattens the manifest's constant tables into one list of owned strings and sizes: single
 * pictures first, then numbered families, then both car picture families, class by class.
 */
#include "catalogue.hpp"

namespace dh::assets {

namespace {
std::string classPicturePath(ClassPath path, const race::CarClass& c, int car) {
  const std::string k = std::to_string(car);
  // Every other ClassPath value falls through to the garage naming, so a new value needs its own
  // branch.
  if (path == ClassPath::SheetByCode) return "images/car" + k + std::string(c.code) + ".png";
  return "images/" + std::string(c.imagePrefix) + k + ".png";
}

void addClassFamily(const ClassFamily& f, std::vector<ImageFile>& out) {
  for (const race::CarClass& c : kCarClasses) {
    for (int car = 1; car <= kCarsPerClass; ++car) {
      ImageFile file;
      file.path = classPicturePath(f.path, c, car);
      file.width = f.width;
      file.height = f.height;
      file.look = f.look;
      // Car numbers restart at 1 in each class, so only index and carClass together identify a
      // car.
      file.index = car;
      file.carClass = c.index;
      out.push_back(std::move(file));
    }
  }
}
}  // namespace

std::vector<ImageFile> allImages() {
  std::vector<ImageFile> out;
  out.reserve(imageCount());
  for (const ImageSpec& s : kImages) {
    // Filled by position, so this order must follow ImageFile's fields; the closing zeros are
    // index and carClass.
    out.push_back(
        {std::string(s.path), s.width, s.height, s.look, s.role, s.icon, std::string(s.caption), 0, 0});
  }
  for (const ImageFamily& f : kFamilies) {
    // The last number is included: cups 1 to 12 give twelve files.
    for (int k = f.first; k <= f.last; ++k) {
      ImageFile file;
      file.path = std::string(f.prefix) + std::to_string(k) + std::string(f.suffix);
      file.width = f.width;
      file.height = f.height;
      file.look = f.look;
      file.index = k;
      out.push_back(std::move(file));
    }
  }
  for (const ClassFamily& f : kClassFamilies) addClassFamily(f, out);
  return out;
}

}  // namespace dh::assets
