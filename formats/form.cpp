/*
 * Writes and reads form bodies. Encoding escapes each name and value before joining them, so a "&"
 * or "=" inside a field cannot pass for a separator; parsing therefore splits on the raw
 * characters first and decodes each part afterwards. Repeated names stay separate fields, in body
 * order.
 */
#include "formats/form.hpp"

namespace dh::format {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string formEncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xE9 would be negative without this cast, and c >> 4
    // would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string formEncode(const Form& fields) {
  std::string body;
  for (const auto& field : fields) {
    if (!body.empty()) body += '&';
    body += formEncodeComponent(field.name);
    body += '=';
    body += formEncodeComponent(field.value);
  }
  return body;
}

std::optional<std::string> formDecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie inside the text: in "a%4", i is 1 and 3 >= 3, so it is refused.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<Form> parseForm(std::string_view body, std::size_t maxFields) {
  Form form;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view piece = body.substr(start, end - start);
    // After the last piece this is body.size() + 1, which ends the loop; an empty body thus gives
    // an empty form.
    start = end + 1;
    if (piece.empty()) continue;
    if (form.size() == maxFields) return std::nullopt;
    // Only the first "=" splits: "a=b=c" is the name "a" with the value "b=c".
    const std::size_t equals = piece.find('=');
    auto name = formDecodeComponent(piece.substr(0, equals));
    auto value =
        formDecodeComponent(equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    form.push_back({std::move(*name), std::move(*value)});
  }
  return form;
}

// The pointer leads into `form`, so it must not outlive it.
const std::string* findField(const Form& form, std::string_view name) {
  for (const auto& field : form)
    if (field.name == name) return &field.value;
  return nullptr;
}

}  // namespace dh::format
