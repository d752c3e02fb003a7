/*
 * Keeps the debug panel as one process-wide list of groups, searched by name from the front.
 * Adding goes through Place, which finds or makes the item, and the caller then fills in its
 * action or text. Invoke looks an item up and runs its callback.
 */
#include "platform/DebugOverlay.h"

#include <algorithm>

namespace Platform {

namespace {

std::vector<DebugOverlay::Group>& AllGroups() {
    static std::vector<DebugOverlay::Group> groups;
    return groups;
}

DebugOverlay::Group* FindGroup(const std::string& name) {
    for (auto& group : AllGroups())
        if (group.name == name)
            return &group;
    return nullptr;
}

} // namespace

// The reference points into a vector, so it holds until the group list or this group's items
// change; callers fill the item in at once.
DebugOverlay::Item& DebugOverlay::Place(const std::string& groupName, const std::string& name) {
    Group* group = FindGroup(groupName);
    if (!group) {
        AllGroups().push_back(Group{groupName, {}});
        group = &AllGroups().back();
    }
    for (auto& item : group->items)
        if (item.name == name)
            return item;
    group->items.push_back(Item{name, {}, {}});
    return group->items.back();
}

void DebugOverlay::AddAction(const std::string& group, const std::string& name, std::function<void()> action) {
    Item& item = Place(group, name);
    // Setting one field and clearing the other lets a name switch between action and entry without
    // keeping the old content.
    item.action = std::move(action);
    item.text.clear();
}

void DebugOverlay::SetEntry(const std::string& group, const std::string& name, std::string text) {
    Item& item = Place(group, name);
    item.action = nullptr;
    item.text = std::move(text);
}

// A group left empty stays in the list and so keeps its place. An unknown name changes nothing.
void DebugOverlay::Remove(const std::string& groupName, const std::string& name) {
    if (Group* group = FindGroup(groupName))
        std::erase_if(group->items, [&](const Item& item) { return item.name == name; });
}

bool DebugOverlay::Invoke(const std::string& group, const std::string& name) {
    const Item* item = Find(group, name);
    // A text entry has no callback, so invoking it gives false, like a missing name.
    if (!item || !item->action)
        return false;
    // The action may change the panel; it runs from a copy.
    auto action = item->action;
    action();
    return true;
}

const DebugOverlay::Item* DebugOverlay::Find(const std::string& groupName, const std::string& name) {
    if (Group* group = FindGroup(groupName))
        for (auto& item : group->items)
            if (item.name == name)
                return &item;
    return nullptr;
}

const std::vector<DebugOverlay::Group>& DebugOverlay::Groups() { return AllGroups(); }

void DebugOverlay::Clear() { AllGroups().clear(); }

namespace {
bool& Active() {
    static bool active = false;
    return active;
}
} // namespace

bool DebugOverlay::IsActive() { return Active(); }

void DebugOverlay::SetActive(bool value) { Active() = value; }

} // namespace Platform
