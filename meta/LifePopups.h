#pragma once

#include "platform/ComposedPopup.h"

#include <functional>
#include <string>
#include <vector>

// The popups of the lives, both on the composed host "Popup" and built from the text table.
namespace Kovrel::Features {

// Shown when a level is started, or offered again, without a life: a title, then (with an active
// life system) the broken heart, a message and a timer to the next life that ticks once a second
// while it is shown, and a close button.
class NoLifePopup final : public Platform::ComposedPopup {
public:
    inline static const std::string TitleKey = "Popups/NoLife/title";
    inline static const std::string MessageKey = "Popups/NoLife/message";
    inline static const std::string CloseKey = "Popups/NoLife/close";
    inline static const std::string HeartSprite = "UI_BrokenHeart";

    std::vector<std::string> GetLocalizationKeys() const override { return {TitleKey, MessageKey, CloseKey}; }

protected:
    void Building() override;
};

// The warning before a level with a locked life is left: its "close" button runs `accept` (the
// burn of the life) and closes the popup; closed any other way, the life stays locked and the
// player stays in the level.
class LoseLifePopup final : public Platform::ComposedPopup {
public:
    inline static const std::string TitleKey = "Popups/LoseLife/title";
    inline static const std::string MessageKey = "Popups/LoseLife/message";
    inline static const std::string ResumeKey = "Popups/LoseLife/resume";
    inline static const std::string CloseKey = "Popups/LoseLife/close";
    // The title's template style.
    inline static const std::string TitleStyle = "Losing";

    std::function<void()> accept;

    std::vector<std::string> GetLocalizationKeys() const override {
        return {TitleKey, MessageKey, ResumeKey, CloseKey};
    }

protected:
    void Building() override;
};

} // namespace Kovrel::Features
