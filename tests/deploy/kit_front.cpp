/*
 * Runs nginx from a temporary folder that belongs to this object. start works in a fixed order of
 * certificate, ports, rendered kit and nginx, because each step uses what the earlier ones made,
 * and the destructor stops nginx before deleting its files.
 */
#include "tests/deploy/kit_front.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/server/support/nginx_child.hpp"

namespace dh::test {
namespace {

// Keeps the shell from splitting a path at spaces; the path itself must hold no single quote.
std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

KitFront::KitFront(std::vector<unsigned short> instancePorts) : instancePorts_(std::move(instancePorts)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-kit-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then names the new folder. On failure folder_
  // stays empty, which start checks first.
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

KitFront::~KitFront() {
  stopNginx(pid_);
  // With an error code, remove_all reports file system errors there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool KitFront::start() {
  if (folder_.empty()) return (error_ = "no temporary folder"), false;
  if (!makeLoopbackCertificate(folder_, error_)) return false;
  httpPort_ = freeLoopbackPort();
  httpsPort_ = freeLoopbackPort();
  std::string render = DURNHOLT_SOURCE_DIR "/tests/deploy/render-kit " + quoted(folder_ / "kit") +
                       " 127.0.0.1 " + quoted(certificate()) + " " + quoted(folder_ / "key.pem") + " " +
                       std::to_string(httpPort_) + " " + std::to_string(httpsPort_);
  for (const auto port : instancePorts_) render += " " + std::to_string(port);
  render += " >" + quoted(folder_ / "render.log") + " 2>&1";
  if (std::system(render.c_str()) != 0) return (error_ = readAll(folder_ / "render.log")), false;
  pid_ = startNginx(folder_ / "kit", folder_ / "kit" / "nginx.conf", httpsPort_, error_);
  // startNginx is given the https port, so the plain http one is tested here.
  return pid_ > 0 && acceptsOnLoopback(httpPort_);
}

std::string KitFront::log() const {
  return readAll(folder_ / "kit" / "error.log") + readAll(folder_ / "kit" / "durnholt.error.log");
}

}  // namespace dh::test
