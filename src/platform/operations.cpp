#include "platform/operations.h"

#include <charconv>

#include "platform/log.h"

namespace platform {

std::string describeArg(const Arg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    // Appended piece by piece: g++ 12 warns wrongly about chained + here.
    static std::string pair(char open, std::int32_t a, std::int32_t b, char close) {
      std::string out(1, open);
      out += std::to_string(a);
      out += ", ";
      out += std::to_string(b);
      out += close;
      return out;
    }
    std::string operator()(CellPosition p) const { return pair('(', p.x, p.y, ')'); }
    std::string operator()(const std::string& s) const {
      std::string out(1, '"');
      out += s;
      out += '"';
      return out;
    }
    std::string operator()(IntPair p) const { return pair('[', p.first, p.second, ']'); }
  };
  return std::visit(Visitor{}, arg);
}

OperationTable& OperationTable::inherit(const OperationTable& base) {
  for (const auto& entry : base.entries_)
    if (!find(entry.name)) entries_.push_back(entry);
  return *this;
}

const OperationTable::Entry* OperationTable::find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

namespace detail {

void logArgMismatch(const Arg& arg, const char* wanted) {
  Log::warning("operation argument " + describeArg(arg) + " does not fit the expected type (" + wanted +
               "); the default value is used");
}

bool textToInt(const std::string& text, std::int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace detail
}  // namespace platform
