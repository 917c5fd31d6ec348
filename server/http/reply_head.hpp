#pragma once
// The header fields of the service's replies in one place: the replies made for each request
// and the heads the stores keep in front of their recordings (ReplyHead) carry the same.
#include <boost/beast/http.hpp>
#include <cstddef>
#include <string>

#include "server/service/race_service.hpp"

namespace dh::server {

// What every reply carries, whatever answers it: the service's name, and no guessing of the
// content's type by a browser (a player's name in a text reply must never run as a page).
template <class Fields>
void setCommonHeaders(boost::beast::http::header<false, Fields>& head) {
  head.set(boost::beast::http::field::server, "durnholt-server");
  head.set("X-Content-Type-Options", "nosniff");
}

// The fields of a reply of the service's: what its ServiceReply says, and the common ones.
template <class Fields>
void setReplyFields(boost::beast::http::header<false, Fields>& head, const ServiceReply& reply) {
  head.set(boost::beast::http::field::content_type, reply.contentType);
  for (const auto& [name, value] : reply.headers) head.set(name, value);
  setCommonHeaders(head);
}

// The head of a download's reply to a keep-alive HTTP/1.1 GET, the way the service answers it
// when it makes the reply on the spot: status line, fields and the blank line.
std::string recordingReplyHead(std::size_t recordingBytes);

// Whether a request takes a reply with that head.
template <class Request>
bool takesRecordingReplyHead(const Request& request) {
  return request.method() == boost::beast::http::verb::get && request.version() == 11 && request.keep_alive();
}

}  // namespace dh::server
