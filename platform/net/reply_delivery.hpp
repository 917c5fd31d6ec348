#pragma once
// Handing finished requests to their callbacks on the game's thread, shared by the two HTTP
// clients (libcurl's worker threads on the desktop, the browser's fetch): a cancelled request's
// reply is dropped, and a callback may start or cancel requests while it runs.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <utility>

#include "platform/net/http_client.hpp"

namespace dh {

using ReplyCallbacks = std::map<RequestId, std::function<void(const HttpReply&)>>;
using ReadyReplies = std::deque<std::pair<RequestId, HttpReply>>;

// Calls the callback of every reply in `ready` that is still wanted; returns how many it called.
inline std::size_t deliverReplies(ReadyReplies& ready, ReplyCallbacks& callbacks) {
  std::size_t n = 0;
  for (auto& [id, reply] : ready) {
    auto it = callbacks.find(id);
    if (it == callbacks.end()) continue;  // cancelled
    auto fn = std::move(it->second);
    callbacks.erase(it);
    if (fn) fn(reply);
    ++n;
  }
  return n;
}

}  // namespace dh
