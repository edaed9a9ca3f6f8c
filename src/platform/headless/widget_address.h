#pragma once
// Addresses a script names widgets by: a name ("ButtonPlay"), a child path
// from the screen root ("Zone/Card/ButtonPlay"), a name with a child path
// below it ("BoutonNiveau2/Button"), and at any step an index among the
// siblings that share a name ("PrefabPanelLevelButtonsLine[1]/BoutonNiveau2",
// counted from 0). See docs/headless.md.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace platform {

struct Addressed {
  Widget* widget = nullptr;
  // The address cannot be read (an index that is no number or does not fit,
  // an empty step, too many steps): no widget ever answers to it.
  bool malformed = false;
  // Without a widget: why the address is malformed, or which index went past
  // the siblings of its name; empty when nothing answers to a readable address.
  std::string why;
};

// The most steps and the largest index an address may hold.
inline constexpr std::size_t kMaxAddressSteps = 64;
inline constexpr long long kMaxAddressIndex = 99999;

// The widget an address names: a child path from the screen root first, then
// the first widget of the first step's name (screen, overlay, kept objects)
// below which the rest of the path leads, then a widget whose whole name is
// the address. A step without an index takes the first sibling of its name
// through which the rest of the path leads.
Addressed findAddressed(const Engine& engine, std::string_view address);

// An address that findAddressed takes back to `w` (its path from its root,
// with an index where siblings share its name); empty when none does.
std::string addressOf(const Engine& engine, const Widget& w);

}  // namespace platform
