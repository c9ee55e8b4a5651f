/*
 * Builds small worlds, turns them into a RenderList with CollectRenderList, and checks which items
 * come out, in which order and with what data. A camera at z = -10 looks along +z in these tests,
 * so an object's depth is its z plus 10, and the expected orders can be worked out by hand. Opaque
 * items are expected nearest first, see-through ones farthest first. Items are matched to their
 * components by id, through FindItem or by comparing lists of source ids. Later tests cover reuse
 * of a list, merging of meshes, culling, level of detail and the splitting of wide meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/particle_effect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Each call makes a new Mesh holding one default part, so two renderers given Cube() share no mesh
// pointer. Tests that need one shared mesh keep the pointer in a variable instead.
std::shared_ptr<const Mesh> Cube() {
    return std::make_shared<const Mesh>("Cube", std::vector<MeshPart>{MeshPart{}});
}

std::shared_ptr<const Material> Paint(const glm::vec4& color) {
    return std::make_shared<const Material>(Material{.name = "Paint", .color = color});
}

// A camera at z = -10 looking at the origin.
const glm::mat4 kView = glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
// A vertical angle of 60 degrees and a width of 0.5625 times the height. At depth d the view
// reaches d * tan(30°) up and down: at the origin, depth 10, that is 5.77 high and 5.77 * 0.5625 =
// 3.25 wide to either side. The far plane lies at z = -10 + 100 = 90.
const glm::mat4 kProjection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 100.0f);

// Searches the opaque items, then the transparent ones, and returns the first whose source is the
// given component's id. The pointer leads into the list, so the list must outlive it and must not
// be refilled meanwhile. Null means the component has no item of its own: it was hidden, culled,
// or merged into another's item. A component with several items, such as a particle effect, needs
// its own loop.
const RenderItem* FindItem(const RenderList& list, const Object& source) {
    for (const auto* items : {&list.opaque, &list.transparent}) {
        for (const RenderItem& item : *items) {
            if (item.source == source.Id()) return &item;
        }
    }
    return nullptr;
}

// Puts three visible renderers beside five that must be skipped, then checks the fields copied for
// each kind of item. The parent's move and scale make the world matrices differ from the local
// ones, so an item built from local values would fail.
TEST(RenderList, CollectsWhatIsShownWithWorldMatrices) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& body = parent.AddComponent<MeshRenderer>();
    body.SetMesh(Cube());
    body.SetSharedMaterial(Paint({1, 0, 0, 1}));

    GameObject& child = world.CreateObject("Label", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    auto& label = child.AddComponent<TextMesh>("Lv 3", 0.4f, glm::vec4(1, 1, 0, 1));
    label.alignment = TextAlignment::UpperLeft;
    // A second renderer on the same object as the label. Both must get an item, which is why items
    // are looked up by component id and not by object.
    auto& plate = child.AddComponent<SpriteRenderer>();
    plate.color = {0, 0, 1, 0.5f};
    plate.pivot = {0, 0.5f};

    // Not shown: inactive object, disabled renderer, no mesh, empty text, transparent colour.
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.AddComponent<MeshRenderer>().SetMesh(Cube());
    hidden.SetActive(false);
    GameObject& off = world.CreateObject("Off");
    off.AddComponent<MeshRenderer>().SetMesh(Cube());
    off.GetComponent<MeshRenderer>()->SetEnabled(false);
    world.CreateObject("NoMesh").AddComponent<MeshRenderer>();
    world.CreateObject("Blank").AddComponent<TextMesh>("");
    world.CreateObject("Clear").AddComponent<SpriteRenderer>().color = {1, 1, 1, 0};

    const RenderList list = CollectRenderList(world, kView, kProjection);
    // Eight renderers exist; the body, the label and the plate are the three left after the hidden
    // ones drop out.
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.view, kView);
    // The call is given a view matrix and no position, so the camera's place has to be worked back
    // out of the matrix. Rounding in that step is why this is compared with a tolerance while the
    // view itself is compared exactly.
    EXPECT_NEAR(glm::distance(list.cameraPosition, glm::vec3(0, 0, -10)), 0.0f, 1e-4f);

    const RenderItem* mesh = FindItem(list, body);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->kind, RenderKind::Mesh);
    EXPECT_EQ(mesh->mesh, body.GetMesh());
    EXPECT_EQ(mesh->color, glm::vec4(1, 0, 0, 1));
    // The local point x = 0.5 is scaled by 2 and moved by 1, giving 0.5 * 2 + 1 = 2. Moving before
    // scaling would give 3.
    EXPECT_EQ(glm::vec3(mesh->model * glm::vec4(0.5f, 0, 0, 1)), glm::vec3(2, 0, 0));

    const RenderItem* text = FindItem(list, label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind, RenderKind::Text);
    EXPECT_EQ(text->text, "Lv 3");
    EXPECT_EQ(text->fontSize, 0.4f);
    EXPECT_EQ(text->alignment, TextAlignment::UpperLeft);
    // The child's local (0, 1, 0) under a parent scaled by 2 at (1, 0, 0).
    EXPECT_EQ(glm::vec3(text->model[3]), glm::vec3(1, 2, 0));

    const RenderItem* sprite = FindItem(list, plate);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, RenderKind::Sprite);
    // A sprite with no texture set is still drawn, as a plain area in its colour with the default
    // size of 1 by 1.
    EXPECT_EQ(sprite->texture, nullptr);
    EXPECT_EQ(sprite->size, glm::vec2(1.0f));
    EXPECT_EQ(sprite->pivot, glm::vec2(0, 0.5f));
    EXPECT_EQ(sprite->color, glm::vec4(0, 0, 1, 0.5f));
    // FindItem stops at the first match, so a sprite listed twice would pass the checks above.
    // Counting its id rules that out.
    EXPECT_EQ(std::count_if(list.transparent.begin(), list.transparent.end(),
                            [&](const RenderItem& item) { return item.source == plate.Id(); }),
              1);
}

// Blending needs the farther item drawn first, so depth decides and the sorting order only breaks
// ties. A mesh with a see-through material has to take its place among the sprites in the same
// list.
TEST(RenderList, SeeThroughItemsDrawFarthestFirstThenBySortingOrder) {
    World world;
    std::vector<SpriteRenderer*> sprites;
    // z of each sprite (the camera is at z = -10), and its sorting order.
    const std::vector<std::pair<float, int>> placements{{-5, 0}, {5, 0}, {0, 2}, {0, 1}};
    for (const auto& [z, order] : placements) {
        GameObject& object = world.CreateObject("S");
        object.GetTransform().SetPosition({0, 0, z});
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sortingOrder = order;
        // Kept as pointers while more objects are created, so the test relies on components
        // staying at the same address.
        sprites.push_back(&sprite);
    }
    GameObject& ghost = world.CreateObject("Ghost");
    ghost.GetTransform().SetPosition({0, 0, 2});
    auto& ghostMesh = ghost.AddComponent<MeshRenderer>();
    ghostMesh.SetMesh(Cube());
    ghostMesh.SetSharedMaterial(Paint({1, 1, 1, 0.5f}));

    const RenderList list = CollectRenderList(world, kView, kProjection);
    std::vector<ObjectId> order;
    for (const RenderItem& item : list.transparent) order.push_back(item.source);
    EXPECT_TRUE(list.opaque.empty());
    // The depths are 15 for sprites[1], 12 for the ghost, 10 for sprites[3] and sprites[2], and 5
    // for sprites[0]. The two at depth 10 are settled by sorting order: 1 is drawn before 2, which
    // puts the higher one on top.
    EXPECT_EQ(order, (std::vector<ObjectId>{sprites[1]->Id(), ghostMesh.Id(), sprites[3]->Id(),
                                            sprites[2]->Id(), sprites[0]->Id()}));
}

// Drawing near things first lets the depth test reject hidden pixels behind them. The distance is
// taken to the middle of an item, because a large ground measured by its nearest edge would come
// before the things standing on it.
TEST(RenderList, OpaqueItemsDrawNearestFirstByTheirMiddle) {
    World world;
    std::vector<ObjectId> made;
    // A ground plate far wider than the view, whose middle lies beyond the cubes.
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -2, 30});
    // With a length of 80 about z = 30, the plate runs from z = -10 to 70 and so begins level with
    // the camera. Its middle is at depth 40, behind the cubes at depths 5, 10 and 15, and that
    // must place it last.
    ground.GetTransform().SetLocalScale({40, 0.1f, 80});
    auto& plate = ground.AddComponent<MeshRenderer>();
    plate.SetMesh(Cube());
    for (float z : {5.0f, -5.0f, 0.0f}) {
        GameObject& object = world.CreateObject("Cube");
        object.GetTransform().SetPosition({0, 0, z});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Cube());
        made.push_back(renderer.Id());
    }
    std::vector<ObjectId> order;
    // The loop takes a data member straight from the returned list, which keeps the whole
    // temporary alive until the loop ends. A function returning a reference into the list would
    // not be sure to do that.
    for (const RenderItem& item : CollectRenderList(world, kView, kProjection).opaque) order.push_back(item.source);
    EXPECT_EQ(order, (std::vector<ObjectId>{made[1], made[2], made[0], plate.Id()}));
}

// Fills one list twice, with changes to the world in between, and compares it with a list built
// from nothing. Items left over from the first frame, or fields mixed up while sorting in place,
// would show as a difference.
TEST(RenderList, AReusedListHoldsOnlyThisFramesItemsInOrder) {
    World world;
    std::vector<GameObject*> objects;
    // Depths in a scrambled order, so that sorting moves items along long cycles.
    const float depths[] = {7, -3, 11, 0, 5, -8, 2, 9, -1, 4, 13, -6};
    for (std::size_t i = 0; i < std::size(depths); ++i) {
        GameObject& object = world.CreateObject("Thing");
        object.GetTransform().SetPosition({0, 0, depths[i]});
        // Alternating the two kinds gives six sprites and six meshes, so both lists have enough
        // items for their sort to matter.
        if (i % 2 == 0) {
            object.AddComponent<SpriteRenderer>();
        } else {
            object.AddComponent<MeshRenderer>().SetMesh(Cube());
        }
        objects.push_back(&object);
    }
    RenderList list;
    CollectRenderList(world, kView, kProjection, kAllLayers, 960.0f, list);
    // The next frame: one hidden, two moved past the others.
    objects[3]->SetActive(false);
    // Each move takes an item across its whole list. The sprite goes from z = 7 to -9 and becomes
    // the nearest sprite; the mesh goes from z = -8 to 20 and becomes the farthest mesh.
    objects[0]->GetTransform().SetPosition({0, 0, -9});
    objects[5]->GetTransform().SetPosition({0, 0, 20});
    CollectRenderList(world, kView, kProjection, kAllLayers, 960.0f, list);
    const RenderList fresh = CollectRenderList(world, kView, kProjection);
    const auto sources = [](const std::vector<RenderItem>& items) {
        std::vector<ObjectId> out;
        for (const RenderItem& item : items) out.push_back(item.source);
        return out;
    };
    // Agreement with a fresh list shows that nothing stale survived, but both could share a wrong
    // order. The loops below therefore check the depths as well.
    EXPECT_EQ(sources(list.opaque), sources(fresh.opaque));
    EXPECT_EQ(sources(list.transparent), sources(fresh.transparent));
    // Twelve objects less the one switched off leave eleven. This must hold before the order
    // checks mean anything, since they would also pass on empty lists.
    ASSERT_EQ(list.opaque.size() + list.transparent.size(), std::size(depths) - 1);
    for (std::size_t i = 1; i < list.opaque.size(); ++i) {
        // Strictly less is right here because the depths are all different. The z is read from the
        // model matrix, so this also shows that the matrix travelled with its item.
        EXPECT_LT(list.opaque[i - 1].model[3].z, list.opaque[i].model[3].z) << "nearest first";
    }
    for (std::size_t i = 1; i < list.transparent.size(); ++i) {
        EXPECT_GT(list.transparent[i - 1].model[3].z, list.transparent[i].model[3].z) << "farthest first";
    }
}

// Renderers that share a place and a material can go out in one draw call. The test gives a body
// one child that qualifies and two that each break one condition.
TEST(RenderList, MeshesWornInOnePlaceWithOneMaterialDrawAsOne) {
    World world;
    const auto paint = Paint({1, 0, 0, 1});
    const auto hat = std::make_shared<const Mesh>(
        "Hat", std::vector<MeshPart>{{.shape = PrimitiveShape::Cone, .offset = {0, 0.75f, 0}}});
    // Adds a mesh object under the given parent, or as a root when the parent is null. The
    // position is local, so {0, 0, 0} means exactly in the parent's place. The mesh and material
    // pointers are taken by value and moved on, which leaves the caller's own copies usable for
    // the next call.
    const auto wear = [&](const char* name, Transform* on, std::shared_ptr<const Mesh> mesh,
                          std::shared_ptr<const Material> material, glm::vec3 at) -> MeshRenderer& {
        GameObject& object = world.CreateObject(name, on);
        object.GetTransform().SetLocalPosition(at);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    };
    MeshRenderer& bodyMesh = wear("Body", nullptr, Cube(), paint, {0, 0, 2});
    Transform* body = &bodyMesh.GetTransform();
    // Worn in the body's place and paint: drawn with it.
    MeshRenderer& wornMesh = wear("Hat", body, hat, paint, {0, 0, 0});
    // Held to one side, or painted another colour: each drawn alone.
    MeshRenderer& heldMesh = wear("Held", body, Cube(), paint, {1, 0, 0});
    MeshRenderer& badgeMesh = wear("Badge", body, Cube(), Paint({0, 0, 1, 1}), {0, 0, 0});

    const RenderList list = CollectRenderList(world, kView, kProjection);
    // Four renderers give three items: the body together with its hat, the held cube and the
    // badge.
    ASSERT_EQ(list.opaque.size(), 3u);
    const RenderItem* both = FindItem(list, bodyMesh);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->mesh->Parts().size(), 2u);
    EXPECT_EQ(both->mesh->Parts()[1].shape, PrimitiveShape::Cone);
    // The hat's cone is raised to 0.75, so the top of the combined mesh must come from the hat.
    // Bounds kept from the body alone would be too small and could get the hat culled while it is
    // still in view.
    EXPECT_EQ(both->mesh->BoundsMax().y, hat->BoundsMax().y);
    // The hat has no item of its own because its part is drawn under the body's id. An item here
    // as well would draw it twice.
    EXPECT_EQ(FindItem(list, wornMesh), nullptr);
    EXPECT_NE(FindItem(list, heldMesh), nullptr);
    EXPECT_NE(FindItem(list, badgeMesh), nullptr);
    // Made once: the next frame draws the same combined mesh.
    EXPECT_EQ(FindItem(CollectRenderList(world, kView, kProjection), bodyMesh)->mesh, both->mesh);
}

// Writing through MaterialInstance must affect one renderer alone, although both were given the
// same material.
TEST(RenderList, MaterialInstanceLeavesTheSharedMaterialAlone) {
    World world;
    auto shared = Paint({0, 1, 0, 1});
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 2; ++i) {
        auto& renderer = world.CreateObject("Tree").AddComponent<MeshRenderer>();
        renderer.SetMesh(Cube());
        renderer.SetSharedMaterial(shared);
        renderers.push_back(&renderer);
    }
    // The renderer gets its own copy at this call and draws with it from then on. The shared
    // material stays green for the second tree.
    renderers[0]->MaterialInstance().color = {1, 0, 1, 1};

    const RenderList list = CollectRenderList(world, kView, kProjection);
    EXPECT_EQ(FindItem(list, *renderers[0])->color, glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(FindItem(list, *renderers[1])->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(shared->color, glm::vec4(0, 1, 0, 1));

    // A new shared material drops the old copy.
    renderers[0]->SetSharedMaterial(Paint({0, 0, 1, 1}));
    // Both trees stand at the origin, so their depths are equal. Reading the first item relies on
    // such a tie leaving the tree created first in front.
    EXPECT_EQ(CollectRenderList(world, kView, kProjection).opaque[0].color, glm::vec4(0, 0, 1, 1));
}

// One effect gives many billboards, whose places follow from the time since it began. The test
// looks at the start, half way and after the end.
TEST(RenderList, PlayingEffectsFlyOutFallAndFadeAsBillboards) {
    World world;
    GameObject& object = world.CreateObject("Spark");
    object.GetTransform().SetPosition({0, 1, 0});
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.count = 8;
    effect.speed = 2.0f;
    effect.size = 0.4f;
    effect.gravity = 10.0f;
    effect.duration = 1.0f;
    effect.color = {1, 0.5f, 0, 1};

    // Collects the frame anew on each call and copies out the effect's items, since the list they
    // come from is gone when the loop ends. The particles share one source id, so all matches are
    // gathered.
    auto particles = [&] {
        std::vector<RenderItem> found;
        for (const RenderItem& item : CollectRenderList(world, kView, kProjection).transparent) {
            if (item.source == effect.Id()) found.push_back(item);
        }
        return found;
    };
    // Read before the world has taken a step: the particles already show, all at the effect's own
    // position and in its full colour.
    const auto start = particles();
    ASSERT_EQ(start.size(), 8u);
    for (const RenderItem& p : start) {
        EXPECT_EQ(p.kind, RenderKind::Billboard);
        EXPECT_EQ(glm::vec3(p.model[3]), glm::vec3(0, 1, 0));
        EXPECT_EQ(p.color, effect.color);
    }

    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);  // half way
    const auto later = particles();
    ASSERT_EQ(later.size(), 8u);
    // Half a second out: thrown speed * t = 1 along its own upward direction,
    // pulled down by gravity * t^2 / 2 = 1.25, smaller and fainter.
    const glm::vec3 fallen(0, 1.0f - 1.25f, 0);
    for (const RenderItem& p : later) {
        const glm::vec3 at(p.model[3]);
        EXPECT_NEAR(glm::distance(at, fallen), 1.0f, 1e-4f);
        // No particle is thrown downward, so none may lie below the point that gravity alone would
        // reach, y = -0.25. The small margin allows for rounding over the 30 steps.
        EXPECT_GE(at.y, fallen.y - 1e-4f);
        EXPECT_LT(p.size.x, start[0].size.x);
    }
    // Two particles must have travelled apart; without differing directions they would all sit on
    // one point and still pass the distance check.
    EXPECT_GT(glm::distance(glm::vec3(later[0].model[3]), glm::vec3(later[5].model[3])), 0.3f);

    // With the 30 steps before, this makes 70 steps or about 1.17 seconds, past the duration of 1.
    for (int i = 0; i < 40; ++i) world.Step(1.0f / 60.0f);  // run out: the effect switches off
    EXPECT_TRUE(particles().empty());
}

// Culling must drop what is wholly outside and keep what is partly inside, since a wrong drop
// makes things vanish at the screen's edge. Each place is tried with a mesh and with a sprite,
// under a plain and a mirrored view.
TEST(RenderList, LeavesOutWhatLiesWhollyOutsideTheView) {
    // The view is 6.5 m wide at the origin: a cube at x = 3.6 crosses its edge.
    struct Case {
        glm::vec3 at;
        bool shown;
    };
    // The half width at the origin is 3.25, so the middle at x = 3.6 is outside and a check of the
    // middle alone would lose a visible edge. The others lie behind the camera, far to the side,
    // beyond the far plane at z = 90, and above the view, whose half height at depth 15 is about
    // 8.7.
    const std::vector<Case> cases{{{0, 0, 0}, true},  {{3.6f, 0, 0}, true},   {{0, 0, -20}, false},
                                  {{30, 0, 0}, false}, {{0, 0, 150}, false}, {{0, 40, 5}, false}};
    // The game's own camera mirrors the view (a left-handed world): the planes hold alike.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * kView;
    for (const glm::mat4& view : {kView, mirrored}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y << ", " << c.at.z);
            World world;
            GameObject& object = world.CreateObject("Thing");
            object.GetTransform().SetPosition(c.at);
            auto& mesh = object.AddComponent<MeshRenderer>();
            mesh.SetMesh(Cube());
            GameObject& plate = world.CreateObject("Plate");
            plate.GetTransform().SetPosition(c.at);
            auto& sprite = plate.AddComponent<SpriteRenderer>();
            const RenderList list = CollectRenderList(world, view, kProjection);
            EXPECT_EQ(FindItem(list, mesh) != nullptr, c.shown);
            EXPECT_EQ(FindItem(list, sprite) != nullptr, c.shown);
        }
    }
}

// A small ball on screen gets a mesh with fewer vertices, a large one keeps its own. Distance,
// scale and screen height are varied in turn because the choice depends on the size in pixels that
// they give together.
TEST(RenderList, RoundPartsComeWithTheDetailTheirSizeOnScreenNeeds) {
    const auto ball = std::make_shared<const Mesh>("Ball", std::vector<MeshPart>{{.shape = PrimitiveShape::Sphere}});
    struct Case {
        glm::vec3 at;
        float scale;
        float screenHeight;
        bool simpler;
    };
    // On a 960-pixel screen a 1 m ball 5 m away has a radius of 80 pixels; 50 m away, 8.
    for (const Case& c : std::vector<Case>{{{0, 0, -5}, 1, 960, true},
                                           {{0, 0, -5}, 2, 960, false},
                                           {{0, 0, 40}, 1, 960, true},
                                           {{0, 0, 40}, 1, 19200, false},
                                           {{0, 0, 40}, 12, 960, false}}) {
        World world;
        GameObject& object = world.CreateObject("Ball");
        object.GetTransform().SetPosition(c.at);
        object.GetTransform().SetLocalScale(glm::vec3(c.scale));
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(ball);
        // Kept: the item found points into it.
        const RenderList list = CollectRenderList(world, kView, kProjection, kAllLayers, c.screenHeight);
        const RenderItem* item = FindItem(list, renderer);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(testing::Message() << "at z " << c.at.z << " scale " << c.scale << " screen " << c.screenHeight);
        // A ball that needs full detail must come with the very mesh it was given, not an equal
        // copy.
        EXPECT_EQ(item->mesh != ball, c.simpler);
        EXPECT_EQ(item->mesh->Parts().size(), 1u);
        if (c.simpler) {
            EXPECT_LT(item->mesh->VertexCount(), ball->VertexCount());
        }
    }
}

// A mesh much longer than the view is split into pieces that are culled one by one, so one
// renderer may give several items. The trees alternate between x = -2 and 2 and stand 2.5 apart.
TEST(RenderList, WideSceneryDrawsOnlyItsPiecesInView) {
    // A row of 40 trees from the camera's feet to 100 m ahead; the view reaches 30.
    std::vector<MeshPart> trees;
    for (int i = 0; i < 40; ++i) {
        trees.push_back({.shape = PrimitiveShape::Cone, .size = {1, 2, 1}, .offset = {i % 2 ? 2.0f : -2.0f, 0, 2.5f * i}});
    }
    const auto row = std::make_shared<const Mesh>("Trees", trees);
    World world;
    auto& renderer = world.CreateObject("Trees").AddComponent<MeshRenderer>();
    renderer.SetMesh(row);
    // The far distance of 30 puts the far plane at z = -10 + 30 = 20, about a fifth of the way
    // along the row.
    const glm::mat4 nearView = glm::perspective(glm::radians(60.0f), 0.5625f, 0.1f, 30.0f);
    const RenderList list = CollectRenderList(world, kView, nearView);
    std::vector<float> drawn;
    for (const RenderItem& item : list.opaque) {
        EXPECT_EQ(item.source, renderer.Id());
        // A piece that begins beyond the far plane cannot be seen and must not be listed. The
        // object stands at the origin, so the mesh's z values are world values too.
        EXPECT_LT(item.mesh->BoundsMin().z, 20.0f);
        for (const MeshPart& part : item.mesh->Parts()) drawn.push_back(part.offset.z);
    }
    // Every tree up to the far plane (z = 20), and few beyond it.
    std::sort(drawn.begin(), drawn.end());
    ASSERT_GE(drawn.size(), 9u);
    EXPECT_LT(drawn.size(), 16u);
    // Trees 0 to 8 stand at z = 0 to 20. Each must appear exactly once, since a missing or
    // repeated tree would shift the values after it.
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(drawn[i], 2.5f * i);
}

}  // namespace
}  // namespace engine
