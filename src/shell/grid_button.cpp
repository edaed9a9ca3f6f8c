#include "shell/grid_button.h"

#include <algorithm>

#include "gridfiles/grid_files.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_table.h"
#include "shell/grid_picker_logic.h"

int BoutonCliqueGrille::subscribe(Handler handler) {
  handlers_.emplace_back(next_, std::move(handler));
  return next_++;
}

void BoutonCliqueGrille::unsubscribe(int handle) {
  std::erase_if(handlers_, [handle](const auto& h) { return h.first == handle; });
}

void BoutonCliqueGrille::raise(std::int32_t grid) const {
  // A handler may subscribe or unsubscribe while the event runs.
  const auto handlers = handlers_;
  for (const auto& [handle, handler] : handlers)
    if (handler) handler(grid);
}

BoutonCliqueGrille GridButton::BoutonGrilleClique;

const platform::OperationTable& GridButton::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<GridButton>()
                                                    .add("BoutonGrilleAppuye", &GridButton::BoutonGrilleAppuye)
                                                    .add("_TexteScintille", &GridButton::_TexteScintille)
                                                    .done();
  return table;
}

namespace {
// A label's colour is its text's; anything else paints its image.
platform::Color colorOf(const platform::Widget& w) { return w.label ? w.label->color : w.color(); }
void paint(platform::Widget& w, platform::Color c) {
  if (w.label)
    w.label->color = c;
  else
    w.setColor(c);
}
}  // namespace

platform::Widget* GridButton::part(std::string_view name) const {
  platform::Widget* w = Button ? Button->findDescendant(name) : nullptr;
  if (!w) platform::Log::warning("grid button: no \"" + std::string(name) + "\"");
  return w;
}

void GridButton::initGridButton(std::int32_t gridNumber, const std::string& fileName) {
  counter = 0;
  Button = widget().findChild("Button");
  GridTime = part("GridTime");
  GridFinished = part("ImageGrilleFinie");
  IconFinished = part("Finished");
  platform::Widget* gridText = part("GridText");
  platform::Widget* inProgress = part("ImageGrilleEnCours");
  if (GridFinished) GridFinishedColor = colorOf(*GridFinished).withAlpha(1);
  if (GridTime) GridTimeColor = colorOf(*GridTime).withAlpha(1);
  if (GridFinished) paint(*GridFinished, GridFinishedColor);
  if (GridTime) paint(*GridTime, GridTimeColor);

  grid = gridNumber;
  const GridButtonLook look = gridButtonLook(LoadGrids::GetGridInfo(engine().files(), fileName),
                                             engine().text().text("^IN_PROGRESS"));
  ButtonStatus = look.ButtonStatus;
  string1 = look.string1;
  string2 = look.string2;

  if (GridTime) GridTime->setText(string1);
  if (gridText) gridText->setText(std::to_string(grid + 1));
  widget().setLocalScale({1, 1});
  if (inProgress) inProgress->setActive(look.inProgressImage);
  if (GridFinished) GridFinished->setActive(look.finishedImage);
  if (IconFinished) IconFinished->setActive(look.finishedIcon);
}

void GridButton::update() {
  if (ButtonStatus != 1) return;
  counter = (counter + 1) % static_cast<std::int32_t>(kGridPulseAlpha.size());
  const float alpha = kGridPulseAlpha[static_cast<std::size_t>(counter)] * 0.8f;
  GridFinishedColor = GridFinishedColor.withAlpha(alpha);
  GridTimeColor = GridTimeColor.withAlpha(alpha);
  if (GridFinished) paint(*GridFinished, GridFinishedColor);
  if (GridTime) paint(*GridTime, GridTimeColor);
}

void GridButton::BoutonGrilleAppuye() { BoutonGrilleClique.raise(grid); }

void GridButton::_TexteScintille(const std::string& s) {
  if (!GridTime) return;
  if (s == "1") GridTime->setText(string1);
  if (s == "2") GridTime->setText(string2);
}

const platform::OperationTable& GridTimeDisplay::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<GridTimeDisplay>().add("_TimeScintille", &GridTimeDisplay::_TimeScintille).done();
  return table;
}

void GridTimeDisplay::_TimeScintille(const std::string& s) { sendUpwards(kTexteScintille, s); }
