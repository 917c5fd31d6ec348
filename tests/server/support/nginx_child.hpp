#pragma once
// nginx as a child of a test, from a configuration the test wrote in a folder of its own, and
// the loopback ports it is given.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace dh::test {

// A loopback port nobody listens on right now.
unsigned short freeLoopbackPort();
// True when something accepts connections on 127.0.0.1:port.
bool acceptsOnLoopback(unsigned short port);

// A certificate for 127.0.0.1 (its own authority, valid for a day) as folder/cert.pem with its
// key folder/key.pem; false with `error` set when openssl failed.
bool makeLoopbackCertificate(const std::filesystem::path& folder, std::string& error);

// Starts `nginx -p folder/ -c conf` (errors logged to folder/error.log) and waits until it
// accepts on `port`: its pid, or -1 with `error` set when it ended or did not listen in 10 s.
pid_t startNginx(const std::filesystem::path& folder, const std::filesystem::path& conf, unsigned short port,
                 std::string& error);
// SIGQUIT (the workers finish what they serve) and wait.
void stopNginx(pid_t pid);

}  // namespace dh::test
