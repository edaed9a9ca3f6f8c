/*
 * Turns a command into one short text by visiting the variant with an overload for each
 * alternative. A new alternative in Command does not compile until it gets its own text here.
 */
#include "platform/commands.h"

namespace platform {

std::string describeCommand(const Command& command) {
  struct Describe {
    std::string operator()(const Digit& d) const { return "Digit " + std::to_string(d.n); }
    std::string operator()(const Mark& m) const { return "Mark " + std::to_string(m.n); }
    std::string operator()(const Erase&) const { return "Erase"; }
    std::string operator()(const Undo&) const { return "Undo"; }
    std::string operator()(const Move& m) const { return "Move " + std::to_string(m.dx) + "," + std::to_string(m.dy); }
    std::string operator()(const FocusNext&) const { return "FocusNext"; }
    std::string operator()(const FocusPrevious&) const { return "FocusPrevious"; }
    std::string operator()(const Activate&) const { return "Activate"; }
    std::string operator()(const FullScreen&) const { return "FullScreen"; }
    // The std::string has to come first: a bare literal plus a char would move the pointer instead
    // of appending the letter.
    std::string operator()(const Letter& l) const { return std::string("Letter ") + l.c; }
  };
  return std::visit(Describe{}, command);
}

}  // namespace platform
