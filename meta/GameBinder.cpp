/*
 * Connects tagged buttons to game actions through static state shared by the whole program. A bind
 * made before the launch is queued, and Launch first opens the gate, then binds the fixed keys,
 * then drains the queue. Unloading closes the gate again, so later binds queue up for the next
 * launch. The processing panel is separate from this and is found on first use.
 */
#include "meta/GameBinder.h"

#include "platform/ActionButton.h"
#include "platform/GlobalScheduler.h"
#include "platform/LaunchOrder.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/TagRegistry.h"
#include "platform/TaggedBehaviour.h"
#include "utility/ExtensionString.h"

namespace KMatchThree::Core {

namespace {

// A hook of the actions, read when the button is pressed, so a hook filled after the launch runs.
std::function<void()> Hook(std::function<void()> GameBinder::Actions::*hook) {
    return [hook] {
        if (auto& action = GameBinder::actions.*hook)
            action();
    };
}

} // namespace

std::string GameBinder::IDOf(const std::string& key) {
    return Kovrel::Extensions::ExtensionString::FormatText(KeyFormat, key);
}

void GameBinder::Launch(Platform::LaunchSequence& launch) {
    // Set before the binds below, which would otherwise land in the queue.
    isInitialize = true;
    BindButtons("Next", Hook(&Actions::nextLevel));
    BindButtons("Close", Hook(&Actions::close));
    BindButtons("ForceClose", Hook(&Actions::forceClose));
    BindButtons("Restart", Hook(&Actions::restart));
    BindButtons("Pause", [] { Platform::GlobalScheduler::Update().Start(Platform::PageSwitcher::Current().Show("Pause")); });
    BindButtons("Settings", Hook(&Actions::showSettings));
    // The queue is moved to a local, so the loop does not depend on the static list while the
    // binds run.
    auto deferred = std::move(onInitialize);
    onInitialize.clear();
    for (auto& bind : deferred)
        bind();
    launch.onUnload.Add([] {
        isInitialize = false;
        onInitialize.clear();
    });
}

void GameBinder::BindButtons(const std::string& key, std::function<void()> action) {
    if (!isInitialize) {
        // The key and action are copied, and the buttons are searched for only when the queue is
        // drained.
        onInitialize.push_back([key, action] { BindButtons(key, action); });
        return;
    }
    // Adds a listener without replacing earlier ones, so binding a key twice runs both actions on
    // a press.
    for (auto& button : Platform::TaggedBehaviour::Find<Platform::ActionButton>(IDOf(key)))
        button->onClick.AddListener(action);
}

void GameBinder::SetVisisbleButtons(const std::string& key, bool visible) {
    for (auto& button : Platform::TaggedBehaviour::Find<Platform::ActionButton>(IDOf(key)))
        if (auto object = button->Owner())
            object->SetActive(visible);
}

void GameBinder::SetProcessing(bool value) {
    // The first call goes on even when the value is unchanged, so an initial false still hides a
    // panel that the scene left visible.
    if (value == processing && panelKnown)
        return;
    if (!panelKnown) {
        processingPanel = Platform::TagRegistry::Find(ProcessingTag);
        // Set even when nothing was found, so the search is not repeated until Reset.
        panelKnown = true;
    }
    processing = value;
    if (auto panel = processingPanel.lock()) {
        panel->SetActive(value);
        // Later siblings are drawn over earlier ones, which puts the panel on top of its siblings.
        if (value)
            panel->SetAsLastSibling();
    }
}

void GameBinder::Reset() {
    isInitialize = false;
    onInitialize.clear();
    actions = {};
    processing = false;
    processingPanel.reset();
    panelKnown = false;
}

} // namespace KMatchThree::Core
