// Layers: the click mask on the ray cast, the undoable layer, sorting-layer and material changes, and the
// small sorting components.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Physics.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/layers/RenderSorter.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Builds boxes and small object trees, changes them through the layer manager or the sorting
// components, and reads the result back from the objects. The click mask is state of the layer
// manager, which is why the singletons are reset before and after each test. Recursive changes
// return a transaction that remembers the old values, so a test keeps it, disturbs the tree and
// then rolls back. The sorting components act on the renderer of their own object, which the tests
// add first.
class Layers : public ::testing::Test {
 protected:
  Layers() { The::ResetForTesting(); }
  ~Layers() override { The::ResetForTesting(); }

  // A unit box at z on the given layer, in front of a ray along +z.
  GameObject* Box(const char* name, float z, int layer) {
    // The box is centred on the ray, which starts at z = -10, so a larger z means a later hit.
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition({0, 0, z});
    o->SetLayer(layer);
    o->AddComponent<platform::BoxCollider>();
    return o;
  }
  // Returns the names in the order of the hits. The tests compare that order too, so their boxes
  // are listed from near to far.
  std::vector<std::string> HitNames() {
    std::vector<std::string> names;
    for (const platform::RaycastHit& hit : The::layerManager().RaycastAll(ray, 1000.0f))
      if (platform::Transform* t = hit.transform()) names.push_back(t->gameObject()->name());
    return names;
  }
  // The tree root -> (a -> a1), b, with a renderer on each.
  GameObject* Tree() {
    // The children are attached in the order a, b, so child 0 is a and child 1 is b; the tests
    // rely on these indexes.
    GameObject* root = GameObject::Create("root");
    for (const char* name : {"a", "b"}) {
      GameObject* child = GameObject::Create(name);
      child->transform()->SetParent(root->transform(), false);
      child->AddComponent<platform::MeshRenderer>();
    }
    GameObject* deep = GameObject::Create("a1");
    deep->transform()->SetParent(root->transform()->GetChild(0), false);
    deep->AddComponent<platform::MeshRenderer>();
    deep->SetActive(false);  // inactive objects change too
    root->AddComponent<platform::MeshRenderer>();
    return root;
  }
  // The root is put in front and skipped in the loop, so it appears once. The argument true brings
  // in the inactive a1, and the order is root, a, a1, b.
  static std::vector<int> LayersOf(GameObject* root) {
    std::vector<int> out;
    out.push_back(root->layer());
    for (auto* t : root->GetComponentsInChildren<platform::Transform>(true))
      if (t != root->transform()) out.push_back(t->gameObject()->layer());
    return out;
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  platform::Ray ray{Vector3(0, 0, -10), Vector3(0, 0, 1)};
};

TEST_F(Layers, ClickMaskRestrictsTheRayCastToItsLayers) {
  Box("default", 1, LayerManager::LayerDefault);
  Box("faded", 2, LayerManager::LayerFaded);
  Box("buildings", 3, LayerManager::LayerBuildings);
  Box("highlighted", 4, LayerManager::LayerHighlighted);
  // Lies on the ray like the others, but layer 2 is not part of the cast made without a mask, so
  // it shows up just when a mask names it.
  Box("ignored", 5, 2);
  LayerManager& layers = The::layerManager();
  EXPECT_FALSE(layers.layerMaskForClicking.has_value());
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"default", "faded", "buildings", "highlighted"}));

  layers.SetLayerMaskForClicking(LayerManager::LayerFaded, LayerManager::LayerHighlighted);
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"faded", "highlighted"}));
  // 9 + 64 is 73, and 73 modulo 32 is 9, the buildings layer.
  layers.SetLayerMaskForClicking(9 + 64);  // layer numbers wrap at 32
  EXPECT_EQ(HitNames(), std::vector<std::string>{"buildings"});
  layers.SetLayerMaskForClicking(2);
  EXPECT_EQ(HitNames(), std::vector<std::string>{"ignored"}) << "a set mask is used as it stands";

  layers.UnsetLayerMaskForClicking();
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"default", "faded", "buildings", "highlighted"}));

  // 33 wraps to 1, and bit 1 has the value 2. In the next check bit 31 alone is cleared, leaving
  // 0x7fffffff.
  EXPECT_EQ(LayerManager::GetLayerMaskForOneLayerId(33), 2u);
  EXPECT_EQ(LayerManager::GetLayerMaskForAllLayersExceptOne(31), 0x7fffffffu);
}

