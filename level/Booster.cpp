/*
 * A booster stores no count: Count asks the inventory by item ID each time, and the button,
 * CanBeRedeemed and Redeem all rest on that answer. SetupBody copies the state into a button, so a
 * changed count shows only when the body is filled again, which is why Redeem asks for a UI
 * refresh. The store and animation routines are static coroutines that own what they need across
 * their waits. During an animation clipPlayer and soundPlayer point into a pooled object, and a
 * scope guard clears them and gives the object back.
 */
#include "level/Booster.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "level/BoosterAnimationBody.h"
#include "level/BoosterButton.h"
#include "level/LevelRunServices.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyPool.h"
#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SoundPlayer.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <string>

namespace KMatchThree::Core {

namespace {

const char* const StorePage = "Store";

// Redeem animations are taken for one animation and given back at its end.
Platform::BodyPool& AnimationPool() {
    // Created on first use and shared by all boosters, whatever their animation name.
    static Platform::BodyPool pool;
    return pool;
}

} // namespace

int Booster::Count() const { return LevelRunServices::ItemCount(ItemID()); }

bool Booster::CanBeRedeemed() const { return Count() > 0; }

bool Booster::Redeem() {
    if (!CanBeRedeemed())
        return false;
    // The item is spent before the event and the UI refresh, so handlers that read Count see what
    // is left: with one owned they find 0.
    LevelRunServices::SpendItems(ItemID(), 1);
    if (scriptEvents)
        scriptEvents->onRedeemBooseter.Raise(SharedAs<Booster>());
    Platform::RefreshAllUI();
    LevelRunServices::SetDirty();
    return true;
}

void Booster::SetupBody(Platform::SceneObject& body) {
    auto button = body.GetComponent<BoosterButton>();
    if (!button)
        return;
    // The button keeps only a weak reference, so a list that outlives the booster does not hold
    // it.
    button->booster = SharedAs<Booster>();
    if (button->icon) {
        auto sprite = Platform::AssetCatalog::Main().FindSprite(iconName);
        button->icon->SetSprite(sprite);
        // Without a sprite the icon turns transparent, so no blank white rectangle shows.
        button->icon->SetColor(sprite ? Platform::Color::White() : Platform::Color::Clear());
    }
    // Read once, so that the mark and the label agree: 0 shows the mark and hides the label, 3
    // hides the mark and shows "3".
    const int count = Count();
    if (button->empty)
        button->empty->SetActive(count <= 0);
    if (button->count) {
        button->count->Owner()->SetActive(count > 0);
        button->count->SetText(std::to_string(count));
    }
}

Kovrel::Routine Booster::ShowInStore() { return ShowInStoreOf(ItemID()); }

void Booster::OpenStore() { Platform::GlobalScheduler::Update().Start(ShowInStore()); }

// Takes the ID by value, so the wait for the page does not depend on the booster staying alive.
Kovrel::Routine Booster::ShowInStoreOf(std::string itemID) {
    auto& pages = Platform::PageSwitcher::Current();
    // Without a store page there is no wait, but the centring call below is still made.
    if (pages.HasPage(StorePage)) {
        auto show = pages.Show(StorePage);
        co_yield std::move(show);
    }
    LevelRunServices::CenterStoreOn(itemID);
}

Kovrel::Routine Booster::PlayAnimation(Callback onCallback) {
    return PlayAnimationOf(SharedAs<Booster>(), std::move(onCallback));
}

Kovrel::Routine Booster::PlayAnimationOf(std::shared_ptr<Booster> self, Callback onCallback) {
    if (!Platform::AssetCatalog::Main().HasBody<BoosterAnimationBody>(self->animationName))
        co_return;
    auto object = AnimationPool().Take(self->animationName);
    auto body = object ? object->GetComponent<BoosterAnimationBody>() : nullptr;
    // An object without the expected body is destroyed and not pooled, so a later Take cannot hand
    // it out again.
    if (!body) {
        if (object)
            object->Destroy();
        co_return;
    }
    // The body goes back to the pool however the animation ends.
    struct Release {
        std::shared_ptr<Booster> owner;
        std::string name;
        std::shared_ptr<Platform::SceneObject> object;
        // Runs at the normal end and also when the suspended coroutine is destroyed halfway
        // through the clip. The strong owner makes the booster's fields still valid here.
        ~Release() {
            owner->clipPlayer.reset();
            owner->soundPlayer.reset();
            // Clearing the callback frees the caller's closure, which would otherwise stay with
            // the idle pooled body.
            if (auto body = object->GetComponent<BoosterAnimationBody>())
                body->callback = nullptr;
            // An object destroyed meanwhile, for example along with its parent, is left alone. One
            // that the pool refuses is destroyed.
            if (!object->IsDestroyed() && !AnimationPool().Return(name, object))
                object->Destroy();
        }
    } release{self, self->animationName, object};

    self->soundPlayer = object->GetComponent<Platform::SoundPlayer>();
    self->clipPlayer = object->GetComponent<Platform::ClipPlayer>();
    // Shared, because the closure is copied into the body's callback: a plain bool captured by
    // value would be set in the copy and stay false here.
    auto called = std::make_shared<bool>(false);
    if (auto board = self->field(); board && board->root)
        object->SetParent(board->root);
    // Set after the parent, since a pooled object can carry the transform of its last use.
    object->SetLocalRotation(Platform::Quaternion::Identity());
    object->SetLocalScale({1, 1, 1});
    object->SetLocalPosition({self->Position().x, self->Position().y, 0});

    // Weak, so the closure stored on the body does not keep the booster alive.
    std::weak_ptr<Booster> weak = self;
    auto call = [weak, called, onCallback](const std::optional<std::string>& name) {
        *called = true;
        if (auto booster = weak.lock(); booster && booster->soundPlayer)
            booster->soundPlayer->Play("Callback");
        if (onCallback)
            onCallback(name);
    };
    // Set before the clip plays, so an event on its first frame already finds the callback.
    body->callback = [call](const std::string& name) { call(name); };
    body->Attach();

    if (self->soundPlayer)
        self->soundPlayer->Play("Redeem");
    // Without a "Redeem" clip nothing is waited for, and the check below calls back at once.
    if (auto player = self->clipPlayer; player && player->HasClip("Redeem")) {
        auto play = player->PlayAndWait("Redeem");
        co_yield std::move(play);
    }
    // Goes through call and not onCallback, so the "Callback" sound plays in this case too.
    if (!*called)
        call(std::nullopt);
}

const Kovrel::Utilities::TypeInfo& Booster::GetContentBaseType() const { return Kovrel::Utilities::TypeOf<Booster>(); }

void Booster::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    writer.Write("iconName", iconName);
    writer.Write("animationName", animationName);
    writer.Write("buttonName", buttonName);
}

void Booster::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("iconName", iconName);
    reader.Read("animationName", animationName);
    reader.Read("buttonName", buttonName);
}

} // namespace KMatchThree::Core
