/*
 * Enters the board's types in the type catalogue: a row ties a C++ type to a text name, to a
 * module and to the bases it is known by. One function walks the families in turn, from the
 * storage contents and their variables through blocks, chips, generators and slots to the level,
 * its scripts and the effects. A row may then be marked abstract or an interface, or be given
 * attributes. Nothing is kept here; the results go into the catalogue passed in. Stored content
 * gives its type by the registered name, so registration comes before the loading of content.
 */
#include "board/BoardTypes.h"

#include "board/BlockChip.h"
#include "board/Chip.h"
#include "board/ChipGenerator.h"
#include "board/ChipGeneratorBody.h"
#include "board/ChipGeneratorCharge.h"
#include "board/ChipGeneratorController.h"
#include "board/ChipLimiter.h"
#include "board/ChipPhysic.h"
#include "board/CoconutCandy.h"
#include "board/CoordinateVariable.h"
#include "board/ContentOverlay.h"
#include "board/DefaultChipGenerator.h"
#include "board/EachSlotGravitationVariable.h"
#include "board/ExtendedChipGenerator.h"
#include "board/Gravitation.h"
#include "board/Ingredient.h"
#include "board/IngredientTarget.h"
#include "board/Ladybird.h"
#include "board/LevelSlotExtension.h"
#include "board/RealisticChipPhysic.h"
#include "board/SimpleChip.h"
#include "board/StraightChipPhysic.h"
#include "board/WhiteChip.h"

#include "board/BigBlock.h"
#include "board/BigShape.h"
#include "board/ContentInfo.h"
#include "board/ContentInfoVariable.h"
#include "board/Effect.h"
#include "board/ExplosionParameters.h"
#include "board/ILocalizedLevelScriptNode.h"
#include "board/ISlotsBody.h"
#include "board/ItemColorInfo.h"
#include "board/ItemColorPalette.h"
#include "board/Jelly.h"
#include "board/LayerTrigger.h"
#include "board/LayoutBlock.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelContent.h"
#include "board/GameplayInterfaces.h"
#include "board/LevelGameplay.h"
#include "board/LevelGameplayTask.h"
#include "board/LevelScriptNode.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "board/LevelStars.h"
#include "board/Reaction.h"
#include "board/Score.h"
#include "board/ReshapeLayerTrigger.h"
#include "board/SetActiveLayerTrigger.h"
#include "board/SetSpriteRepaint.h"
#include "board/SimpleBlock.h"
#include "board/SimpleModifier.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotContentBody.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/SlotTag.h"
#include "board/SlotTagAttribute.h"
#include "board/Slots.h"
#include "board/SpriteLayerTrigger.h"
#include "board/TagsVariable.h"
#include "board/Teleport.h"
#include "board/UIAreaRect.h"
#include "board/Virus.h"
#include "board/VirusReaction.h"
#include "board/Walls.h"
#include "board/WallsVariable.h"
#include "platform/Component.h"
#include "platform/ShapeMeshBuilder.h"
#include "platform/StorageElement.h"
#include "platform/TintRepaint.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