TEST_F(Layers, ObjectLayerTransactionKeepsTheFirstChangeAndRollsBackWhatIsLeft) {
  GameObject* root = Tree();
  // Gives b a layer of its own, so a rollback that wrote one value to the whole tree would be
  // noticed.
  root->transform()->GetChild(1)->gameObject()->SetLayer(LayerManager::LayerUnits);
  const std::vector<int> before = LayersOf(root);  // root, a, a1, b
  ASSERT_EQ(before, (std::vector<int>{0, 0, 0, 10}));

  auto transaction = The::layerManager().SetObjectLayerRecursive(root, LayerManager::LayerHighlighted);
  EXPECT_EQ(LayersOf(root), (std::vector<int>{21, 21, 21, 21}));
  // The objects are already recorded in this transaction, so they stay at 21, and the record keeps
  // the layers from before the first change.
  transaction->SetLayerRecursive(root, LayerManager::LayerFaded);
  EXPECT_EQ(LayersOf(root), (std::vector<int>{21, 21, 21, 21})) << "the first change wins";
  EXPECT_EQ(transaction->layers.size(), 4u);

  GameObject* b = root->transform()->GetChild(1)->gameObject();
  // Destroyed while the transaction still holds an entry for it; the rollback has to pass over it
  // and restore the other three.
  platform::Object::DestroyImmediate(b);
  transaction->RollBack();
  EXPECT_EQ(LayersOf(root), (std::vector<int>{0, 0, 0}));
  // Moves the root away again to show that a rollback does not use up the recorded values.
  root->SetLayer(5);
  transaction->RollBack();
  EXPECT_EQ(root->layer(), 0) << "a second rollback restores again";
}

TEST_F(Layers, RendererAndMaterialTransactionsRestoreTheTree) {
  GameObject* root = Tree();
  // The argument true is needed to reach the renderer on the inactive a1; without it there would
  // be three.
  auto renderers = root->GetComponentsInChildren<platform::Renderer>(true);
  ASSERT_EQ(renderers.size(), 4u);
  auto stone = std::make_shared<platform::Material>();
  auto glow = std::make_shared<platform::Material>();
  // One renderer gets its own sorting layer and another its own material, while the rest keep
  // their defaults, so the rollbacks must restore each value separately, including a null
  // material.
  renderers[1]->SetSortingLayerName("Effects");
  renderers[2]->material = stone;

  auto sorting = The::layerManager().SetRendererLayerRecursive(root, LayerManager::CanvasSortingLayerHighlighted);
  auto materials = The::layerManager().SetMaterialRecursive(root, glow);
  sorting->SetLayerRecursive(root, "Faded");
  for (platform::Renderer* r : renderers) {
    EXPECT_EQ(r->sortingLayerName(), "Highlighted");
    EXPECT_EQ(r->material, glow);
  }
  // Removes the renderer but not its object, so both transactions have to skip an entry before
  // restoring the others.
  platform::Object::DestroyImmediate(renderers[3]);
  sorting->RollBack();
  materials->RollBack();
  EXPECT_EQ(renderers[0]->sortingLayerName(), "Default");
  EXPECT_EQ(renderers[1]->sortingLayerName(), "Effects");
  EXPECT_EQ(renderers[2]->material, stone);
  EXPECT_EQ(renderers[0]->material, nullptr);
}

