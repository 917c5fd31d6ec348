#pragma once
// The header fields of the service's replies in one place: the replies made for each request
// and the heads the stores keep in front of their recordings (ReplyHead) carry the same.
#include <boost/beast/http.hpp>
#include <cstddef>
#include <string>

#include "server/service/race_service.hpp"

namespace dh::server {

template <class Fields>
void setReplyFields(boost::beast::http::header<false, Fields>& head, const ServiceReply& reply) {
  head.set(boost::beast::http::field::server, "durnholt-server");
  head.set(boost::beast::http::field::content_type, reply.contentType);
  for (const auto& [name, value] : reply.headers) head.set(name, value);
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
