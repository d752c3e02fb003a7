#pragma once

// Fills the application's type catalogue: the modules in the application's order (the game, the
// framework, the core, the purchase integration, the debug analytics integration), then each
// module's types from its own registration function. Safe to call more than once.
namespace Pindlewood {

inline constexpr const char* GameModuleName = "Pindlewood";
inline constexpr const char* FrameworkModuleName = "Kovrel.Framework";
inline constexpr const char* PurchasingModuleName = "Kovrel.Purchasing";
inline constexpr const char* AnalyticsModuleName = "Kovrel.Analytics.Debug";

void RegisterApplicationTypes();

} // namespace Pindlewood
