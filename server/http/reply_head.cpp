/*
 * Serializes a bodiless Beast response whose declared length is that of the recording to follow.
 */
#include "server/http/reply_head.hpp"

#include <sstream>

namespace dh::server {

std::string recordingReplyHead(std::size_t recordingBytes) {
  boost::beast::http::response<boost::beast::http::empty_body> reply{boost::beast::http::status::ok, 11};
  setReplyFields(reply, ServiceReply{});
  // HTTP/1.1 persists by default, so this adds no Connection field.
  reply.keep_alive(true);
  reply.content_length(recordingBytes);
  std::ostringstream head;
  head << reply.base();
  return head.str();
}

}  // namespace dh::server