TEST_F(Layers, SorterAnimatorReadsItsIndexRoundedHalfToEven) {
  struct Case {
    float layerId;
    int expectedId;  // the sorter's id afterwards
  };
  const int start = -2098390949;  // index 1
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while 3.4 becomes 3, whose
  // id is 0. The last row is out of range and leaves the id alone: -1, 8, and 7.5, which rounds to
  // 8.
  const Case cases[] = {
      {3.4f, 0}, {2.5f, 1138865507}, {3.5f, -1542475009}, {6.6f, -949675705},
      {-1.0f, start}, {8.0f, start}, {7.5f, start},
  };
  for (const Case& c : cases) {
    GameObject* o = GameObject::Create("animated");
    auto* renderer = o->AddComponent<platform::MeshRenderer>();
    renderer->SetSortingLayerID(start);
    // Added before the animator, which reads the current id and so needs the sorter on enable.
    o->AddComponent<Engine::RenderSorter>();
    auto* animator = o->AddComponent<Engine::RenderSorterAnimator>();
    EXPECT_FLOAT_EQ(animator->LayerId, static_cast<float>(start)) << "on enable: the id, not its index";
    animator->Enabled = true;
    animator->ExecuteInEditMode = true;
    animator->LayerId = c.layerId;
    // Rounded like the index: 4.5 becomes 4, not 5.
    animator->OrderInLayer = 4.5f;
    animator->Apply();
    EXPECT_EQ(renderer->sortingLayerID(), c.expectedId) << c.layerId;
    EXPECT_EQ(renderer->sortingOrder, 4) << "the order is applied whatever the index";
  }

  GameObject* o = GameObject::Create("off");
  auto* renderer = o->AddComponent<platform::MeshRenderer>();
  o->AddComponent<Engine::RenderSorter>();
  auto* animator = o->AddComponent<Engine::RenderSorterAnimator>();
  animator->Enabled = true;  // without ExecuteInEditMode the step does nothing
  // Index 4 is valid and would change the id, as the case 3.5 above shows, so an id of 0 means the
  // step was skipped.
  animator->LayerId = 4;
  animator->OrderInLayer = 7;
  animator->Apply();
  EXPECT_EQ(renderer->sortingLayerID(), 0);
  EXPECT_EQ(renderer->sortingOrder, 0);
}

TEST_F(Layers, SortingComponentsSetAndFollowTheirRenderers) {
  GameObject* bare = GameObject::Create("bare");
  auto* sorter = bare->AddComponent<Engine::RenderSorter>();
  // Without a renderer the setters have nothing to write to, and the getters fall back to an empty
  // name and 0.
  sorter->SetLayer("Effects");
  sorter->SetOrderInLayer(3);
  EXPECT_FALSE(sorter->HaveRenderer());
  EXPECT_EQ(sorter->Layer(), "");
  EXPECT_EQ(sorter->LayerId(), 0);
  EXPECT_EQ(sorter->OrderInLayer(), 0);
  auto* script = bare->AddComponent<Engine::RendererSortLayerScript>();
  EXPECT_TRUE(log.Contains("No renderer for bare"));

  GameObject* lit = GameObject::Create("lit");
  auto* litRenderer = lit->AddComponent<platform::MeshRenderer>();
  script = lit->AddComponent<Engine::RendererSortLayerScript>();
  script->SetSorting("Faded", 6);
  EXPECT_EQ(litRenderer->sortingLayerName(), "Faded");
  EXPECT_EQ(litRenderer->sortingOrder, 6);

  // The stealer copies the target's sorting after each frame's updates.
  auto* target = lit->AddComponent<Engine::RenderSorter>();
  GameObject* copy = GameObject::Create("copy");
  auto* copyRenderer = copy->AddComponent<platform::MeshRenderer>();
  copy->AddComponent<Engine::RenderSorter>();
  auto* stealer = copy->AddComponent<Engine::RenderSorterStealer>();
  stealer->targetSorter = target;
  // An offset on top of the target's order: 6 + 2 gives the 8 expected after the step.
  stealer->orderInLayer = 2;
  pump.Step();
  EXPECT_EQ(copyRenderer->sortingLayerName(), "Faded");
  EXPECT_EQ(copyRenderer->sortingOrder, 8);

  // Effects particles go to "Effects" whatever the scene configured; the plain script keeps its layer.
  for (bool effects : {true, false}) {
    GameObject* particles = GameObject::Create("particles");
    particles->AddComponent<platform::ParticleSystem>();
    auto* renderer = particles->AddComponent<platform::MeshRenderer>();
    // Switched off while the component is added and configured, so it first becomes active with
    // its fields already set.
    particles->SetActive(false);
    // Held through the common base, so both kinds get the same settings and differ just in which
    // layer they apply.
    Engine::ParticleSystemSortLayerScript* layer =
        effects ? static_cast<Engine::ParticleSystemSortLayerScript*>(
                      particles->AddComponent<Engine::ParticleSortLayerScript>())
                : particles->AddComponent<Engine::ParticleRendererSortLayerScript>();
    layer->sortingLayerName = "Highlighted";
    layer->sortingOrder = 5;
    particles->SetActive(true);
    EXPECT_EQ(renderer->sortingLayerName(), effects ? "Effects" : "Highlighted");
    EXPECT_EQ(renderer->sortingOrder, 5);
  }
}

}  // namespace
