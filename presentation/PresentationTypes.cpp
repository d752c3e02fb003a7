#include "presentation/PresentationTypes.h"

#include "presentation/AnimationEffectLogicProvider.h"
#include "presentation/AnimationEvent.h"
#include "presentation/ParticlesEffectLogicProvider.h"
#include "presentation/RepaintEffectLogicProvider.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SoundEffectLogicProvider.h"
#include "presentation/SlotsBody.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterPresentationTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<SlotsBody, Platform::Component, ISlotsBody>(game, "KMatchThree.Core.SlotsBody");

    // The effect providers, in the order in which an effect's body keeps them.
    using namespace Kovrel::Effects;
    catalog.Register<AnimationEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.AnimationEffectLogicProvider");
    catalog.Register<SoundEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.SoundEffectLogicProvider");
    catalog.Register<ParticlesEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.ParticlesEffectLogicProvider");
    catalog.Register<RepaintEffectLogicProvider, IEffectLogicProvider>(game, "Kovrel.Effects.RepaintEffectLogicProvider");
    catalog.Register<AnimationEvent, Platform::Component>(game, "Kovrel.Effects.AnimationEvent");
    catalog.Register<SlotRenderer, Platform::ShapeMeshBuilder, IFieldAreaRenderer>(
        game, "KMatchThree.Core.SlotRenderer");
}

} // namespace KMatchThree
