/*
 * Puts the field presentation's classes into a type catalog, tying each C++ class to the bases it
 * is registered under and to a fixed string name. Control runs straight down one function: the
 * physics types go in first, then a single module is added and its handle goes into each later
 * registration. The effect providers form one run whose order carries meaning, and the components
 * that sit on effect bodies follow them. Nothing is kept between calls, as the catalog passed in
 * holds the whole result.
 */
#include "presentation/PresentationTypes.h"

#include "presentation/AnimationEffectLogicProvider.h"
#include "presentation/AnimationEvent.h"
#include "presentation/FeedLineEffect.h"
#include "presentation/FlyEffectLogicProvider.h"
#include "presentation/HelperHand.h"
#include "presentation/LevelCompleteStar.h"
#include "presentation/SetRandomSprite.h"
#include "presentation/LinedExplosionLogicProvider.h"
#include "presentation/NodeEffect.h"
#include "platform/physics/PhysicsTypes.h"
#include "presentation/ParticlesEffectLogicProvider.h"
#include "presentation/PhysicParticles.h"
#include "presentation/RepaintEffectLogicProvider.h"
#include "presentation/SlotHighlighterLogicProvider.h"
#include "presentation/ShardParticelsEffectLogicProvider.h"
#include "presentation/ShardParticles.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotRendererLegacy.h"
#include "presentation/SoundEffectLogicProvider.h"
#include "presentation/TransitionEffectLogicProvider.h"
#include "platform/ChainLine.h"
#include "presentation/SlotsBody.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

// The first template argument of each Register call is the class itself and the rest are the bases
// or interfaces it is entered under. The string is a separate name that does not follow the C++
// one, so moving or renaming a class in code leaves its registered name as it was, and the string
// should be changed only on purpose.
void RegisterPresentationTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    // The physics that shard bursts hand their pieces to.
    Platform::RegisterPhysicsTypes(catalog);
    // Held by reference because each registration below passes this same module on; the physics
    // types above were registered without it.
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<SlotsBody, Platform::Component, ISlotsBody>(game, "KMatchThree.Core.SlotsBody");

    // The small visuals: the hint hand of the swap tutorial, the stars of the complete page, the
    // random sprite.
    // Read as a component of a body template (the hand the tutorial names): the context
    // behaviour base has no entry of its own, so the component base is named.
    catalog.Register<HelperHand, Platform::Component, IHelperHand>(game, "KMatchThree.Core.HelperHand");
    // Entered under the tagged behaviour base and not the plain component base that its neighbours
    // name.
    catalog.Register<LevelCompleteStar, Platform::TaggedBehaviour, ILevelCompleteStar>(
        game, "KMatchThree.Core.LevelCompleteStar");
    catalog.Register<SetRandomSprite, Platform::Component>(game, "KMatchThree.Core.SetRandomSprite");

    // The effect providers, in the order in which an effect's body keeps them.
    using namespace Kovrel::Effects;
    // Each provider names only IEffectLogicProvider as its base. A new provider belongs at the
    // place in this run where a body should keep it, not simply at the end.
    catalog.Register<AnimationEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.AnimationEffectLogicProvider");
    catalog.Register<SoundEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.SoundEffectLogicProvider");
    catalog.Register<ParticlesEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.ParticlesEffectLogicProvider");
    catalog.Register<RepaintEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.RepaintEffectLogicProvider");
    catalog.Register<NodeEffect, IEffectLogicProvider>(game, "Kovrel.Effects.NodeEffect");
    catalog.Register<FeedLineEffect, IEffectLogicProvider>(game, "Kovrel.Effects.FeedLineEffect");
    catalog.Register<FlyEffectLogicProvider, IEffectLogicProvider>(game, "KMatchThree.Core.FlyEffectLogicProvider");
    catalog.Register<TransitionEffectLogicProvider, IEffectLogicProvider>(
        game, "KMatchThree.Core.TransitionEffectLogicProvider");
    catalog.Register<LinedExplosionLogicProvider, IEffectLogicProvider>(game,
                                                                       "Kovrel.Effects.LinedExplosionLogicProvider");
    catalog.Register<SlotHighlighterLogicProvider, IEffectLogicProvider>(
        game, "Kovrel.Effects.SlotHighlighterLogicProvider");
    catalog.Register<ShardParticelsEffectLogicProvider, IEffectLogicProvider>(
        game, "Kovrel.Effects.ShardParticelsEffectLogicProvider");
    // A plain data class among the components: ShardPieces stores a list of these under
    // "particleInfos". Its string name nests it in ShardParticles, although in C++ it stands on
    // its own in the namespace.
    catalog.Register<ParticleInfo, Kovrel::Serialization::ISerializable>(game, "Kovrel.Effects.ShardParticles+ParticleInfo");
    // The shared base of both shard components has its own entry, which lets the next two name
    // ShardPieces as their base instead of Platform::Component.
    catalog.Register<ShardPieces, Platform::Component>(game, "Kovrel.Effects.ShardPieces");
    catalog.Register<ShardParticles, ShardPieces>(game, "Kovrel.Effects.ShardParticles");
    catalog.Register<PhysicParticles, ShardPieces>(game, "Kovrel.Effects.PhysicParticles");
    catalog.Register<AnimationEvent, Platform::Component>(game, "Kovrel.Effects.AnimationEvent");
    // What makes a body one of theirs.
    catalog.Register<NodeEffectTag, Platform::Component>(game, "Kovrel.Effects.NodeEffectTag");
    catalog.Register<FeedLineEffectTag, Platform::Component>(game, "Kovrel.Effects.FeedLineEffectTag");
    catalog.Register<FlyEffectInfo, Platform::Component>(game, "Kovrel.Effects.FlyEffectInfo");
    catalog.Register<TransitionEffectInfo, Platform::Component>(game, "Kovrel.Effects.TransitionEffectInfo");
    catalog.Register<LinedExplosionEffect, Platform::Component>(game, "Kovrel.Effects.LinedExplosionEffect");
    catalog.Register<SlotHighlighterEffectTag, Platform::Component>(game, "Kovrel.Effects.SlotHighlighterEffectTag");
    catalog.Register<Platform::ChainLine, Platform::ShapeMeshBuilder>(game, "Platform.ChainLine");
    // Also entered under IFieldAreaRenderer, which SlotRendererLegacy below is not.
    catalog.Register<SlotRenderer, Platform::ShapeMeshBuilder, IFieldAreaRenderer>(
        game, "KMatchThree.Core.SlotRenderer");
    catalog.Register<SlotRendererLegacy, Platform::Component>(game, "KMatchThree.Core.SlotRendererLegacy");
}

} // namespace KMatchThree
