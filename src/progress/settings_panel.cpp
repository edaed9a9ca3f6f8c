/*
 * Builds a list of option rows from the option table, draws the stored values on them and turns
 * touches into stored changes. On awake the rows are created first and then coloured by show,
 * which works only on the rows it finds. A touch passes through rowAt and a value calculation to
 * take, which writes the store and announces the change; the rows are redrawn from the store when
 * onOptionsChanged runs, not by the touch itself. The store is therefore the only source of
 * values, and the panel keeps no copy of them. Closing is left to a callback that runs at most
 * once.
 */
#include "progress/settings_panel.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/preferences.h"
#include "platform/widget.h"

using platform::Log;
using platform::Widget;

namespace {

// A switch that is on, and the choice taken, are filled with the game's blue.
constexpr platform::Color kOn{0x3B, 0x6F, 0xE0, 0xFF};
constexpr platform::Color kOffTrack{0xC9, 0xD2, 0xE3, 0xFF};
// A free choice has this fill with its label in kOn; the chosen one has kOn as its fill and a
// white label.
constexpr platform::Color kChoiceFree{0xE8, 0xED, 0xF7, 0xFF};
constexpr platform::Color kWhite{0xFF, 0xFF, 0xFF, 0xFF};
// The knob's distance to the track's end.
constexpr float kKnobInset = 10;

// The options as stored; all off, and said once, for an engine without a store.
PlayOptions storedOptions(platform::Engine& engine) {
  if (const platform::PreferenceStore* prefs = engine.services().prefs) return readPlayOptions(*prefs);
  Log::warning("settings: no preference store; every option shows off");
  return {};
}

// Sets the key only; build calls refreshTexts once all the keys of a row are in place. A missing
// widget, or one without a label, is passed over.
void setKeyedText(Widget* label, std::string_view key) {
  if (!label || !label->label) return;
  label->label->textKey = std::string(key);
}

}  // namespace

// The position in the list is the stored value, so the order must follow the Theme enumerators.
std::vector<std::string_view> choiceKeys(OptionId id) {
  if (id == OptionId::Theme) return {"^THEME_LIGHT", "^THEME_DARK", "^THEME_SYSTEM"};
  return {};
}

const platform::OperationTable& SettingsPanel::operations() const {
  // Static, so the table is built on the first call and shared by all panels.
  static const platform::OperationTable table = platform::OperationTable::of<SettingsPanel>()
                                                    .add("ButtonOption", &SettingsPanel::ButtonOption)
                                                    .add("ButtonOptionChoice", &SettingsPanel::ButtonOptionChoice)
                                                    .add("CloseSettings", &SettingsPanel::CloseSettings)
                                                    .done();
  return table;
}

void SettingsPanel::awake() {
  list_ = widget().findDescendant("Liste");
  // Without a list the column stays null; build then makes no rows, and the show that follows has
  // nothing to draw.
  column_ = list_ ? list_->scrollContent() : nullptr;
  if (!column_) Log::warning("settings: no list \"Liste\" with its rows' column; the options are not shown");
  build();
  show(storedOptions(engine()));
}

void SettingsPanel::build() {
  rows_.clear();
  if (!column_) return;
  const auto& table = optionTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const OptionInfo& info = table[i];
    const bool isSwitch = info.choices == 2;
    Widget* w = engine().instantiate(isSwitch ? kSwitchRow : kChoiceRow, *column_);
    if (!w) {
      Log::error("settings: no row for the option \"" + std::string(info.key) + "\"");
      continue;
    }
    w->setName(kRowPrefix + std::to_string(i));
    Row row;
    // The table lives as long as the program, so the row can keep a pointer into it.
    row.info = &info;
    row.widget = w;
    setKeyedText(w->findChild("Titre"), info.titleKey);
    setKeyedText(w->findChild("Texte"), info.detailKey);
    const auto index = static_cast<std::int32_t>(i);
    if (isSwitch) {
      row.track = w->findChild("Switch");
      row.knob = row.track ? row.track->findChild("Curseur") : nullptr;
      // Every switch row comes from the same template, so the argument of its button is what tells
      // ButtonOption which option was touched.
      if (row.track && row.track->button)
        for (auto& binding : row.track->button->bindings) binding.arg = index;
      if (!row.knob) Log::warning("settings: the row of \"" + std::string(info.key) + "\" has no switch");
    } else {
      const std::vector<std::string_view> keys = choiceKeys(info.id);
      // Stops at the first missing number, so the template must number its choices from 0 without
      // a gap. Buttons beyond the option's choices are hidden and left out of the row, which lets
      // a template offer more than an option needs.
      for (std::int32_t k = 0;; ++k) {
        Widget* choice = w->findChild("Choix/Choix" + std::to_string(k));
        if (!choice) break;
        const bool used = k < info.choices;
        choice->setActive(used);
        if (!used) continue;
        // The pair carries the option's place in the table and the choice: the theme stands at 6,
        // so its dark button sends 6 and 1.
        if (choice->button)
          for (auto& binding : choice->button->bindings) binding.arg = platform::IntPair{index, k};
        if (static_cast<std::size_t>(k) < keys.size()) setKeyedText(choice->findChild("Label"), keys[k]);
        row.choices.push_back(choice);
      }
      if (static_cast<std::int32_t>(row.choices.size()) < info.choices)
        Log::error("settings: the row of \"" + std::string(info.key) + "\" shows " +
                   std::to_string(row.choices.size()) + " of its " + std::to_string(info.choices) + " choices");
    }
    engine().refreshTexts(*w);
    rows_.push_back(std::move(row));
  }
  // Comes last, since the height is summed from the finished rows.
  fitRows();
}

