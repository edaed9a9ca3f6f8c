/*
 * Opens and closes a zooming panel and keeps a text ready for it. awake() finds the widgets and
 * puts everything in the closed state; after that the animation, the two button faces and
 * PanelHelpActive change together. The text takes two steps: it is stored in indiceX first and
 * reaches the HelpX widget when DisplayStrings() runs.
 */
#include "play/help_panel.h"

#include "platform/log.h"
#include "platform/widget.h"

const platform::OperationTable& HelpPanel::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<HelpPanel>()
                                                    .add("HideHelpPanel", &HelpPanel::HideHelpPanel)
                                                    .add("DisplayHelpPanel", &HelpPanel::DisplayHelpPanel)
                                                    .add("DisplayStrings", &HelpPanel::DisplayStrings)
                                                    .add("EventHidePanel", &HelpPanel::EventHidePanel)
                                                    .done();
  return table;
}

void HelpPanel::awake() {
  PanelHelp = &widget();
  // The button's faces live in the keypad, not in the zone.
  platform::Widget* screen = &widget();
  while (screen->parent()) screen = screen->parent();
  auto find = [screen](const char* name) {
    platform::Widget* w = screen ? screen->findDescendant(name) : nullptr;
    if (!w) platform::Log::warning(std::string("help zone: no widget \"") + name + "\"");
    return w;
  };
  BoutonHelpNormal = find("BoutonHelpNormal");
  BoutonHelpQuit = find("BoutonHelpQuit");
  if (BoutonHelpQuit) BoutonHelpQuit->setActive(false);
  if (BoutonHelpNormal) BoutonHelpNormal->setActive(true);
  PanelHelpActive = false;
  HideHelpPanel();
  PanelHelp->moveToBack();
  HelpX = PanelHelp->findDescendant("HelpX");
  indiceX.clear();
}

// Leaves the panel's place in the stacking order alone, so it is not dropped behind while ZoomOut
// plays; EventHidePanel() is the separate step that moves it back.
void HelpPanel::HideHelpPanel() {
  if (PanelHelp) PanelHelp->play("ZoomOut");
  if (BoutonHelpQuit) BoutonHelpQuit->setActive(false);
  if (BoutonHelpNormal) BoutonHelpNormal->setActive(true);
  PanelHelpActive = false;
}

void HelpPanel::DisplayHelpPanel() {
  if (PanelHelpActive) {
    HideHelpPanel();
    return;
  }
  if (PanelHelp) {
    PanelHelp->moveToFront();
    PanelHelp->play("ZoomIn");
  }
  PanelHelpActive = true;
  if (BoutonHelpQuit) BoutonHelpQuit->setActive(true);
  if (BoutonHelpNormal) BoutonHelpNormal->setActive(false);
}

void HelpPanel::ChangeStrings(const std::string& text) { indiceX = text; }

// Shows the text without storing it, so a later DisplayStrings() puts the content of indiceX back
// in its place.
void HelpPanel::DisplayHClues(const std::string& text) {
  if (HelpX) HelpX->setText(text);
}

void HelpPanel::DisplayStrings() { DisplayHClues(indiceX); }

void HelpPanel::EventHidePanel() {
  if (PanelHelp) PanelHelp->moveToBack();
}
