#include "shell/level_button.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "shell/season_catalogue.h"

const platform::OperationTable& LevelButton::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<LevelButton>().add("BoutonLevelAppuye", &LevelButton::BoutonLevelAppuye).done();
  return table;
}

platform::Widget* LevelButton::part(std::string_view name) const {
  platform::Widget* w = widget().findDescendant(name);
  if (!w) platform::Log::warning("level button: no \"" + std::string(name) + "\"");
  return w;
}

void LevelButton::initLevelButton(std::int32_t niveau, std::int32_t saisonIn, bool _clignotte) {
  TexteDuBouton = part("LevelText");
  message = part("Message");
  level = niveau;
  saison = saisonIn;
  clignotte = _clignotte;
  if (TexteDuBouton) TexteDuBouton->setText(engine().text().text(levelTitleKey(niveau)));
  widget().setLocalScale({1, 1});
  counter = 0;
  // The counts come a frame or more later, so that the screen shows at once.
  computing = true;
  counting_.reset();
  messageText_ = engine().text().text("^COMPUTING");
  if (message) message->setText(messageText_);
}

bool LevelButton::CompteLesGrilles(int maxFiles) {
  if (!computing) return true;
  if (!counting_) counting_.emplace(saison, level);
  const bool done = counting_->step(engine().files(), maxFiles);
  if (done) {
    AfficheLesComptes(counting_->counts());
    counting_.reset();
  } else {
    show(counting_->counts());
  }
  return done;
}

void LevelButton::AfficheLesComptes(const SavedGridCounts& known) {
  computing = false;
  counting_.reset();
  show(known);
}

void LevelButton::show(const SavedGridCounts& known) {
  counts = known;
  auto& texts = engine().text();
  messageText_ = levelCountsText(texts.text("^FINISHED"), texts.text("^IN_PROGRESS"), counts);
  if (message) message->setText(messageText_);
  if (platform::Widget* bar = widget().findDescendant("BarreRemplie")) {
    const float share = solvedShare(counts, gridCount);
    bar->setAnchors({0, 0}, {share, 1});
    bar->setActive(share > 0);
  }
}

void LevelButton::update() {
  ++counter;
  if (message) message->setText(messageText_);
  if (clignotte && TexteDuBouton) TexteDuBouton->setOpacity(sinus[static_cast<std::size_t>(counter) % sinus.size()]);
}

void LevelButton::BoutonLevelAppuye() { sendUpwards(kBoutonLevelClique, level); }
