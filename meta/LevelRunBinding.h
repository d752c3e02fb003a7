#pragma once

// Installs the meta game's answers to what the level run asks of it: the life system with its
// no-life and lose-life popups, the silent mode, the level catalogue's load, the best scores of
// the level progress with the dirty mark, the coins, and the level buttons ("Next", "Close",
// "ForceClose", "Restart"). Run once by RegisterMetaTypes.
namespace KMatchThree::Meta {

void BindLevelRun();

} // namespace KMatchThree::Meta
