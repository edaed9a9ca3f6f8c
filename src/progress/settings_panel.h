#pragma once
// The settings panel ("Prefabs/PanelSettings"): a row for each of the
// player's options, in the order of the options' table, each with its name,
// its one-line explanation and a switch, or a button for each choice of an
// option that has more than two (the theme). The rows show the stored options
// when the panel is built and again whenever an option changes; a touch
// stores the option and tells every script at once. The screen that shows the
// panel says what closing it does: the settings screen goes back to the
// title, the play screen takes the panel off its grid.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/script.h"
#include "progress/play_options.h"

namespace platform {
class ScriptRegistry;
class Widget;
}  // namespace platform

// The text keys of an option's choices, by value; empty for a switch.
std::vector<std::string_view> choiceKeys(OptionId id);

class SettingsPanel : public platform::Script {
 public:
  static constexpr char kTemplate[] = "Prefabs/PanelSettings";
  static constexpr char kSwitchRow[] = "Prefabs/SettingsSwitchRow";
  static constexpr char kChoiceRow[] = "Prefabs/SettingsChoiceRow";
  // The rows are named "Option0", "Option1" … in the table's order.
  static constexpr char kRowPrefix[] = "Option";

  const platform::OperationTable& operations() const override;
  void awake() override;
  void update() override;
  void onOptionsChanged() override;

  // The switch of row `index` flips its option; on a row of choices the next
  // choice is taken. An index with no row is logged and changes nothing.
  void ButtonOption(std::int32_t index);
  // Row `first` takes its choice `second`.
  void ButtonOptionChoice(platform::IntPair indexAndChoice);
  // The way back, and the back key.
  void CloseSettings();

  // What closing does; until it is set, closing is logged and nothing else.
  void setOnClose(std::function<void()> close) { onClose_ = std::move(close); }
  // Over another screen the dimmer under the card shows and takes every touch.
  void setDimmed(bool dimmed);

  std::size_t rowCount() const { return rows_.size(); }
  // The value row `index` draws: 1 for a switch whose knob is at the right,
  // the filled choice of a row of choices; -1 for no such row or none filled.
  std::int32_t shownValue(std::size_t index) const;

 private:
  struct Row {
    const OptionInfo* info = nullptr;
    platform::Widget* widget = nullptr;
    platform::Widget* track = nullptr;  // a switch's "Switch"
    platform::Widget* knob = nullptr;   // its "Curseur"
    std::vector<platform::Widget*> choices;
  };

  void build();
  // Gives the column of rows its height, so the list scrolls over all of them.
  void fitRows();
  void show(const PlayOptions& options);
  void take(const OptionInfo& info, std::int32_t value);
  const Row* rowAt(std::int32_t index, const char* what) const;

  std::vector<Row> rows_;
  platform::Widget* list_ = nullptr;    // "Liste", the scroll view
  platform::Widget* column_ = nullptr;  // "Lignes", its content
  std::function<void()> onClose_;
  bool closing_ = false;
};

void registerSettingsScripts(platform::ScriptRegistry& registry);
