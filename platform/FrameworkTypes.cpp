/*
 * Enters the framework's serializable types in a type catalogue under one module, each with a C++
 * base and a fixed text name. The work is a flat run of registrations without branches: the module
 * is fetched once and then passed to each call. Apart from ISerializable, which has no entry here,
 * a base is entered before the types that name it, so the list reads from top to bottom as an
 * inheritance tree.
 */
#include "platform/FrameworkTypes.h"

#include "platform/ActionButton.h"
#include "platform/AnalyticsEvent.h"
#include "platform/AppFlowGraph.h"
#include "platform/Asset.h"
#include "platform/AudioLevels.h"
#include "platform/BodyTemplate.h"
#include "platform/Clip.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/ClipSampler.h"
#include "platform/Component.h"
#include "platform/ComposedPopupHost.h"
#include "platform/FakePurchaseService.h"
#include "platform/GraphNode.h"
#include "platform/HapticSettings.h"
#include "platform/LabelTemplate.h"
#include "platform/LabelTextSource.h"
#include "platform/LocalizedString.h"
#include "platform/AnimationCurve.h"
#include "platform/MeshRenderer.h"
#include "platform/NodeGraph.h"
#include "platform/ParticleSystem.h"
#include "platform/Page.h"
#include "platform/RectBlend.h"
#include "platform/Renderer.h"
#include "platform/SaveModule.h"
#include "platform/SceneObject.h"
#include "platform/ServiceIntegration.h"
#include "platform/Shape2D.h"
#include "platform/ShapeMesh.h"
#include "platform/ShapeMeshBuilder.h"
#include "platform/SortingGroup.h"
#include "platform/Sound.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundPlayer.h"
#include "platform/Sprite.h"
#include "platform/SpriteMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/StorageElement.h"
#include "platform/TaggedBehaviour.h"
#include "platform/TextLabel.h"
#include "platform/TintRepaint.h"
#include "platform/TintScheme.h"
#include "platform/UIAnchors.h"
#include "platform/UIScrollView.h"
#include "platform/UISlider.h"
#include "platform/UIToggle.h"
#include "platform/UIValueSelector.h"
#include "platform/UIGraphic.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/VirtualScrollList.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace Platform {

