#pragma once
// A Beast body that sends a shared, immutable text without copying it: the same recording
// goes out to every player who downloads it. The body may be the tail of its text (a recording
// kept behind the head of its reply).
#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace dh::server {

struct SharedText {
  SharedText() = default;
  SharedText(std::shared_ptr<const std::string> text, std::size_t from = 0)
      : text(std::move(text)), from(from) {}
  std::size_t size() const { return text ? text->size() - from : 0; }

  std::shared_ptr<const std::string> text;
  std::size_t from = 0;  // where the body begins in `text`
};

struct SharedTextBody {
  using value_type = SharedText;

  static std::uint64_t size(const value_type& body) { return body.size(); }

  class writer {
   public:
    using const_buffers_type = boost::asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body) : body_(body) {}

    void init(boost::beast::error_code& ec) { ec = {}; }

    boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
      ec = {};
      if (sent_ || body_.size() == 0) return boost::none;
      sent_ = true;
      return std::make_pair(const_buffers_type(body_.text->data() + body_.from, body_.size()), false);
    }

   private:
    const value_type& body_;
    bool sent_ = false;
  };
};

}  // namespace dh::server
