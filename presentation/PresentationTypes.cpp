#include "presentation/PresentationTypes.h"

#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

void RegisterPresentationTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<SlotsBody, Platform::Component, ISlotsBody>(game, "KMatchThree.Core.SlotsBody");
    catalog.Register<SlotRenderer, Platform::ShapeMeshBuilder, IFieldAreaRenderer>(
        game, "KMatchThree.Core.SlotRenderer");
}

} // namespace KMatchThree
