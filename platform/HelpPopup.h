#pragma once

#include "platform/ComposedPopup.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The help popup: tells the player where to write for help (the project's support e-mail) and
// offers to start the letter, which opens a "mailto:" link through the opener its creator
// gives. Shown on the composed host "Popup"; a tap beside it closes it.
namespace Platform {

class HelpPopup final : public ComposedPopup {
public:
    inline static const std::string HostID = "Popup";
    inline static const std::string TitleKey = "Popups/Help/title";
    // A format: "{0}" is the e-mail address.
    inline static const std::string MessageKey = "Popups/Help/message";
    inline static const std::string WriteKey = "Popups/Help/write";

    HelpPopup(std::string email, std::function<void(const std::string& link)> openLink);

    // Shows one on the "Popup" host; none (logged) without that host.
    static std::shared_ptr<HelpPopup> Show(std::string email, std::function<void(const std::string& link)> openLink);

    // The link the write button opens.
    std::string MailLink() const { return "mailto:" + email; }

    std::vector<std::string> GetLocalizationKeys() const override { return {TitleKey, MessageKey, WriteKey}; }

protected:
    void Building() override;

private:
    std::string email;
    std::function<void(const std::string& link)> openLink;
};

} // namespace Platform
