/*
 * Checks the catalogue that turns text into named templates, sprites and sounds, and two users of
 * what it makes: a pool that hands bodies out again and a repaint component that tints them. Text
 * is loaded first, then bodies are instantiated by name and their components inspected. Much of
 * the checking goes through a captured log, since a block the catalogue cannot use is logged and
 * skipped while the loading goes on. The pool tests add a template built in code instead of
 * loading one.
 */
#include "platform/AssetCatalog.h"
#include "platform/BodyPool.h"
#include "platform/CatalogText.h"
#include "platform/ClipLibrary.h"
#include "platform/MeshRenderer.h"
#include "platform/PooledBody.h"
#include "platform/ShapeMesh.h"
#include "platform/SoundLibrary.h"
#include "platform/SpriteRenderer.h"
#include "platform/TagRegistry.h"
#include "platform/TextLabel.h"
#include "platform/TintRepaint.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using PindlewoodTests::LogCapture;

TEST(AssetCatalog, EveryShippedTemplateLoadsAndInstantiates) {
    // Captured before the folder is read, so that any block left out while loading shows up in the
    // check below.
    LogCapture log;
    AssetCatalog catalog;
    catalog.LoadFolder(CatalogText::BodiesFolder);
    EXPECT_EQ(log.Texts(), std::vector<std::string>());

    auto bodies = catalog.Names(BodyTemplate::KindName);
    // With no names the loop below would pass without checking a thing.
    ASSERT_FALSE(bodies.empty());
    for (const auto& name : bodies) {
        SCOPED_TRACE(name);
        auto body = catalog.Instantiate(name);
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->IsLive());
        EXPECT_FALSE(body->Components().empty());
        // Every clip of the body plays from start to end over the object its library is on (its
        // player samples there), the paths of its tracks found under that object.
        for (auto& library : body->GetComponentsInChildren<ClipLibrary>(true)) {
            auto owner = library->Owner();
            ASSERT_TRUE(owner);
            for (auto& clip : library->clips) {
                ASSERT_TRUE(clip);
                EXPECT_FALSE(clip->name.empty());
                EXPECT_GT(clip->length, 0.0f);
                for (auto& track : clip->tracks)
                    EXPECT_TRUE(track->path.empty() || owner->Find(track->path)) << clip->name << ": " << track->path;
                // Samples both ends, so the first and last keys of each track are applied to the
                // real tree. Whatever this logs is caught by the check at the end of the test.
                clip->Sample(*owner, 0);
                clip->Sample(*owner, clip->length);
            }
        }
        // A renderer that shows nothing yet (a chip's overlay before a rule set lays one) is clear.
        for (auto& sprite : body->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_TRUE(sprite->GetSprite() || sprite->GetColor().a == 0) << sprite->Owner()->Name();
        // A shape and the renderer on the same object must hold the very same mesh, or the shape
        // would be built but not drawn.
        for (auto& shape : body->GetComponentsInChildren<ShapeMesh>(true)) {
            EXPECT_GT(shape->GetMesh()->TriangleCount(), 0u);
            auto renderer = shape->Owner()->GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer);
            EXPECT_EQ(renderer->GetMesh(), shape->GetMesh());
        }
        // Each body is taken down before the next one is made, so none of them lives on into later
        // tests.
        body->Destroy();
    }
    for (const auto& name : catalog.Names(Sound::KindName))
        EXPECT_GT(catalog.FindSound(name)->duration, 0.0f) << name;
    EXPECT_TRUE(log.Texts().empty());
}

TEST(AssetCatalog, MainCatalogueKnowsThePlainChip) {
    auto chip = AssetCatalog::Main().Instantiate("Chip");
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->GetComponent<ClipLibrary>()->Has("Awake"));
    EXPECT_TRUE(chip->GetComponent<SoundLibrary>()->Has("Destroying"));
    // The palette tints the picture, which is the part that bounces.
    ASSERT_TRUE(chip->Find("Icon"));
    EXPECT_TRUE(chip->Find("Icon")->GetComponent<TintRepaint>());
    // The typed question asks for a component as well as a name: the body "Chip" exists, as shown
    // above, but does not count as a TextLabel body.
    EXPECT_FALSE(AssetCatalog::Main().HasBody<TextLabel>("Chip"));
    chip->Destroy();
}

TEST(AssetCatalog, NamesThatNoTemplateHasGiveNone) {
    AssetCatalog catalog;
    // One template whose root is a bare object without components, so a lookup by name succeeds
    // and a lookup by component fails.
    catalog.LoadText(" {\n\t{\n\t\t\"type\":\"Platform.BodyTemplate\",\n\t\t\"name\":\"Panel\",\n\t\t\"root\":{\n"
                     "\t\t\t\"type\":\"Platform.SceneObject\",\n\t\t\t\"name\":\"Panel\"\n\t\t}\n\t}\n}",
                     "test");
    auto holder = SceneObject::Create("Holder");
    EXPECT_FALSE(catalog.Instantiate("Missing", holder));
    EXPECT_FALSE(catalog.Instantiate("", holder));
    // A failed instantiation must leave nothing under the parent it was given. This is checked
    // before "Panel" is added as a child.
    EXPECT_EQ(holder->ChildCount(), 0u);
    // The name exists, but as a body: lookups of another kind do not see it, nor does one that
    // asks for a component the body lacks.
    EXPECT_FALSE(catalog.FindSprite("Panel"));
    EXPECT_FALSE(catalog.InstantiateBody<TextLabel>("Panel"));
    auto panel = catalog.Instantiate("Panel", holder);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Parent(), holder);
}

