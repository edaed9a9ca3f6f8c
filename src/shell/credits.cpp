#include "shell/credits.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/form_encoding.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/settings.h"
#include "progress/pref_key_names.h"
#include "shell/start_script.h"

namespace credits {

std::string MyEscapeURL(const std::string& text) {
  // The form escaping already writes a space as "%20" and a "+" of the text
  // as "%2B", which is what a mail program reads back.
  return platform::percentEncode(text);
}

std::string mailLink(const std::string& address) {
  if (address.empty()) return "";
  return "mailto:" + address + "?subject=" + MyEscapeURL(kMailSubject) + "&body=" + MyEscapeURL(kMailBody);
}

}  // namespace credits

namespace {
// Every report of these screens is the miscellaneous one, without the counters.
void miscReport(platform::Engine& engine, const std::string& status) {
  if (StartScript* run = engine.findKept<StartScript>(); run && run->analytics)
    run->analytics->AnalyticsMiscEventsFlurry(status, false);
}

// A link button whose setting is empty is hidden rather than left dead.
void showWhenSet(platform::Widget& root, const char* name, bool set) {
  if (auto* button = root.findDescendant(name)) button->setActive(set);
}
}  // namespace

const platform::OperationTable& Credits::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<Credits>()
                                                    .add("MailMe", &Credits::MailMe)
                                                    .add("PageDuStore", &Credits::PageDuStore)
                                                    .add("FaceBook", &Credits::FaceBook)
                                                    .add("ButtonChangePrivacySettings",
                                                         &Credits::ButtonChangePrivacySettings)
                                                    .add("ButtonBackPressed", &Credits::ButtonBackPressed)
                                                    .done();
  return table;
}

std::string Credits::setting(const char* key) const {
  const platform::Settings* settings = engine().services().settings;
  return settings ? settings->get(key) : std::string();
}

void Credits::open(const std::string& link, const char* what) {
  if (link.empty()) {
    platform::Log::info(std::string("credits: no ") + what + " is set, nothing to open");
    return;
  }
  // The device says why a link it refuses is not opened.
  engine().device().openLink(link);
}

void Credits::start() {
  ButtonJaime = widget().findDescendant("ButtonJaime");
  TextVersion = widget().findDescendant("TextVersion");
  if (ButtonJaime)
    ButtonJaime->setActive(engine().prefs().getInt(PrefKeys::NombreDePartiesGagneesTotal, -1) > credits::kFanWins);
  if (TextVersion) TextVersion->setText("Version " + engine().device().appVersion());
  showWhenSet(widget(), "ButtonMail", !setting(platform::SettingKeys::ContactMail).empty());
  showWhenSet(widget(), "ButtonStore", !setting(platform::SettingKeys::StoreUrl).empty());
  showWhenSet(widget(), "ButtonSocial", !setting(platform::SettingKeys::SocialPage).empty());
  miscReport(engine(), "CreditPage");
}

void Credits::update() {
  if (engine().keyPressed(platform::Key::Back)) ButtonBackPressed();
}

void Credits::MailMe() {
  miscReport(engine(), "Credit-Mail");
  SendEmail();
}

void Credits::SendEmail() { open(credits::mailLink(setting(platform::SettingKeys::ContactMail)), "contact address"); }

void Credits::PageDuStore() {
  miscReport(engine(), "Credit-Store");
  StartScript* run = engine().findKept<StartScript>();
  open(run ? run->PageDuStoreAndroid : setting(platform::SettingKeys::StoreUrl), "store page");
}

void Credits::FaceBook() {
  miscReport(engine(), "Credit-Facebook");
  open(setting(platform::SettingKeys::SocialPage), "social page");
}

void Credits::ButtonChangePrivacySettings() {
  platform::PreferenceStore& prefs = engine().prefs();
  prefs.setString(PrefKeys::PrivacyStatus, "RESET");
  if (!prefs.save()) platform::Log::error("credits: the privacy reset could not be saved");
  ButtonBackPressed();
}

void Credits::ButtonBackPressed() { engine().loadScreen("IntroScene"); }

const platform::OperationTable& PanelPrivacy::operations() const {
  static const platform::OperationTable table = platform::OperationTable::of<PanelPrivacy>()
                                                    .add("buttonYES", &PanelPrivacy::buttonYES)
                                                    .add("buttonNO", &PanelPrivacy::buttonNO)
                                                    .add("buttonPrivacyPolicyLink",
                                                         &PanelPrivacy::buttonPrivacyPolicyLink)
                                                    .done();
  return table;
}

void PanelPrivacy::awake() { engine().destroy(widget()); }

void PanelPrivacy::buttonYES() {
  engine().prefs().setString(PrefKeys::PrivacyStatus, "PRIVACY_NOT_REQUESTED");
  engine().prefs().save();
  miscReport(engine(), "PrivacyOFF");
  engine().destroy(widget());
}

void PanelPrivacy::buttonNO() {
  miscReport(engine(), "PrivacyON");
  engine().destroy(widget());
}

void PanelPrivacy::buttonPrivacyPolicyLink() {
  const platform::Settings* settings = engine().services().settings;
  const std::string link = settings ? settings->get(platform::SettingKeys::PrivacyUrl) : std::string();
  if (link.empty()) {
    platform::Log::info("privacy panel: no privacy policy page is set");
    return;
  }
  engine().device().openLink(link);
}
