#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

// The stored classes of the online layer: the idle service integrations, their login modules
// and the debug analytics sink.
void RegisterOnlineTypes(Kovrel::Utilities::TypeCatalog& catalog);

// What a completed level asks of the online layer: the season score summed and pushed when signed
// in, else the sign-in prompt (each skipped when its behaviour has no instance).
void BindOnlineLevelRun();

// What the settings page asks of the online layer: the account page (set to the signed-in or
// signed-out panel) and the opener of web and mail addresses.
void BindOnlineSettingsPage();
