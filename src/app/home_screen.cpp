#include "app/home_screen.h"

#include "platform/engine.h"
#include "platform/message_box.h"
#include "platform/text_table.h"

const platform::OperationTable& HomeScreen::operations() const {
  static const platform::OperationTable table =
      platform::OperationTable::of<HomeScreen>().add("ButtonQuitPressed", &HomeScreen::ButtonQuitPressed).done();
  return table;
}

void HomeScreen::update() {
  if (engine().keyPressed(platform::Key::Back) && !engine().messageBox().isOpen()) engine().quit();
}

void HomeScreen::ButtonQuitPressed() {
  auto& text = engine().text();
  std::string yes = text.text("^YES");
  engine().messageBox().show(text.text("^QUIT"), text.text("^QUIT_QUESTION"), {yes, text.text("^NO")},
                             [this, yes](const std::string& caption) {
                               if (caption == yes) engine().quit();
                             });
}
