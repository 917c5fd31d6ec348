/*
 * Prepares a private folder, then fills it with a certificate and an nginx configuration and runs
 * nginx on them. The constructor only makes the folder, and start() does the rest, stopping at the
 * first failure with its reason in error_. The destructor ends nginx before it deletes the folder,
 * since the configuration points the logs, pid file and temporary files there.
 */
#include "tests/server/support/tls_front.hpp"

#include <pwd.h>
#include <unistd.h>

#include <fstream>

#include "tests/server/support/nginx_child.hpp"

namespace dh::test {

TlsFront::TlsFront(unsigned short servicePort) : servicePort_(servicePort) {
  std::string pattern = (std::filesystem::temp_directory_path() / "durnholt-tls-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place; on failure folder_ stays empty, which
  // start() reports.
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

TlsFront::~TlsFront() {
  stopNginx(pid_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool TlsFront::start() {
  if (folder_.empty()) return (error_ = "no temporary folder"), false;
  const std::string dir = folder_.string();
  if (!makeLoopbackCertificate(folder_, error_)) return false;

  port_ = freeLoopbackPort();
  // nginx creates the last level of each temporary path itself, but not this parent.
  std::filesystem::create_directories(folder_ / "temp");
  // Run as root (the CI runs the suite so), nginx would hand its workers to "nobody", who may
  // not read this folder; the workers stay with the test's user instead.
  const passwd* user = getpwuid(geteuid());
  std::ofstream conf(folder_ / "nginx.conf");
  if (geteuid() == 0 && user) conf << "user " << user->pw_name << ";\n";
  // With the daemon off, nginx stays in the foreground instead of forking away from the process
  // that was started.
  conf << "daemon off;\nworker_processes 1;\npid " << dir << "/nginx.pid;\nerror_log " << dir
       << "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
       << "  access_log " << dir << "/access.log;\n"
       << "  client_body_temp_path " << dir << "/temp/body;\n  proxy_temp_path " << dir << "/temp/proxy;\n"
       << "  fastcgi_temp_path " << dir << "/temp/fastcgi;\n  uwsgi_temp_path " << dir << "/temp/uwsgi;\n"
       << "  scgi_temp_path " << dir << "/temp/scgi;\n"
       << "  upstream durnholt_pool { server 127.0.0.1:" << servicePort_ << "; keepalive 8; }\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << " ssl;\n"
       << "    ssl_certificate " << dir << "/cert.pem;\n    ssl_certificate_key " << dir << "/key.pem;\n"
       << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
       << "    location / { include " << DURNHOLT_SOURCE_DIR << "/deploy/nginx/durnholt-proxy.conf; }\n"
       << "  }\n}\n";
  // Closing flushes the text to disk before nginx reads it.
  conf.close();

  pid_ = startNginx(folder_, folder_ / "nginx.conf", port_, error_);
  return pid_ > 0;
}

}  // namespace dh::test
