/*
 * Passes the intro screens' calls on to scene parts that may be missing: a sound player, a
 * listener, a slider and a label. With a part missing, a setter skips it and a getter returns 0.
 * Where a call sets both message and value, the message goes first, so slider listeners that react
 * to the value find the new text in place.
 */
#include "online/IntroScreens.h"

#include "platform/SceneObject.h"
#include "platform/SoundPlayer.h"
#include "platform/TextLabel.h"
#include "platform/UISlider.h"

void SplashLauncher::PlayAudio() {
    if (src)
        src->Play(sound);
}

void SplashLauncher::RemoveListener() {
    // Destroys the whole object that carries the listener, not just the component. Clearing the
    // pointer makes a second call do nothing.
    if (listener)
        if (auto owner = listener->Owner())
            owner->Destroy();
    listener.reset();
}

float LoadingBar::Value() const { return loadingSlider ? loadingSlider->Value() : 0.0f; }
void LoadingBar::SetValue(float value) {
    if (loadingSlider)
        loadingSlider->SetValue(value);
}
float LoadingBar::MinValue() const { return loadingSlider ? loadingSlider->minValue : 0.0f; }
// Writes the slider's field directly, as SetMaxValue does; the current value is not set again
// here.
void LoadingBar::SetMinValue(float value) {
    if (loadingSlider)
        loadingSlider->minValue = value;
}
float LoadingBar::MaxValue() const { return loadingSlider ? loadingSlider->maxValue : 0.0f; }
void LoadingBar::SetMaxValue(float value) {
    if (loadingSlider)
        loadingSlider->maxValue = value;
}
float LoadingBar::NormalizedValue() const { return loadingSlider ? loadingSlider->NormalizedValue() : 0.0f; }
void LoadingBar::SetNormalizedValue(float value) {
    if (loadingSlider)
        loadingSlider->SetNormalizedValue(value);
}

void LoadingBar::ResetLoadingBar() {
    if (loadingSlider)
        loadingSlider->SetValueWithoutNotify(startValue);
}

void LoadingBar::SetLoadingValue(float value, const std::string& message) {
    if (loadingText)
        loadingText->SetText(message);
    SetValue(value);
}

void LoadingBar::SetLoadingWithoutNotify(float value, const std::string& message) {
    if (loadingText)
        loadingText->SetText(message);
    if (loadingSlider)
        loadingSlider->SetValueWithoutNotify(value);
}

// The call at the end picks the overload with one argument, so this does not call itself.
void LoadingBar::SetNormalizedValue(float value, const std::string& message) {
    if (loadingText)
        loadingText->SetText(message);
    SetNormalizedValue(value);
}

// Switches the owning object, and with it whatever else that object carries.
void LoadingBar::Activate() {
    if (auto owner = Owner())
        owner->SetActive(true);
}

void LoadingBar::Deactivate() {
    if (auto owner = Owner())
        owner->SetActive(false);
}
