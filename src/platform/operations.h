#pragma once
// Operations callable by name with one argument: button bindings, the upward
// notification and calls between screens all go through these tables.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct CellPosition {
  std::int32_t x = 0, y = 0;
  friend bool operator==(CellPosition a, CellPosition b) { return a.x == b.x && a.y == b.y; }
};

struct IntPair {
  std::int32_t first = 0, second = 0;
  friend bool operator==(IntPair a, IntPair b) { return a.first == b.first && a.second == b.second; }
};

// The one argument of an operation: nothing, an integer, a cell position, a
// text or a pair of integers.
using Arg = std::variant<std::monostate, std::int32_t, CellPosition, std::string, IntPair>;

std::string describeArg(const Arg& arg);

class Script;
template <class T>
class OperationTableBuilder;

class OperationTable {
 public:
  using Invoker = std::function<void(Script&, const Arg&)>;
  struct Entry {
    std::string name;
    Invoker invoke;
    const char* argKind;  // "none", "int", "cell", "text", "pair"
  };

  // Builds the table of a script class:
  //   static const OperationTable table = OperationTable::of<Door>()
  //       .add("Open", &Door::Open)
  //       .add("Knock", &Door::Knock)
  //       .done();
  template <class T>
  static OperationTableBuilder<T> of();

  // Adds one operation by hand (for names made at run time).
  void addEntry(std::string name, const char* argKind, Invoker invoke) {
    entries_.push_back({std::move(name), std::move(invoke), argKind});
  }
  // Appends the operations of a base class's table.
  OperationTable& inherit(const OperationTable& base);

  const Entry* find(std::string_view name) const;
  const std::vector<Entry>& entries() const { return entries_; }

  // Converts an argument to the type an operation takes. An integer given to
  // an operation that takes a text arrives as its decimal text and the other
  // way round; anything else that does not fit arrives as the type's default
  // value, with a log line.
  template <class V>
  static V argAs(const Arg& arg);

 private:
  template <class T>
  friend class OperationTableBuilder;
  std::vector<Entry> entries_;
};

namespace detail {
template <class V>
constexpr const char* kindNameOf() {
  if constexpr (std::is_same_v<V, std::int32_t>)
    return "int";
  else if constexpr (std::is_same_v<V, CellPosition>)
    return "cell";
  else if constexpr (std::is_same_v<V, std::string>)
    return "text";
  else
    return "pair";
}
void logArgMismatch(const Arg& arg, const char* wanted);
bool textToInt(const std::string& text, std::int32_t& out);
}  // namespace detail

template <class V>
V OperationTable::argAs(const Arg& arg) {
  if (const V* v = std::get_if<V>(&arg)) return *v;
  if constexpr (std::is_same_v<V, std::string>) {
    if (const auto* i = std::get_if<std::int32_t>(&arg)) return std::to_string(*i);
  } else if constexpr (std::is_same_v<V, std::int32_t>) {
    std::int32_t out = 0;
    if (const auto* s = std::get_if<std::string>(&arg); s && detail::textToInt(*s, out)) return out;
  }
  if (!std::holds_alternative<std::monostate>(arg)) detail::logArgMismatch(arg, detail::kindNameOf<V>());
  return V{};
}

template <class T>
class OperationTableBuilder {
 public:
  OperationTableBuilder&& add(std::string name, void (T::*fn)()) && {
    return push(std::move(name), "none", [fn](Script& s, const Arg&) { (static_cast<T&>(s).*fn)(); });
  }
  OperationTableBuilder&& add(std::string name, void (T::*fn)(std::int32_t)) && {
    return push(std::move(name), "int",
                [fn](Script& s, const Arg& a) { (static_cast<T&>(s).*fn)(OperationTable::argAs<std::int32_t>(a)); });
  }
  OperationTableBuilder&& add(std::string name, void (T::*fn)(CellPosition)) && {
    return push(std::move(name), "cell",
                [fn](Script& s, const Arg& a) { (static_cast<T&>(s).*fn)(OperationTable::argAs<CellPosition>(a)); });
  }
  OperationTableBuilder&& add(std::string name, void (T::*fn)(const std::string&)) && {
    return push(std::move(name), "text",
                [fn](Script& s, const Arg& a) { (static_cast<T&>(s).*fn)(OperationTable::argAs<std::string>(a)); });
  }
  OperationTableBuilder&& add(std::string name, void (T::*fn)(IntPair)) && {
    return push(std::move(name), "pair",
                [fn](Script& s, const Arg& a) { (static_cast<T&>(s).*fn)(OperationTable::argAs<IntPair>(a)); });
  }
  OperationTable done() && { return std::move(table_); }

 private:
  OperationTableBuilder&& push(std::string name, const char* kind, OperationTable::Invoker invoke) {
    table_.entries_.push_back({std::move(name), std::move(invoke), kind});
    return std::move(*this);
  }
  OperationTable table_;
};

template <class T>
OperationTableBuilder<T> OperationTable::of() {
  return OperationTableBuilder<T>();
}

}  // namespace platform
