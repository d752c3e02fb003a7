/*
 * Enters the level layer's types into the type catalogue under one module, giving each a name, the
 * bases it is known by and, where it applies, an abstract or interface mark. It then installs two
 * sets of hooks through which the field reaches the puzzle space and the booster lists. Types that
 * serve as bases for others in the list come ahead of them. Nothing is kept here: the results live
 * in the catalogue passed in and in the installed hooks.
 */
#include "level/LevelTypes.h"

#include "board/ContentIDVariable.h"
#include "board/Field.h"
#include "board/FieldBoosterLists.h"
#include "board/LevelScriptNode.h"
#include "level/Bomb.h"
#include "level/BombChipBase.h"
#include "level/BombHit.h"
#include "level/BombHitBase.h"
#include "level/BombsBooster.h"
#include "level/Booster.h"
#include "level/BoosterAnimationBody.h"
#include "level/BoosterButton.h"
#include "level/BoosterSetVariable.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "level/ExplosionMix.h"
#include "level/IMixableChip.h"
#include "level/ISlotRatingProvider.h"
#include "level/JumpingBomb.h"
#include "level/JumpingMix.h"
#include "level/LineExplosionMix.h"
#include "level/LinedBomb.h"
#include "level/LinedBombHit.h"
#include "level/MatchChainGameplay.h"
#include "level/MatchClickGameplay.h"
#include "level/MatchThreeGameplay.h"
#include "level/MixableChipMix.h"
#include "level/NodeBomb.h"
#include "level/NodeBombHit.h"
#include "level/SlotRating.h"
#include "level/BombsBonus.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionGoal.h"
#include "level/ActionNode.h"
#include "level/ClearFieldNode.h"
#include "level/DestroyFieldNode.h"
#include "level/EmitBombsNode.h"
#include "level/IHelperHand.h"
#include "level/ILevelCompleteStar.h"
#include "level/LayersControllerNode.h"
#include "level/MatchThreeSwapHelpNode.h"
#include "level/FieldEventNode.h"
#include "level/ICompleteBonus.h"
#include "level/LevelCompleteNode.h"
#include "level/LevelFinalNode.h"
#include "level/OnFieldStartNode.h"
#include "level/OnLaunchNode.h"
#include "level/WaitGoalsReachedNode.h"
#include "level/WaitTaskNode.h"
#include "level/WaitTurnNode.h"
#include "level/CollectionSizeVariable.h"
#include "level/ColorCollectionGoal.h"
#include "level/CombinationsGoal.h"
#include "level/ContentCollectionGoal.h"
#include "level/FieldBooster.h"
#include "level/FieldBoosterSet.h"
#include "level/FieldBoosterSlotBased.h"
#include "level/FieldBoosterUI.h"
#include "level/GravityTask.h"
#include "level/PuzzleSpace.h"
#include "platform/SpaceContext.h"
#include "level/LevelCompleteTask.h"
#include "level/LevelFailedTask.h"
#include "level/LevelGoal.h"
#include "level/LevelGoalContainer.h"
#include "level/LevelGoalCounter.h"
#include "level/LevelBooster.h"
#include "level/LevelBoosterSet.h"
#include "level/LevelLimitation.h"
#include "level/LinedBooster.h"
#include "level/LollipopBooster.h"
#include "level/LevelLimitationBody.h"
#include "level/LevelMovements.h"
#include "level/LevelScriptPipeline.h"
#include "level/MatchingTask.h"
#include "level/ReactionTask.h"
#include "level/ScoreBar.h"
#include "level/ShuffleBooster.h"
#include "level/StarGoal.h"
#include "level/StarNotch.h"
#include "level/WaitTask.h"
#include "level/WrappedBooster.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

