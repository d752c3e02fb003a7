/*
 * Carries a field booster from tap to idle, and fills and empties the lists that show the
 * boosters. OnClick leads to Activate, which starts Working on the field's scheduler; Working owns
 * `busy`, moves the state through its flags and runs the subclass's Logic and then its
 * Deactivation. Deactivate only raises a flag, so the running Logic has to notice it and end by
 * itself. Boosters of one field find each other through their shared context, which lets a new one
 * wait for the others.
 */
#include "level/FieldBooster.h"

#include "board/Field.h"
#include "level/FieldBoosterSet.h"
#include "level/FieldBoosterUI.h"
#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/VirtualScrollList.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

namespace {

std::shared_ptr<Platform::ClipPlayer> PlayerOf(const Platform::VirtualScrollList& list) {
    auto object = list.Owner();
    return object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
}

// The items stay in the list until the clip has ended, so they remain visible while it plays. The
// list is held weakly: one that goes away meanwhile is simply skipped.
Kovrel::Routine HideAndEmpty(std::weak_ptr<Platform::VirtualScrollList> listRef,
                             std::shared_ptr<Platform::ClipPlayer> player) {
    {
        auto hide = player->PlayAndWait("Hide");
        co_yield std::move(hide);
    }
    if (auto list = listRef.lock())
        list->Clear();
}

} // namespace

void FieldBooster::OnClick() {
    // Tested before ownership, so an active booster that can no longer be redeemed is still
    // switched off by a tap instead of opening the store.
    if (IsActivated())
        Deactivate();
    else if (!CanBeRedeemed())
        OpenStore();
    else
        Activate();
}

void FieldBooster::Activate() {
    if (IsWorking())
        return;
    if (auto board = field())
        board->Scheduler().Start(Working(SharedAs<FieldBooster>()));
}

void FieldBooster::Deactivate() {
    // Activated is 1 and Deactivating is 2, so the state becomes 3: IsActivated turns false, which
    // ends a Logic that polls it, while IsWorking stays true and blocks a new Activate.
    if (IsActivated())
        AddState(State::Deactivating);
}

Kovrel::Routine FieldBooster::Working(std::shared_ptr<FieldBooster> self) {
    // Activate looks only at the state, which is still None while this routine waits for other
    // boosters below. This check keeps a second tap in that time from running the booster twice.
    if (self->busy)
        co_return;
    self->busy = true;
    // Clears `busy` however the routine ends, the field's scheduler stopping included.
    struct Idle {
        FieldBooster& booster;
        ~Idle() {
            booster.busy = false;
            booster.state = State::None;
        }
    } idle{*self};

    std::vector<std::shared_ptr<FieldBooster>> others;
    if (auto context = self->Context())
        for (auto& other : context->GetMembers<FieldBooster>())
            if (other != self && other->busy) {
                other->Deactivate();
                others.push_back(other);
            }
    while (!others.empty()) {
        // Watches `busy` and not the state, because `busy` is cleared only when the other routine
        // is over, after its Deactivation and its last wait.
        std::erase_if(others, [](const auto& other) { return !other->busy; });
        if (!others.empty())
            co_yield Kovrel::NextFrame{};
    }

    self->AddState(State::Activated);
    Platform::RefreshAllUI();
    BoosterUI([&self](FieldBoosterUI& panel) { panel.Setup(self); });
    {
        auto logic = self->Logic();
        co_yield std::move(logic);
    }

    // Logic may have ended by itself with state 1, or after Deactivate with state 3. Both arrive
    // at 2: removing 1 leaves 0 or 2, and adding 2 gives 2.
    self->RemoveState(State::Activated);
    self->AddState(State::Deactivating);
    BoosterUI([](FieldBoosterUI& panel) { panel.Setup(nullptr); });
    {
        auto deactivation = self->Deactivation();
        co_yield std::move(deactivation);
    }

    self->RemoveState(State::Deactivating);
    Platform::RefreshAllUI();
    // The state is already None here, but `busy` holds until the page animation ends, so a tap in
    // this time starts nothing and a waiting booster keeps waiting.
    while (Platform::PageSwitcher::Current().IsAnimating())
        co_yield Kovrel::NextFrame{};
}

void FieldBooster::SetupBody(Platform::SceneObject& body) {
    Booster::SetupBody(body);
    for (auto& child : body.Children())
        if (auto player = child->GetComponentInChildren<Platform::ClipPlayer>(true)) {
            if (IsActivated())
                player->Play("Selected", Platform::ClipPlayer::WrapMode::Loop);
            else if (player->HasClip("Selected")) {
                player->Stop();
                player->ShowFirstFrame("Selected");
            }
            break;
        }
}

std::vector<std::string> FieldBooster::GetLocalizationKeys() const {
    auto keys = Booster::GetLocalizationKeys();
    for (auto& key : descriptionText.GetLocalizationKeys())
        keys.push_back(key);
    return keys;
}

void FieldBooster::BoosterUI(const std::function<void(FieldBoosterUI&)>& action) {
    for (auto& panel : Platform::TaggedBehaviour::All<FieldBoosterUI>())
        action(*panel);
}

void FieldBooster::FillBoosterLists(const std::shared_ptr<Field>& field) {
    if (!field)
        return;
    auto context = field->GetContext();
    auto set = context ? context->GetMember<FieldBoosterSetBase>() : nullptr;
    // Without a set the lists are left as they are, not emptied.
    if (!set)
        return;
    std::vector<std::shared_ptr<Platform::IVirtualScrollItem>> items;
    for (auto& prototype : LevelContent::storage().GetItems<FieldBooster>())
        if (set->Filter(*prototype)) {
            auto booster = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
            // Activate and Working reach the scheduler and the other boosters through the
            // booster's own field and context, so the clone has to join the field before it can be
            // tapped. The same clones go to every list, which therefore share one state per
            // booster.
            field->AddContent(booster);
            items.push_back(booster);
        }
    for (auto& list : Platform::TaggedBehaviour::FindByTag<Platform::VirtualScrollList>(ListTag)) {
        list->SetItems(items);
        list->Initialize();
        if (auto player = PlayerOf(*list); player && list->IsActiveAndEnabled() && player->HasClip("Show"))
            player->Play("Show");
    }
}

void FieldBooster::ClearBoosterLists() {
    for (auto& list : Platform::TaggedBehaviour::FindByTag<Platform::VirtualScrollList>(ListTag)) {
        if (auto player = PlayerOf(*list); player && list->IsActiveAndEnabled() && player->HasClip("Hide"))
            Platform::GlobalScheduler::Update().Start(HideAndEmpty(list, player));
        else
            list->Clear();
    }
}

void FieldBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    Booster::Serialize(writer);
    writer.Write("descriptionText", descriptionText);
}

void FieldBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    Booster::Deserialize(reader);
    reader.Read("descriptionText", descriptionText);
}

} // namespace KMatchThree::Core