// Adds the heights of the visible children and one spacing between each two: three rows of 80 with
// a spacing of 10 give 260. The width is kept.
void SettingsPanel::fitRows() {
  if (!column_) return;
  float height = 0;
  int shown = 0;
  for (const auto& child : column_->children()) {
    // A child waiting to be destroyed may still be among the children, and counting it would leave
    // empty space at the end of the list.
    if (!child->activeSelf() || child->destroyPending()) continue;
    height += child->sizeDelta().y;
    ++shown;
  }
  if (shown > 1 && column_->stack) height += column_->stack->spacing * static_cast<float>(shown - 1);
  column_->setSizeDelta({column_->sizeDelta().x, height});
  // The first rows in view.
  if (list_) list_->setNormalizedScrollPosition({0, 1});
}

void SettingsPanel::show(const PlayOptions& options) {
  for (const Row& row : rows_) {
    const std::int32_t value = options.value(row.info->id);
    if (row.knob) {
      const bool on = value != 0;
      row.track->setColor(on ? kOn : kOffTrack);
      const float end = on ? 1.0f : 0.0f;
      // Anchor and pivot both move to the same end of the track, so the offset below is the gap
      // between the knob's edge and that end, whatever the track's width. It is negative at the
      // right and positive at the left, pointing inward both times.
      row.knob->setAnchors({end, 0.5f}, {end, 0.5f});
      row.knob->setPivot({end, 0.5f});
      row.knob->setAnchoredPosition({on ? -kKnobInset : kKnobInset, 0});
    }
    for (std::size_t k = 0; k < row.choices.size(); ++k) {
      const bool chosen = static_cast<std::int32_t>(k) == value;
      row.choices[k]->setColor(chosen ? kOn : kChoiceFree);
      if (Widget* label = row.choices[k]->findChild("Label"); label && label->label)
        label->label->color = chosen ? kWhite : kOn;
    }
  }
}

// Reads the store afresh, so a change made outside this panel shows as well.
void SettingsPanel::onOptionsChanged() { show(storedOptions(engine())); }

// Answers from what the widgets look like, not from the store, so it tells what the player sees.
std::int32_t SettingsPanel::shownValue(std::size_t index) const {
  if (index >= rows_.size()) return -1;
  const Row& row = rows_[index];
  // show puts the anchor at 0 or 1, so the middle separates off from on.
  if (row.knob) return row.knob->anchorMin().x > 0.5f ? 1 : 0;
  for (std::size_t k = 0; k < row.choices.size(); ++k)
    if (row.choices[k]->color() == kOn) return static_cast<std::int32_t>(k);
  return -1;
}

// `what` is the start of the warning's text. The pointer returned leads into rows_ and holds until
// build runs again.
const SettingsPanel::Row* SettingsPanel::rowAt(std::int32_t index, const char* what) const {
  if (index >= 0 && static_cast<std::size_t>(index) < rows_.size()) return &rows_[static_cast<std::size_t>(index)];
  Log::warning(std::string("settings: ") + what + " of row " + std::to_string(index) + ", which there is not; " +
               std::to_string(rows_.size()) + " rows");
  return nullptr;
}

void SettingsPanel::ButtonOption(std::int32_t index) {
  const Row* row = rowAt(index, "the switch");
  if (!row) return;
  // The next value follows from the stored one, with the remainder leading back to the start: a
  // switch at 1 gives 2 % 2 = 0, and the theme at 2 gives 3 % 3 = 0.
  take(*row->info, (storedOptions(engine()).value(row->info->id) + 1) % row->info->choices);
}

void SettingsPanel::ButtonOptionChoice(platform::IntPair indexAndChoice) {
  const Row* row = rowAt(indexAndChoice.first, "a choice");
  if (!row) return;
  // Refused here because storeOption would store an impossible choice as 0, and a bad argument
  // would then replace the player's setting with the first choice.
  if (indexAndChoice.second < 0 || indexAndChoice.second >= row->info->choices) {
    Log::warning("settings: \"" + std::string(row->info->key) + "\" has no choice " +
                 std::to_string(indexAndChoice.second));
    return;
  }
  take(*row->info, indexAndChoice.second);
}

// The order matters: onOptionsChanged reads the store, so announcing before storing would redraw
// the old value.
void SettingsPanel::take(const OptionInfo& info, std::int32_t value) {
  platform::PreferenceStore* prefs = engine().services().prefs;
  if (!prefs) {
    Log::error("settings: no preference store to keep \"" + std::string(info.key) + "\" in");
    return;
  }
  // Kept for this run even when the store cannot be saved (storeOption says so).
  storeOption(*prefs, info.id, value);
  engine().announceOptionsChanged();
}

void SettingsPanel::update() {
  // The back key closes the panel, as its way back does, unless a box asks something.
  if (engine().keyPressed(platform::Key::Back) && !engine().messageBox().isOpen()) CloseSettings();
}

void SettingsPanel::CloseSettings() {
  if (closing_) return;
  // Returns before closing_ is set, so the panel can still be closed once a callback has been
  // given.
  if (!onClose_) {
    Log::warning("settings: nothing says where closing the panel leads");
    return;
  }
  // Set before the call, so a second request, such as the back key following a touch on the close
  // button, cannot run the callback again. It is never cleared: a panel closes once.
  closing_ = true;
  onClose_();
}

void SettingsPanel::setDimmed(bool dimmed) {
  // A panel without a child of this name is left as it is.
  if (Widget* dimmer = widget().findChild("Fond")) dimmer->setActive(dimmed);
}

void registerSettingsScripts(platform::ScriptRegistry& registry) { registry.add<SettingsPanel>("SettingsPanel"); }