// The template arguments of a row are the type and then its bases. A base that has a row here
// stands above the rows deriving from it; keep that order when adding a type. Platform bases such
// as Component, and ISerializable, have no row in this function.
void RegisterBoardTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::SerializeShort;
    // The rows below share this one module. Its text is also used elsewhere: the turn bench adds a
    // module of its own that lists "Pindlewood" in its second argument, so a new string here has
    // to be carried over there.
    auto& game = catalog.AddModule("Pindlewood");
    // Each call makes a new attribute object, so no two types share one. The values given below
    // are 0 for blocks, 1 for chips, 3 for slot modifiers and 5 for chip generators, which leaves
    // 2 and 4 free in between.
    auto order = [](int value) { return std::make_shared<BaseContentOrderAttribute>(value); };
    // The level editor's colour mark of a kind: a symbol colour on a background colour.
    auto mark = [](int symbol, int background) {
        // Both arguments are plain ints, so a swap would still compile: mark(15, 2) is symbol
        // colour 15 on background 2, and mark(2, 15) is the reverse.
        return std::make_shared<SlotTagAttribute>(symbol, background);
    };

    // The framework's entity classes are not in the catalogue; a content is known as the storage
    // item it is.
    catalog.Register<LevelContent, Platform::IStorageElement>(game, "KMatchThree.Core.LevelContent");
    // ChipLimiter derives from this base directly, while Gravitation and Walls reach it by way of
    // LevelSlotExtension, which is abstract as well.
    catalog.Register<LevelExtension, LevelContent>(game, "KMatchThree.Core.LevelExtension").Abstract();
    catalog.Register<LevelScriptExtension, LevelContent>(game, "KMatchThree.Core.LevelScriptExtension")
        .Abstract();
    // Unlike the two extension bases above, this one has no abstract mark. The virus, the
    // ingredient target and the ladybird each add a reaction deriving from it further down.
    catalog.Register<Reaction, LevelContent>(game, "KMatchThree.Core.Reaction");

    catalog.Register<ItemColorInfo, ISerializable>(game, "KMatchThree.Core.ItemColorInfo");
    catalog.Register<ItemColorPalette, LevelContent>(game, "KMatchThree.Core.ItemColorPalette");
    catalog.Register<LevelColorSettings, ISerializable>(game, "KMatchThree.Core.LevelColorSettings");
    // The colour settings form two branches. RandomColorSettings counts as a fixed-size setting,
    // while PresetColorSettings hangs directly on the common base and so does not.
    catalog.Register<FixedSizeColorSettings, LevelColorSettings>(game,
                                                                 "KMatchThree.Core.FixedSizeColorSettings");
    catalog.Register<RandomColorSettings, FixedSizeColorSettings>(game,
                                                                  "KMatchThree.Core.RandomColorSettings");
    catalog.Register<PresetColorSettings, LevelColorSettings>(game, "KMatchThree.Core.PresetColorSettings");

    catalog.Register<ContentInfo, ISerializable>(game, "KMatchThree.Core.ContentInfo")
        .With(std::make_shared<SerializeShort>());
    // A ContentInfo gives out its variables by type, as the swap bench does with
    // GetVariable<ColoredVariable>() to colour a chip. Each kind of variable therefore has a row
    // of its own under this base, either here or beside the content it serves, as with
    // ECGCasesVariable.
    catalog.Register<ContentInfoVariable, ISerializable>(game, "KMatchThree.Core.ContentInfoVariable")
        .Abstract();
    catalog.Register<CountVariable, ContentInfoVariable>(game, "KMatchThree.Core.CountVariable");
    catalog.Register<ColoredVariable, ContentInfoVariable>(game, "KMatchThree.Core.ColoredVariable");
    catalog.Register<LayeredVariable, ContentInfoVariable>(game, "KMatchThree.Core.LayeredVariable");
    // This interface is listed beside the base class, not in place of it: the gravity, walls and
    // coordinate variables further down name both ContentInfoVariable and this one.
    catalog.Register<IFieldSensitiveVariable>(game, "KMatchThree.Core.IFieldSensitiveVariable").Interface();

    catalog.Register<SlotContent, LevelContent>(game, "KMatchThree.Core.SlotContent");
    // The order sits on the abstract family. Concrete contents such as LayoutBlock or SimpleChip
    // have no order of their own, so this row and its three sisters are where it is changed.
    catalog.Register<Block, SlotContent>(game, "KMatchThree.Core.Block").Abstract().With(order(0));
    catalog.Register<Chip, SlotContent>(game, "KMatchThree.Core.Chip").Abstract().With(order(1));
    catalog.Register<SlotModifier, SlotContent>(game, "KMatchThree.Core.SlotModifier")
        .Abstract()
        .With(order(3));
    catalog.Register<ChipGenerator, SlotContent>(game, "KMatchThree.Core.ChipGenerator")
        .Abstract()
        .With(order(5));
    catalog.Register<IDestroyable>(game, "KMatchThree.Core.IDestroyable").Interface();
    // Being layered implies being destroyable, and so does INearHitDestroyable below. The contents
    // that have either still list IDestroyable too, as Jelly does with ILayered and IDestroyable;
    // follow this when adding one.
    catalog.Register<ILayered, IDestroyable>(game, "KMatchThree.Core.ILayered").Interface();
    catalog.Register<IColored>(game, "KMatchThree.Core.IColored").Interface();
    catalog.Register<ILineBreaker>(game, "KMatchThree.Core.ILineBreaker").Interface();
    catalog.Register<INearHitDestroyable, IDestroyable>(game, "KMatchThree.Core.INearHitDestroyable")
        .Interface();
    catalog.Register<IBigSlotContent>(game, "KMatchThree.Core.IBigSlotContent").Interface();
    catalog.Register<IDefaultSlotContent>(game, "KMatchThree.Core.IDefaultSlotContent").Interface();
    catalog.Register<IShuffled>(game, "KMatchThree.Core.IShuffled").Interface();
    catalog.Register<IChipContainerBlock>(game, "KMatchThree.Core.IChipContainerBlock").Interface();
    catalog.Register<IContentWithOverlay>(game, "KMatchThree.Core.IContentWithOverlay").Interface();
    catalog.Register<ISlotRectModifier>(game, "KMatchThree.Core.ISlotRectModifier").Interface();

    // Blocks and layered slot modifiers; the shapes of big contents are plain objects, not stored.
    catalog.Register<BigShape>(game, "KMatchThree.Core.BigShape").Abstract();
    // A RectBigShape takes its size in the constructor, so it cannot be made from its name alone.
    // BigSimpleBlock builds its 2 x 2 shape in code.
    catalog.Register<RectBigShape, BigShape>(game, "KMatchThree.Core.RectBigShape");
    catalog.Register<BigBlock, Block, IBigSlotContent>(game, "KMatchThree.Core.BigBlock");
    // In C++ this block derives from the helper template DestroyableContent wrapped around
    // BigBlock. The helper has no row, so BigBlock and IDestroyable are named directly. BlockChip,
    // built on the same helper around Chip, is registered the same way.
    catalog.Register<BigSimpleBlock, BigBlock, INearHitDestroyable, IDestroyable>(
        game, "KMatchThree.Core.BigSimpleBlock");
    // A layout block is registered as a block and nothing more, whereas the simple block below
    // also has layers, takes hits from neighbouring matches and can stop a line.
    catalog.Register<LayoutBlock, Block>(game, "KMatchThree.Core.LayoutBlock");
    catalog.Register<SimpleBlock, Block, ILayered, IDestroyable, INearHitDestroyable, ILineBreaker>(
        game, "KMatchThree.Core.SimpleBlock");
    catalog.Register<SimpleModifier, SlotModifier, ILayered, IDestroyable>(game,
                                                                           "KMatchThree.Core.SimpleModifier");
    catalog.Register<Jelly, SlotModifier, ILayered, IDestroyable>(game, "KMatchThree.Core.Jelly")
        .With(mark(2, 11));

    // Chips, the falling rules and the per-slot gravity directions.
    catalog.Register<Chip::SlotLocker>(game, "KMatchThree.Core.Chip+SlotLocker");
    // IDestroyable and IShuffled are stated once, here. SimpleChip and CoconutCandy build on this
    // row and name just the interfaces they add, IColored being common to both.
    catalog.Register<WhiteChip, Chip, IDestroyable, IShuffled>(game, "KMatchThree.Core.WhiteChip");
    catalog.Register<SimpleChip, WhiteChip, IColored, IDefaultSlotContent, IContentWithOverlay>(
               game, "KMatchThree.Core.SimpleChip")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<CoconutCandy, WhiteChip, IColored>(game, "KMatchThree.Core.CoconutCandy");
    catalog.Register<BlockChip, Chip, INearHitDestroyable, IDestroyable, ILineBreaker>(game,
                                                                                      "KMatchThree.Core.BlockChip");
    catalog.Register<ContentOverlay, Platform::Component>(game, "KMatchThree.Core.ContentOverlay");
    // The falling rule is a level content of its own, not a part of the chip. The short
    // serialization attribute is put on both concrete rules and not on this base, so a third rule
    // stored the same way should be given it explicitly.
    catalog.Register<ChipPhysic, LevelContent>(game, "KMatchThree.Core.ChipPhysic").Abstract();
    catalog.Register<StraightChipPhysic, ChipPhysic>(game, "KMatchThree.Core.StraightChipPhysic")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<RealisticChipPhysic, ChipPhysic>(game, "KMatchThree.Core.RealisticChipPhysic")
        .With(std::make_shared<SerializeShort>());
    // Each of the two slot extensions below is followed by a content variable for its data:
    // EachSlotGravitationVariable after Gravitation, WallsVariable after Walls.
    catalog.Register<LevelSlotExtension, LevelExtension>(game, "KMatchThree.Core.LevelSlotExtension").Abstract();
    catalog.Register<Gravitation, LevelSlotExtension>(game, "KMatchThree.Core.Gravitation");
    catalog.Register<EachSlotGravitationVariable, ContentInfoVariable, IFieldSensitiveVariable>(
        game, "KMatchThree.Core.EachSlotGravitationVariable");
    catalog.Register<Walls, LevelSlotExtension>(game, "KMatchThree.Core.Walls");
    catalog.Register<WallsVariable, ContentInfoVariable, IFieldSensitiveVariable>(game,
                                                                                  "KMatchThree.Core.WallsVariable");

    // Chip generation: the controller, the generators with their bodies, charges and cases, and
    // the limiter among the field extensions.
    catalog.Register<ChipGeneratorController, LevelContent>(game, "KMatchThree.Core.ChipGeneratorController");
    catalog.Register<ChipGeneratorBody, Platform::Component>(game, "KMatchThree.Core.ChipGeneratorBody");
    // The charge derives straight from SlotContent, outside the four ordered families, although it
    // belongs with the generators.
    catalog.Register<ChipGeneratorCharge, SlotContent>(game, "KMatchThree.Core.ChipGeneratorCharge")
        .With(mark(15, 2));
    catalog.Register<ChipGeneratorChargeVariable, ContentInfoVariable>(
        game, "KMatchThree.Core.ChipGeneratorChargeVariable");
    // IDefaultSlotContent appears on this generator and on SimpleChip, so the interface spans two
    // families and does not by itself tell a chip from a generator.
    catalog.Register<DefaultChipGenerator, ChipGenerator, IDefaultSlotContent>(
               game, "KMatchThree.Core.DefaultChipGenerator")
        .With(std::make_shared<SerializeShort>())
        .With(mark(15, 0));
    // Both generators use background 0 and differ by symbol, 14 here and 15 above; the charge has
    // symbol 15 too, but on background 2. The pairs in this function are all different, which
    // keeps the kinds apart in the editor.
    catalog.Register<ExtendedChipGenerator, ChipGenerator, ISlotRectModifier>(
               game, "KMatchThree.Core.ExtendedChipGenerator")
        .With(mark(14, 0));
    // A nested type is written with a plus sign between the outer and the inner name, not with a
    // dot or the C++ colons. A name in stored data has to match this text.
    catalog.Register<ExtendedChipGenerator::ECGCase, ISerializable>(game,
                                                                    "KMatchThree.Core.ExtendedChipGenerator+ECGCase")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<ECGCasesVariable, ContentInfoVariable>(game, "KMatchThree.Core.ECGCasesVariable");
    catalog.Register<ChipLimiter, LevelExtension>(game, "KMatchThree.Core.ChipLimiter");

    // Slot tags and teleports, viruses, ingredients and ladybirds, with the reactions they make.
    catalog.Register<SlotTag, SlotModifier>(game, "KMatchThree.Core.SlotTag").With(mark(14, 4));
    catalog.Register<TagsVariable, ContentInfoVariable>(game, "KMatchThree.Core.TagsVariable");
    catalog.Register<Teleport, SlotModifier>(game, "KMatchThree.Core.Teleport");
    catalog.Register<CoordinateVariable, ContentInfoVariable, IFieldSensitiveVariable>(
        game, "KMatchThree.Core.CoordinateVariable");
    // The interfaces repeat those on BlockChip's row. When BlockChip gains or loses one, change
    // both rows together.
    catalog.Register<Virus, BlockChip, INearHitDestroyable, IDestroyable, ILineBreaker>(
        game, "KMatchThree.Core.Virus");
    catalog.Register<VirusReaction, Reaction>(game, "KMatchThree.Core.VirusReaction");
    catalog.Register<Ingredient, Chip, IDestroyable>(game, "KMatchThree.Core.Ingredient");
    // ISlotRectModifier is shared with ExtendedChipGenerator, though one is a slot modifier and
    // the other a generator.
    catalog.Register<IngredientTarget, SlotModifier, ISlotRectModifier>(game,
                                                                        "KMatchThree.Core.IngredientTarget");
    catalog.Register<IngredientTarget::IngredientTargetReaction, Reaction>(
        game, "KMatchThree.Core.IngredientTarget+IngredientTargetReaction");
    // A ladybird is an ingredient in the catalogue as well, so whatever handles ingredients by
    // type has to expect ladybirds among them.
    catalog.Register<Ladybird, Ingredient, IDestroyable>(game, "KMatchThree.Core.Ladybird");
    catalog.Register<Ladybird::LadybirdMoveReaction, Reaction>(
        game, "KMatchThree.Core.Ladybird+LadybirdMoveReaction");

    // The board itself: its cells and the slot map, with the bodies and behaviours their
    // templates name.
    catalog.Register<Slot, LevelContent>(game, "KMatchThree.Core.Slot");
    catalog.Register<Slots, LevelContent>(game, "KMatchThree.Core.Slots");
    // Bodies are components, while Slot and Slots are level contents. A content and its body are
    // thus two types with a row each, as ChipGenerator and ChipGeneratorBody are.
    catalog.Register<SlotContentBody, Platform::Component>(game, "KMatchThree.Core.SlotContentBody");
    // The bodies that draw the field come with the field presentation; the board knows them by
    // these interfaces.
    catalog.Register<ISlotsBody>(game, "KMatchThree.Core.ISlotsBody").Interface();
    catalog.Register<IFieldAreaRenderer>(game, "KMatchThree.Core.IFieldAreaRenderer").Interface();
    // As this base is abstract, a template names one of the three concrete triggers below.
    catalog.Register<LayerTrigger, Platform::Component>(game, "KMatchThree.Core.LayerTrigger").Abstract();
    catalog.Register<ReshapeLayerTrigger, LayerTrigger>(game, "KMatchThree.Core.ReshapeLayerTrigger");
    catalog.Register<SetActiveLayerTrigger, LayerTrigger>(game, "KMatchThree.Core.SetActiveLayerTrigger");
    catalog.Register<SpriteLayerTrigger, LayerTrigger>(game, "KMatchThree.Core.SpriteLayerTrigger");
    // Despite its place after the triggers, this is a tint repaint and no LayerTrigger. Its nested
    // SpriteInfo is serializable data with a row of its own.
    catalog.Register<SetSpriteRepaint, Platform::TintRepaint>(game, "KMatchThree.Core.SetSpriteRepaint");
    catalog.Register<SetSpriteRepaint::SpriteInfo, ISerializable>(game, "KMatchThree.Core.SetSpriteRepaint+SpriteInfo");
    // The screen areas of the UI layouts that the field fits itself into.
    catalog.Register<UIAreaRect, Platform::TaggedBehaviour>(game, "KMatchThree.Core.UIAreaRect");

    catalog.Register<SlotInfo, ISerializable>(game, "KMatchThree.Core.SlotInfo")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<SlotLayerBase, ISerializable>(game, "KMatchThree.Core.SlotLayerBase");
    catalog.Register<AllSlotsLayer, SlotLayerBase>(game, "KMatchThree.Core.AllSlotsLayer");
    catalog.Register<SlotLayer, SlotLayerBase>(game, "KMatchThree.Core.SlotLayer");

    catalog.Register<Level, ISerializable>(game, "KMatchThree.Core.Level");
    // A level and its script are separate trees: Level is plain serializable data, while the
    // script is a node graph, whose node base LevelScriptNode is registered further down.
    catalog.Register<LevelScriptBase, Platform::NodeGraph>(game, "KMatchThree.Core.LevelScriptBase");
    catalog.Register<LevelScriptOrdered, LevelScriptBase>(game, "KMatchThree.Core.LevelScriptOrdered")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<LevelScriptOrderedPreviews, ISerializable>(
        game, "KMatchThree.Core.LevelScriptOrderedPreviews");

    // The services of the level run that the board calls back: the gameplay base, the level's
    // stars, the push parameters, the base of the script nodes, and the effect content that the
    // board emits by name.
    catalog.Register<LevelGameplay, LevelContent, Platform::ILocalized>(game, "KMatchThree.Core.LevelGameplay");
    // The C++ classes of this row and the next are not nested, yet their catalogue names place
    // them inside LevelGameplay as Task and InternalTask. Search by the string when tracing such a
    // name; ExternalTask keeps a name without an outer type.
    catalog.Register<LevelGameplayTask>(game, "KMatchThree.Core.LevelGameplay+Task").Abstract();
    catalog.Register<LevelGameplayInternalTask, LevelGameplayTask>(game, "KMatchThree.Core.LevelGameplay+InternalTask")
        .Abstract();
    catalog.Register<ExternalTask, LevelGameplayTask>(game, "KMatchThree.Core.ExternalTask");
    catalog.Register<IFailReason>(game, "KMatchThree.Core.IFailReason").Interface();
    catalog.Register<ILevelGoal>(game, "KMatchThree.Core.ILevelGoal").Interface();
    catalog.Register<ILevelLimitation>(game, "KMatchThree.Core.ILevelLimitation").Interface();
    // Score hangs directly on IStorageElement, as LevelContent itself does, so it does not count
    // as a level content.
    catalog.Register<Score, Platform::IStorageElement>(game, "KMatchThree.Core.Score");
    catalog.Register<LevelStars, ISerializable>(game, "KMatchThree.Core.LevelStars")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<ExplosionParameters, ISerializable>(game, "KMatchThree.Core.ExplosionParameters");
    catalog.Register<LevelScriptNode, Platform::GraphNode>(game, "KMatchThree.Core.LevelScriptNode")
        .Abstract();
    catalog.Register<ILocalizedLevelScriptNode>(game, "KMatchThree.Core.ILocalizedLevelScriptNode")
        .Interface();
    // The effect types keep their own name prefix but are entered in the same module as the board,
    // since the module and the prefix of a name are independent. An Effect is a level content, and
    // its body is a component like the other bodies.
    catalog.Register<Kovrel::Effects::Effect, LevelContent>(game, "Kovrel.Effects.Effect");
    catalog.Register<Kovrel::Effects::EffectBody, Platform::Component>(game, "Kovrel.Effects.EffectBody");
    catalog.Register<Kovrel::Effects::IEffectLogicProvider>(game, "Kovrel.Effects.IEffectLogicProvider").Interface();
    catalog.Register<Kovrel::Effects::IEffectCallback>(game, "Kovrel.Effects.IEffectCallback").Interface();
}

} // namespace KMatchThree
