#pragma once
// The credits screen: the game's version, a mail to the maker, the store
// page, the maker's page on a social network, a reset of the privacy choice
// and the way back to the title. And the consent panel, which takes itself
// away as soon as it is made, so the question is never put.

#include <string>

#include "platform/script.h"
#include "platform/widget.h"

namespace platform {
class Settings;
}

namespace credits {

// More won grids than this show "ButtonJaime".
inline constexpr int kFanWins = 9999;
inline constexpr char kMailSubject[] = "email about Wendrip";
inline constexpr char kMailBody[] = "Hello,";

// A text escaped as a URL form value, each space as "%20".
std::string MyEscapeURL(const std::string& text);
// The mail link to the maker at `address`; "" when no address is set.
std::string mailLink(const std::string& address);

}  // namespace credits

class Credits : public platform::Script {
 public:
  platform::Widget* ButtonJaime = nullptr;
  platform::Widget* TextVersion = nullptr;

  const platform::OperationTable& operations() const override;
  void start() override;
  void update() override;

  void MailMe();
  void SendEmail();
  void PageDuStore();
  void FaceBook();
  void ButtonChangePrivacySettings();
  void ButtonBackPressed();

 private:
  std::string setting(const char* key) const;
  void open(const std::string& link, const char* what);
};

// The consent panel: removed the moment it is created, whatever the stored
// privacy status. Its buttons keep their meaning for a layout that shows it.
class PanelPrivacy : public platform::Script {
 public:
  const platform::OperationTable& operations() const override;
  void awake() override;

  void buttonYES();
  void buttonNO();
  void buttonPrivacyPolicyLink();
};