// The names are plain string literals that the compiler does not compare with the types: renaming
// a C++ class leaves its catalogue name as it was, and a misspelt name still builds. The template
// arguments after the first are the bases the catalogue is told of, so a change to a class's
// inheritance has to be repeated in its entry.
void RegisterLevelTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using namespace Core;
    // Held by reference, so that all the entries below go into this one module and not into a copy
    // of it.
    auto& game = catalog.AddModule("Pindlewood");

    // The three variables are siblings directly below ContentInfoVariable, the type SetupVariable
    // receives; a level part picks out its own kind from there with a dynamic cast, as
    // LevelMovements does with its count.
    catalog.Register<ContentIDVariable, ContentInfoVariable>(game, "KMatchThree.Core.ContentIDVariable");
    catalog.Register<BoosterSetVariable, ContentInfoVariable>(game, "KMatchThree.Core.BoosterSetVariable");
    catalog.Register<CollectionSizeVariable, ContentInfoVariable>(game,
                                                                  "KMatchThree.Core.CollectionSizeVariable");

    // The level's goals, which the field finds through the gameplay's interfaces, and their
    // counters on the field's page.
    catalog.Register<ISlotRatingProvider>(game, "KMatchThree.Core.ISlotRatingProvider").Interface();
    catalog.Register<LevelGoal, LevelExtension, ILevelGoal, IFailReason, Platform::ILocalized>(
               game, "KMatchThree.Core.LevelGoal")
        .Abstract();
    // This middle step adds no interface of its own: CombinationsGoal and StarGoal reach
    // ILevelGoal, IFailReason and ILocalized through it and LevelGoal.
    catalog.Register<LevelGoalWithIcon, LevelGoal>(game, "KMatchThree.Core.LevelGoalWithIcon").Abstract();
    catalog.Register<CombinationsGoal, LevelGoalWithIcon>(game, "KMatchThree.Core.CombinationsGoal");
    // The rating interface is named here because LevelGoalWithIcon does not bring it;
    // CombinationsGoal, from the same base, goes without.
    catalog.Register<StarGoal, LevelGoalWithIcon, ISlotRatingProvider>(game, "KMatchThree.Core.StarGoal");
    // Here the interface sits on the abstract base instead, so the colour and content goals below
    // have it without naming it again. A new goal placed under CollectionGoal would be a rating
    // provider as well.
    catalog.Register<CollectionGoal, LevelGoal, ISlotRatingProvider>(game, "KMatchThree.Core.CollectionGoal")
        .Abstract();
    catalog.Register<ColorCollectionGoal, CollectionGoal>(game, "KMatchThree.Core.ColorCollectionGoal");
    catalog.Register<ContentCollectionGoal, CollectionGoal>(game, "KMatchThree.Core.ContentCollectionGoal");
    catalog.Register<LevelGoalContainer, Platform::TaggedBehaviour>(game, "KMatchThree.Core.LevelGoalContainer");
    catalog.Register<LevelGoalCounter, Platform::TaggedBehaviour>(game, "KMatchThree.Core.LevelGoalCounter");

    catalog.Register<ICompleteBonus>(game, "KMatchThree.Core.ICompleteBonus").Interface();
    // The move limit and the bonus that turns the moves left into bombs once the level is won.
    catalog.Register<LevelLimitation, LevelScriptExtension, ILevelLimitation>(game, "KMatchThree.Core.LevelLimitation")
        .Abstract();
    // The concrete limit of this list. LevelLimitation leaves UpdateCounter, GetUnits and OnMove
    // pure virtual, so it cannot be created itself and is marked abstract.
    catalog.Register<LevelMovements, LevelLimitation>(game, "KMatchThree.Core.LevelMovements");
    // The catalogue base is Platform::Component, although the C++ class derives from EntityBody
    // and IPooledBody; the catalogue's chain of bases need not match the C++ one step for step.
    catalog.Register<LevelLimitationBody, Platform::Component>(game, "KMatchThree.Core.LevelLimitationBody");
    // ICompleteBonus is attached to the abstract base, so BombsBonus gets both it and ILocalized
    // by way of CompleteBonus.
    catalog.Register<CompleteBonus, LevelContent, Platform::ILocalized, ICompleteBonus>(
               game, "KMatchThree.Core.CompleteBonus")
        .Abstract();
    catalog.Register<BombsBonus, CompleteBonus>(game, "KMatchThree.Core.BombsBonus");

    // The level script's nodes.
    catalog.Register<ActionNode, LevelScriptNode>(game, "KMatchThree.Core.ActionNode").Abstract();
    catalog.Register<LevelFinalNode, LevelScriptNode>(game, "KMatchThree.Core.LevelFinalNode").Abstract();
    catalog.Register<FieldEventNode, LevelScriptNode>(game, "KMatchThree.Core.FieldEventNode").Abstract();
    catalog.Register<OnLaunchNode, LevelScriptNode>(game, "KMatchThree.Core.OnLaunchNode");
    // The parent is itself a concrete node, unlike ActionNode or LevelFinalNode, so a check for
    // OnLaunchNode along the bases also accepts a LevelStartNode. Code that wants just the plain
    // launch node has to compare the exact type.
    catalog.Register<LevelStartNode, OnLaunchNode>(game, "KMatchThree.Core.LevelStartNode");
    // Its base is FieldEventNode and not OnLaunchNode, so the field's start is not taken for a
    // launch when nodes are sought by base.
    catalog.Register<OnFieldStartNode, FieldEventNode>(game, "KMatchThree.Core.OnFieldStartNode");
    catalog.Register<BuildLevelNode, ActionNode>(game, "KMatchThree.Core.BuildLevelNode");
    catalog.Register<ClearFieldNode, ActionNode>(game, "KMatchThree.Core.ClearFieldNode");
    catalog.Register<DestroyFieldNode, ActionNode>(game, "KMatchThree.Core.DestroyFieldNode");
    catalog.Register<WaitGoalsReachedNode, ActionNode>(game, "KMatchThree.Core.WaitGoalsReachedNode");
    catalog.Register<WaitTaskNode, ActionNode>(game, "KMatchThree.Core.WaitTaskNode");
    catalog.Register<WaitTurnNode, ActionNode>(game, "KMatchThree.Core.WaitTurnNode");
    // The final nodes form a branch of their own beside ActionNode, so a search for action nodes
    // by base does not return this one.
    catalog.Register<LevelCompleteNode, LevelFinalNode>(game, "KMatchThree.Core.LevelCompleteNode");
    catalog.Register<EmitBombsNode, ActionNode>(game, "KMatchThree.Core.EmitBombsNode");
    catalog.Register<LayersControllerNode, ActionNode>(game, "KMatchThree.Core.LayersControllerNode");
    // A nested type is written as outer name, "+", inner name. ISerializable is spelled out in
    // full because the using declaration that shortens it comes further down.
    catalog.Register<LayersControllerNode::LayerAction, Kovrel::Serialization::ISerializable>(
        game, "KMatchThree.Core.LayersControllerNode+LayerAction");
    catalog.Register<MatchThreeSwapHelpNode, ActionNode>(game, "KMatchThree.Core.MatchThreeSwapHelpNode");
    catalog.Register<IHelperHand>(game, "KMatchThree.Core.IHelperHand").Interface();
    catalog.Register<ILevelCompleteStar>(game, "KMatchThree.Core.ILevelCompleteStar").Interface();

    // The swap rule set, its bombs and its mixes.
    using Kovrel::Serialization::ISerializable;
    catalog.Register<MatchThreeGameplay, LevelGameplay>(game, "KMatchThree.Core.MatchThreeGameplay");
    // Each of the three rule sets has its own nested Combination. The outer name before the "+"
    // keeps the three entries apart, as their short names are equal.
    catalog.Register<MatchThreeGameplay::Combination, ISerializable>(game,
                                                                   "KMatchThree.Core.MatchThreeGameplay+Combination");
    // IDestroyable is given once here and reaches every bomb chip below. IColored is not, because
    // some bombs have no colour: Bomb and LinedBomb add it themselves.
    catalog.Register<BombChipBase, Chip, IDestroyable>(game, "KMatchThree.Core.BombChipBase").Abstract();
    catalog.Register<Bomb, BombChipBase, IColored>(game, "KMatchThree.Core.Bomb");
    // Hits are entered under ISerializable and not under LevelContent, which separates them from
    // the chips and mixes around them.
    catalog.Register<BombHitBase, ISerializable>(game, "KMatchThree.Core.BombHitBase").Abstract();
    catalog.Register<BombHit, BombHitBase>(game, "KMatchThree.Core.BombHit");
    catalog.Register<ChipMixRecipe, ISerializable>(game, "KMatchThree.Core.ChipMixRecipe");
    catalog.Register<IMixableChip>(game, "KMatchThree.Core.IMixableChip").Interface();
    catalog.Register<ChipMix, LevelContent>(game, "KMatchThree.Core.ChipMix").Abstract();
    // Its base is ChipMix alone; IMixableChip belongs to the chips, such as JumpingBomb and
    // NodeBomb, and not to the mix.
    catalog.Register<MixableChipMix, ChipMix>(game, "KMatchThree.Core.MixableChipMix");
    catalog.Register<ExplosionMix, ChipMix>(game, "KMatchThree.Core.ExplosionMix");

    // The lined, jumping and node bombs, their hits and mixes.
    catalog.Register<LinedBomb, BombChipBase, IColored>(game, "KMatchThree.Core.LinedBomb");
    catalog.Register<LinedBombHit, BombHitBase>(game, "KMatchThree.Core.LinedBombHit");
    catalog.Register<LineExplosionMix, ChipMix>(game, "KMatchThree.Core.LineExplosionMix");
    catalog.Register<JumpingBomb, BombChipBase, IMixableChip>(game, "KMatchThree.Core.JumpingBomb");
    // The coloured form adds only IColored and keeps IMixableChip from JumpingBomb, so it counts
    // both as a jumping bomb and as a coloured chip.
    catalog.Register<JumpingColoredBomb, JumpingBomb, IColored>(game, "KMatchThree.Core.JumpingColoredBomb");
    // The name places SlotRating inside JumpingBomb, while in C++ it is a type of its own with its
    // own header. Deriving the name from the C++ type would give a different string.
    catalog.Register<SlotRating, LevelContent, ISlotRatingProvider>(game, "KMatchThree.Core.JumpingBomb+SlotRating");
    catalog.Register<JumpingMix, ChipMix>(game, "KMatchThree.Core.JumpingMix");
    // Mixing starts one step lower, at NodeBomb: a bomb placed directly under this base would not
    // be an IMixableChip unless its entry said so.
    catalog.Register<NodeBombBase, BombChipBase>(game, "KMatchThree.Core.NodeBombBase").Abstract();
    catalog.Register<NodeBomb, NodeBombBase, IMixableChip>(game, "KMatchThree.Core.NodeBomb");
    catalog.Register<ColorNodeBomb, NodeBomb, IColored>(game, "KMatchThree.Core.ColorNodeBomb");
    catalog.Register<NodeBombHit, BombHitBase>(game, "KMatchThree.Core.NodeBombHit");

    // The chain and tap rule sets.
    catalog.Register<MatchChainGameplay, LevelGameplay>(game, "KMatchThree.Core.MatchChainGameplay");
    catalog.Register<MatchChainGameplay::Combination, ISerializable>(game,
                                                                   "KMatchThree.Core.MatchChainGameplay+Combination");
    catalog.Register<MatchClickGameplay, LevelGameplay>(game, "KMatchThree.Core.MatchClickGameplay");
    catalog.Register<MatchClickGameplay::Combination, ISerializable>(game,
                                                                   "KMatchThree.Core.MatchClickGameplay+Combination");

    // Boosters: the level boosters of the page before the field and their sets, the field
    // boosters of the field's lists and theirs, the list button, the redeem animation's body and
    // the panel of the active field booster.
    catalog.Register<Booster, LevelContent, Platform::ILocalized>(game, "KMatchThree.Core.Booster").Abstract();
    catalog.Register<LevelBooster, Booster>(game, "KMatchThree.Core.LevelBooster").Abstract();
    catalog.Register<BombsBooster, LevelBooster>(game, "KMatchThree.Core.BombsBooster");
    // The level sets extend the level script, whereas FieldBoosterSetBase further down extends
    // LevelExtension. The two families share no set base, so neither turns up in a search for the
    // other.
    catalog.Register<LevelBoosterSetBase, LevelScriptExtension>(game, "KMatchThree.Core.LevelBoosterSetBase").Abstract();
    catalog.Register<LevelBoosterSetAll, LevelBoosterSetBase>(game, "KMatchThree.Core.LevelBoosterSetAll");
    catalog.Register<LevelBoosterSet, LevelBoosterSetBase>(game, "KMatchThree.Core.LevelBoosterSet");
    catalog.Register<FieldBooster, Booster>(game, "KMatchThree.Core.FieldBooster").Abstract();
    catalog.Register<FieldBoosterSlotBased, FieldBooster>(game, "KMatchThree.Core.FieldBoosterSlotBased").Abstract();
    // A booster below this step has a long chain: LinedBooster, FieldBoosterHitBased,
    // FieldBoosterSlotBased, FieldBooster, Booster, and from there LevelContent and ILocalized.
    catalog.Register<FieldBoosterHitBased, FieldBoosterSlotBased>(game, "KMatchThree.Core.FieldBoosterHitBased")
        .Abstract();
    catalog.Register<LinedBooster, FieldBoosterHitBased>(game, "KMatchThree.Core.LinedBooster");
    catalog.Register<LollipopBooster, FieldBoosterHitBased>(game, "KMatchThree.Core.LollipopBooster");
    catalog.Register<WrappedBooster, FieldBoosterHitBased>(game, "KMatchThree.Core.WrappedBooster");
    // ShuffleBooster leaves out the hit-based step, so code that looks for FieldBoosterHitBased
    // passes it over while a search for slot-based boosters still finds it.
    catalog.Register<ShuffleBooster, FieldBoosterSlotBased>(game, "KMatchThree.Core.ShuffleBooster");
    catalog.Register<FieldBoosterSetBase, LevelExtension>(game, "KMatchThree.Core.FieldBoosterSetBase").Abstract();
    catalog.Register<FieldBoosterSetAll, FieldBoosterSetBase>(game, "KMatchThree.Core.FieldBoosterSetAll");
    catalog.Register<FieldBoosterSet, FieldBoosterSetBase>(game, "KMatchThree.Core.FieldBoosterSet");
    catalog.Register<BoosterButton, Platform::Component>(game, "KMatchThree.Core.BoosterButton");
    catalog.Register<BoosterAnimationBody, Platform::Component>(game, "KMatchThree.Core.BoosterAnimationBody");
    catalog.Register<FieldBoosterUI, Platform::TaggedBehaviour>(game, "KMatchThree.Core.FieldBoosterUI");

    // The turn loop's tasks; the gameplay queues the first of them by its name.
    using InternalTask = LevelGameplay::InternalTask;
    // All six tasks sit directly below InternalTask and none is abstract. Because a task can be
    // asked for by name, its string must stay equal to the one the gameplay uses.
    catalog.Register<GravityTask, InternalTask>(game, "KMatchThree.Core.GravityTask");
    catalog.Register<MatchingTask, InternalTask>(game, "KMatchThree.Core.MatchingTask");
    catalog.Register<ReactionTask, InternalTask>(game, "KMatchThree.Core.ReactionTask");
    catalog.Register<WaitTask, InternalTask>(game, "KMatchThree.Core.WaitTask");
    catalog.Register<LevelCompleteTask, InternalTask>(game, "KMatchThree.Core.LevelCompleteTask");
    catalog.Register<LevelFailedTask, InternalTask>(game, "KMatchThree.Core.LevelFailedTask");

    // The level script's pipeline and the score display on the field's page.
    catalog.Register<LevelScriptPipeline, Platform::IStorageElement>(game, "KMatchThree.Core.LevelScriptPipeline");
    // ScoreBar and StarNotch live in the UI namespace and carry it in their names. They are the
    // widget types the pipeline's score routine looks up by tag.
    catalog.Register<UI::ScoreBar, Platform::TaggedBehaviour>(game, "KMatchThree.UI.ScoreBar");
    catalog.Register<UI::StarNotch, Platform::TaggedBehaviour>(game, "KMatchThree.UI.StarNotch");

    // A field in a puzzle space finds the space as itself in its context.
    Field::InstallSpaceArguments([](Platform::SpaceContext& context, const std::shared_ptr<Platform::PlaySpace>& space) {
        // The space arrives as a general PlaySpace and is stored under its own type only when the
        // cast succeeds. For another kind of space, or a null one, the context gets no PuzzleSpace
        // argument.
        if (auto puzzle = std::dynamic_pointer_cast<PuzzleSpace>(space))
            context.SetArgument<PuzzleSpace>(puzzle);
    });

    // The field fills and empties the booster lists through these.
    FieldBoosterLists::Install(&FieldBooster::FillBoosterLists, &FieldBooster::ClearBoosterLists);
}

} // namespace KMatchThree
