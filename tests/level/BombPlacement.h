#pragma once

#include "board/ContentInfoVariable.h"
#include "board/Field.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/Effect.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "presentation/FlyEffectLogicProvider.h"
#include "presentation/NodeEffect.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/SwapFixtures.h"
#include "tests/platform/ClipFixtures.h"

#include <memory>
#include <string>

namespace SwapTests {

// The effect bodies the bombs of the catalogue name: "BombsTests.Fly" (a flight), "BombsTests.Node"
// (a node); and broken ones: "BombsTests.Inert" (a clip of three frames and nothing that moves),
// "BombsTests.Bare" (nothing suitable), "BombsTests.NotAnEffect" (no effect body).
inline void PrepareBombBodies() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto add = [](const std::string& name, std::vector<std::shared_ptr<Platform::Component>> parts, bool effect = true) {
        auto root = std::make_shared<Platform::SceneObject>();
        root->SetName(name);
        if (effect)
            root->AddComponent(std::make_shared<Kovrel::Effects::EffectBody>());
        for (auto& part : parts)
            root->AddComponent(part);
        auto body = std::make_shared<Platform::BodyTemplate>();
        body->name = name;
        body->root = root;
        Platform::AssetCatalog::Main().Add(body, "bomb tests");
    };
    auto fly = std::make_shared<Kovrel::Effects::FlyEffectInfo>();
    fly->speed = {20, 20};
    fly->acceleration = 40;
    add("BombsTests.Fly", {fly});
    add("BombsTests.Node", {std::make_shared<Kovrel::Effects::NodeEffectTag>()});
    auto clips = std::make_shared<Platform::ClipLibrary>();
    clips->clips.push_back(PindlewoodTests::MoveClip("Start", 3 * Dt));
    add("BombsTests.Inert", {clips, std::make_shared<Platform::ClipPlayer>()});
    add("BombsTests.Bare", {});
    add("BombsTests.NotAnEffect", {std::make_shared<Platform::ClipPlayer>()}, false);
}

// Puts a clone of the catalogue's content `id` (in `colour` when it takes one) into the slot at
// (x, y) in place of what is there.
template <class T = KMatchThree::Core::SlotContent>
std::shared_ptr<T> Place(SwapLevel& level, int x, int y, const std::string& id,
                         KMatchThree::Core::ItemColorInfo colour = KMatchThree::Core::ItemColorInfo::None) {
    using namespace KMatchThree::Core;
    auto content = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<SlotContent>(id));
    if (!content)
        return nullptr;
    if (colour.type != ItemColor::None) {
        auto variable = std::make_shared<ColoredVariable>();
        variable->info = colour;
        content->SetupVariable(variable);
    }
    auto slot = level.At(x, y);
    if (auto old = slot->GetCurrentContent())
        old->Kill();
    level.field->AddContent(content);
    slot->AddContent(content);
    return std::dynamic_pointer_cast<T>(content);
}

} // namespace SwapTests
