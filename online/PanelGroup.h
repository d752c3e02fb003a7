#pragma once

#include "platform/Component.h"

// A panel's switches as one group: its opacity, whether its controls take presses, and whether
// it catches the pointer or lets it through to what lies behind. The leaderboard and the account
// page show one of two such panels (signed in, signed out).
class PanelGroup final : public Platform::ComponentOf<PanelGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;

    // Opacity 1, interactable, catches input; or opacity 0, not interactable, passes input.
    void Show() { alpha = 1.0f, interactable = true, blocksInput = true; }
    void Hide() { alpha = 0.0f, interactable = false, blocksInput = false; }
    bool IsShown() const { return alpha > 0.0f && interactable && blocksInput; }
};