// Fills the caller's catalogue in place. A new type needs its header included, its base as the
// second template argument and a line below that base's own. The text name is a plain literal:
// renaming a C++ class leaves it as it was, and the compiler does not check that the two agree.
void RegisterFrameworkTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Serialization::ISerializable;
    // Held by reference, because a plain auto would ask for a copy of the module and the calls
    // below would then be given that copy.
    auto& framework = catalog.AddModule(FrameworkModuleName);

    // Root of a chain: RecordingAnalyticsSink names AnalyticsSink, which names ServiceIntegration,
    // which names this interface, which names ISerializable. The interface mark is chained to the
    // result of this one registration.
    catalog.Register<IStorageElement, ISerializable>(framework, "Platform.IStorageElement").Interface();
    catalog.Register<ServiceIntegration, IStorageElement>(framework, "Platform.ServiceIntegration");
    catalog.Register<AnalyticsSink, ServiceIntegration>(framework, "Platform.AnalyticsSink");
    catalog.Register<RecordingAnalyticsSink, AnalyticsSink>(framework, "Platform.RecordingAnalyticsSink");

    // Marked abstract, while the two settings modules that name it as their base carry no mark.
    catalog.Register<SaveModule, ISerializable>(framework, "Platform.SaveModule").Abstract();
    // The player's volumes and vibration setting, modules of the game settings.
    catalog.Register<AudioLevels, SaveModule>(framework, "Platform.AudioLevels");
    catalog.Register<HapticSettings, SaveModule>(framework, "Platform.HapticSettings");
    // SceneObject and Component are siblings here: both name ISerializable, so a component is not
    // entered as a kind of scene object.
    catalog.Register<SceneObject, ISerializable>(framework, "Platform.SceneObject");
    // Base of the largest family in the list. Some of its members are bases themselves: ShapeMesh,
    // for example, reaches Component through ShapeMeshBuilder, so those intermediate types also
    // have to precede their own derived types to keep the order.
    catalog.Register<Component, ISerializable>(framework, "Platform.Component");
    catalog.Register<Renderer, Component>(framework, "Platform.Renderer");
    catalog.Register<SpriteRenderer, Renderer>(framework, "Platform.SpriteRenderer");
    catalog.Register<TextLabel, Renderer>(framework, "Platform.TextLabel");
    catalog.Register<MeshRenderer, Renderer>(framework, "Platform.MeshRenderer");
    catalog.Register<SortingGroup, Component>(framework, "Platform.SortingGroup");
    catalog.Register<ShapeMeshBuilder, Component>(framework, "Platform.ShapeMeshBuilder");
    catalog.Register<ShapeMesh, ShapeMeshBuilder>(framework, "Platform.ShapeMesh");
    catalog.Register<TintRepaint, Component>(framework, "Platform.TintRepaint");
    // LabelTemplate, ComposedPopupHost, ActionButton, Page and VirtualScrollList name this type
    // rather than Component. They are scattered through the block, so this line stays above the
    // first of them.
    catalog.Register<TaggedBehaviour, Component>(framework, "Platform.TaggedBehaviour");
    catalog.Register<LabelTemplate, TaggedBehaviour>(framework, "Platform.LabelTemplate");
    catalog.Register<ClipLibrary, Component>(framework, "Platform.ClipLibrary");
    catalog.Register<SoundLibrary, Component>(framework, "Platform.SoundLibrary");
    catalog.Register<ClipPlayer, Component>(framework, "Platform.ClipPlayer");
    catalog.Register<ClipSampler, Component>(framework, "Platform.ClipSampler");
    catalog.Register<SoundPlayer, Component>(framework, "Platform.SoundPlayer");
    catalog.Register<UIRect, Component>(framework, "Platform.UIRect");
    catalog.Register<UIRoot, Component>(framework, "Platform.UIRoot");
    // Based on Renderer, unlike UIRect and UIRoot just above, so it reaches Component in two
    // steps.
    catalog.Register<UIGraphic, Renderer>(framework, "Platform.UIGraphic");
    catalog.Register<ParticleSystem, Component>(framework, "Platform.ParticleSystem");
    catalog.Register<SpriteMask, Component>(framework, "Platform.SpriteMask");
    catalog.Register<UIAnchors, Component>(framework, "Platform.UIAnchors");
    catalog.Register<RectBlend, Component>(framework, "Platform.RectBlend");
    catalog.Register<ComposedPopupHost, TaggedBehaviour>(framework, "Platform.ComposedPopupHost");
    catalog.Register<UILayoutElement, Component>(framework, "Platform.UILayoutElement");
    catalog.Register<UILayoutGroup, Component>(framework, "Platform.UILayoutGroup");
    catalog.Register<ActionButton, TaggedBehaviour>(framework, "Platform.ActionButton");
    catalog.Register<UISlider, Component>(framework, "Platform.UISlider");
    catalog.Register<UIToggle, Component>(framework, "Platform.UIToggle");
    catalog.Register<UIValueSelector, Component>(framework, "Platform.UIValueSelector");
    catalog.Register<UIScrollView, Component>(framework, "Platform.UIScrollView");
    catalog.Register<Page, TaggedBehaviour>(framework, "Platform.Page");
    catalog.Register<VirtualScrollList, TaggedBehaviour>(framework, "Platform.VirtualScrollList");
    // The target is a component, but the scheme on the next line names ISerializable directly; the
    // similar names do not put them in one family.
    catalog.Register<TintSchemeTarget, Component>(framework, "Platform.TintSchemeTarget");
    catalog.Register<TintScheme, ISerializable>(framework, "Platform.TintScheme");
    catalog.Register<LocalizedString, ISerializable>(framework, "Platform.LocalizedString");

    // From here to AnimationCurve the types name ISerializable directly and none is the base of
    // another, so their relative order does not affect the base-first rule.
    catalog.Register<ShapePolygon, ISerializable>(framework, "Platform.ShapePolygon");
    catalog.Register<Shape2D, ISerializable>(framework, "Platform.Shape2D");
    catalog.Register<ClipKey, ISerializable>(framework, "Platform.ClipKey");
    catalog.Register<ClipTrack, ISerializable>(framework, "Platform.ClipTrack");
    catalog.Register<ClipEvent, ISerializable>(framework, "Platform.ClipEvent");
    catalog.Register<Clip, ISerializable>(framework, "Platform.Clip");
    catalog.Register<AnimationCurve, ISerializable>(framework, "Platform.AnimationCurve");

    // Sprite, Sound and BodyTemplate descend from this entry, whereas SpriteRenderer and
    // SpriteMask above belong to the component family.
    catalog.Register<Asset, ISerializable>(framework, "Platform.Asset");
    catalog.Register<Sprite, Asset>(framework, "Platform.Sprite");
    catalog.Register<Sound, Asset>(framework, "Platform.Sound");
    catalog.Register<BodyTemplate, Asset>(framework, "Platform.BodyTemplate");

    catalog.Register<GraphNode, ISerializable>(framework, "Platform.GraphNode");
    catalog.Register<NodeGraph, ISerializable>(framework, "Platform.NodeGraph");
    // Abstract like SaveModule. It extends GraphNode, while AppFlowGraph extends NodeGraph: nodes
    // and graphs are separate families that meet only at ISerializable.
    catalog.Register<FlowValueNode, GraphNode>(framework, "Platform.FlowValueNode").Abstract();
    catalog.Register<AppFlowGraph, NodeGraph>(framework, "Platform.AppFlowGraph");
    catalog.Register<LabelTextSource, ISerializable>(framework, "Platform.LabelTextSource");

    using Purchasing::FakePurchaseService;
    // A nested class is written with a plus sign after its outer class and dots between
    // namespaces, so FakePurchaseService::Listing ends in "FakePurchaseService+Listing". The three
    // classes must stay public in the service for this function to name them.
    catalog.Register<FakePurchaseService::Listing, ISerializable>(framework, "Platform.Purchasing.FakePurchaseService+Listing");
    catalog.Register<FakePurchaseService::Transaction, ISerializable>(framework,
                                                                     "Platform.Purchasing.FakePurchaseService+Transaction");
    // Memory holds a list of Transaction objects, hence an entry for both; its two maps hold only
    // strings and integers and bring in no further class.
    catalog.Register<FakePurchaseService::Memory, ISerializable>(framework, "Platform.Purchasing.FakePurchaseService+Memory");
}

} // namespace Platform
