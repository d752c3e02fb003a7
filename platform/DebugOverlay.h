#pragma once

#include <functional>
#include <string>
#include <vector>

// The developers' debug panel: named actions and text entries in named groups ("Levels",
// "Lives", "Gameplay"). Nothing in the normal flow depends on it; the window face may show it.
// Groups, and the items inside one, keep the order in which they were first added; adding an
// item again under its name replaces it in place. Main thread only.
namespace Platform {

class DebugOverlay {
public:
    struct Item {
        std::string name;
        // An action has a callback; an entry a text.
        std::function<void()> action;
        std::string text;
    };
    struct Group {
        std::string name;
        std::vector<Item> items;
    };

    static void AddAction(const std::string& group, const std::string& name, std::function<void()> action);
    static void SetEntry(const std::string& group, const std::string& name, std::string text);
    static void Remove(const std::string& group, const std::string& name);

    // Runs the action; false when there is none by that name.
    static bool Invoke(const std::string& group, const std::string& name);
    static const Item* Find(const std::string& group, const std::string& name);
    static const std::vector<Group>& Groups();
    static void Clear();

    // Whether the panel is switched on (off until a developer build or tool turns it on). What
    // only feeds the panel, such as the gameplay's per-frame entries, runs while it is.
    static bool IsActive();
    static void SetActive(bool value);

private:
    static Item& Place(const std::string& group, const std::string& name);
};

} // namespace Platform
