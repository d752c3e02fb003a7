#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace Platform {
class SceneObject;
class SoundPlayer;
class TextLabel;
class UISlider;
} // namespace Platform

// The splash screen's sound and its temporary listener; driven by the scene's animations.
class SplashLauncher final : public Platform::ComponentOf<SplashLauncher> {
public:
    std::shared_ptr<Platform::SoundPlayer> src;
    std::string sound;
    std::shared_ptr<Platform::Component> listener;

    void PlayAudio();
    // Destroys the listener's object and forgets it.
    void RemoveListener();
};

// A loading bar of the intro screens: a slider and its message.
class LoadingBar final : public Platform::ComponentOf<LoadingBar> {
public:
    std::shared_ptr<Platform::UISlider> loadingSlider;
    std::shared_ptr<Platform::TextLabel> loadingText;
    float startValue = 0;

    float Value() const;
    void SetValue(float value);
    float MinValue() const;
    void SetMinValue(float value);
    float MaxValue() const;
    void SetMaxValue(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    // Back to startValue without telling the slider's listeners.
    void ResetLoadingBar();
    void SetLoadingValue(float value, const std::string& message);
    void SetLoadingWithoutNotify(float value, const std::string& message);
    void SetNormalizedValue(float value, const std::string& message);
    void Activate();
    void Deactivate();
};
