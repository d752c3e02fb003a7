/*
 * Steps a frame in fixed order and ends with the stores' flushes, which quitting runs alone.
 */
#include "platform/FrameLoop.h"

#include "platform/GlobalScheduler.h"
#include "platform/PreferenceStore.h"
#include "platform/SaveContainer.h"
#include "platform/SettingsStore.h"
#include "platform/Spaces.h"

namespace Platform {

void FrameLoop::Step(float deltaSeconds) {
    // Advanced first, so routines and spaces below run at the new time.
    EngineTime::Current().Advance(deltaSeconds);
    GlobalScheduler::Update().Step();
    Spaces::StepAll(deltaSeconds);
    EndOfFrame();
}

void FrameLoop::EndOfFrame() {
    SaveContainer::FlushMain();
    SettingsStore::FlushMain();
    PreferenceStore::FlushMain();
}

void FrameLoop::Quit() { EndOfFrame(); }

} // namespace Platform
