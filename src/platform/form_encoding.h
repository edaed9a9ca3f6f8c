#pragma once
// The body of an HTML form as it goes on the wire
// (application/x-www-form-urlencoded): "name=value" pairs joined by "&", in
// the order given. Every byte but the unreserved ones (letters, digits,
// "-", ".", "_", "~") is written as "%XX", a space as "%20", so UTF-8 text
// passes unchanged in meaning whatever it holds.

#include <string>
#include <string_view>

#include "platform/http.h"

namespace platform {

std::string percentEncode(std::string_view text);
std::string encodeForm(const FormFields& fields);

}  // namespace platform
