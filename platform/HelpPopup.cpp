/*
 * Builds a titled page with the support address and a button that hands a mail link to the
 * caller's opener.
 */
#include "platform/HelpPopup.h"

#include "platform/TextTable.h"

namespace Platform {

HelpPopup::HelpPopup(std::string email, std::function<void(const std::string& link)> openLink)
    : email(std::move(email)), openLink(std::move(openLink)) {
    closeOnBackground = true;
}

std::shared_ptr<HelpPopup> HelpPopup::Show(std::string email, std::function<void(const std::string& link)> openLink) {
    auto page = std::make_shared<HelpPopup>(std::move(email), std::move(openLink));
    // The qualified name is needed because the static Show hides the base's method. A failed show
    // returns null and drops the page.
    return page->ComposedPopup::Show(HostID) ? page : nullptr;
}

void HelpPopup::Building() {
    AddTitle(TextTable::Get(TitleKey));
    // When the message cannot be formatted, the bare address is shown, so the player still sees
    // where to write.
    AddText(TextTable::TryFormat(MessageKey, email).value_or(email), 60, 300);
    AddButton(TextTable::Get(WriteKey), Weakly([](ComposedPopup& page) {
                  auto& help = static_cast<HelpPopup&>(page);
                  // The page closes whether or not an opener was given.
                  page.Close();
                  if (help.openLink)
                      help.openLink(help.MailLink());
              }));
}

} // namespace Platform