TEST(AssetCatalog, BadBlocksAndDuplicatesAreLoggedAndLeftOut) {
    LogCapture log;
    AssetCatalog catalog;
    // Seven entries, of which two are kept: the first Sound and the Sprite, both called "Click".
    // The second Sound, the unknown type, the Clip, the template without a root and the keyed
    // entry are left out, each with its own log line. The Sprite comes last to show that loading
    // goes on after the bad ones.
    catalog.LoadText(" {\n"
                     "\t{\n\t\t\"type\":\"Platform.Sound\",\n\t\t\"name\":\"Click\",\n\t\t\"duration\":\"0.1\"\n\t},\n"
                     "\t{\n\t\t\"type\":\"Platform.Sound\",\n\t\t\"name\":\"Click\",\n\t\t\"duration\":\"9\"\n\t},\n"
                     "\t{\n\t\t\"type\":\"Nowhere.Unknown\"\n\t},\n"
                     "\t{\n\t\t\"type\":\"Platform.Clip\",\n\t\t\"name\":\"NotAnAsset\"\n\t},\n"
                     "\t{\n\t\t\"type\":\"Platform.BodyTemplate\",\n\t\t\"name\":\"Empty\"\n\t},\n"
                     "\t\"stray\":\"1\",\n"
                     "\t{\n\t\t\"type\":\"Platform.Sprite\",\n\t\t\"name\":\"Click\"\n\t}\n"
                     "}",
                     "broken.ks");
    // The first of two equal names wins: 0.1 stays and the later 9 is dropped.
    EXPECT_FLOAT_EQ(catalog.FindSound("Click")->duration, 0.1f);
    // Kinds keep their own names.
    EXPECT_TRUE(catalog.FindSprite("Click"));
    EXPECT_FALSE(catalog.HasBody("Empty"));
    EXPECT_EQ(catalog.Count(), 2u);
    EXPECT_TRUE(log.Mentions("a second Sound \"Click\""));
    EXPECT_TRUE(log.Mentions("Nowhere.Unknown"));
    EXPECT_TRUE(log.Mentions("Platform.Clip, not an asset"));
    EXPECT_TRUE(log.Mentions("\"Empty\" has no root"));
    EXPECT_TRUE(log.Mentions("keyed entry \"stray\""));
}

// Remembers how often the pool rolled it out.
class PooledTag final : public ComponentOf<PooledTag>, public IPooledBody {
public:
    int rollouts = 0;
    // Starts as true, so a false read later can only have been written by Rollout.
    bool activeAtRollout = true;
    // Notes the active state at the moment of the call, which lets a test tell whether the pool
    // resets a body before or after showing it.
    void Rollout() override {
        ++rollouts;
        activeAtRollout = Owner()->ActiveSelf();
    }
};

// Gives each test a fresh catalogue with one template, "Box", whose root carries the tag that
// counts rollouts.
class BodyPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = SceneObject::Create("Box");
        root->AddComponent<PooledTag>();
        root->AddComponent<SpriteRenderer>();
        auto body = std::make_shared<BodyTemplate>();
        body->name = "Box";
        // Templates hold dormant trees; a live one serves the same for the copy.
        body->root = root;
        catalog.Add(body);
    }
    AssetCatalog catalog;
};

TEST_F(BodyPoolTest, ReusesReturnedBodiesAndRollsThemOut) {
    BodyPool pool(catalog);
    auto field = SceneObject::Create("Field");
    auto first = pool.Take("Box", field);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent(), field);
    // A newly made body is not rolled out; only one that comes back from the pool is.
    EXPECT_EQ(first->GetComponent<PooledTag>()->rollouts, 0);

    EXPECT_TRUE(pool.Return("Box", first));
    // A second return of the same body is refused. Otherwise the pool would hold it twice and
    // could hand it to two owners; the count below stays at 1.
    EXPECT_FALSE(pool.Return("Box", first));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(first->Parent());
    EXPECT_EQ(field->ChildCount(), 0u);
    EXPECT_EQ(pool.CountOf("Box"), 1u);

    auto again = pool.Take("Box", field);
    // The same object is handed out, not an equal copy, so pointers kept from before the return
    // point to a body in use again.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetComponent<PooledTag>()->rollouts, 1);
    // The body is reset before it shows again.
    EXPECT_FALSE(again->GetComponent<PooledTag>()->activeAtRollout);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(pool.CountOf("Box"), 0u);

    // The pool is empty at this point because the first body is still out, so a new one has to be
    // made. The parent may be left out.
    auto second = pool.Take("Box");
    EXPECT_NE(second, first);
    second->Destroy();
    // A destroyed body is refused, so the pool cannot hand it out later.
    EXPECT_FALSE(pool.Return("Box", second));
    EXPECT_FALSE(pool.Take("Missing", field));
}

TEST(TintRepaint, TintsEveryRepaintOfTheBodyInactiveToo) {
    auto body = SceneObject::Create("Chip");
    auto sprite = body->AddComponent<SpriteRenderer>();
    body->AddComponent<TintRepaint>();
    auto off = SceneObject::Create("Off", body);
    // Switched off before tinting, to show that the search for repaints goes into inactive
    // children as well.
    off->SetActive(false);
    auto label = off->AddComponent<TextLabel>();
    off->AddComponent<TintRepaint>();
    // Has a renderer but no TintRepaint, so it must keep its white: the tint follows the
    // component, not the renderer.
    auto untouched = SceneObject::Create("Plain", body)->AddComponent<SpriteRenderer>();

    TintRepaint::Tint(*body, {0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(sprite->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(label->GetColor(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(untouched->GetColor(), Color::White());
}

} // namespace
