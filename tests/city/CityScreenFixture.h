/*
 * Gives tests fresh singletons, a loaded scene and short builders for the models that carry
 * resource amounts. A typical test shows a city or registers a model, changes amounts through
 * manager(), and compares the changes a ResourceRecorder took with the expected list. Singletons
 * and event channels are shared by the process, so CityScreenTest resets them before and after
 * each test. A recorder therefore has to be created after SetUp has run and destroyed before
 * TearDown, as a local variable in the test body is.
 */
#pragma once
// A loaded test scene with, on demand, a city view showing a small city model, and a recorder of the
// resource channels: what the city screen's counters and tasks are tested against.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/CityView.h"
#include "city/ResourceManager.h"
#include "city/TaskCityView.h"
#include "platform/core/Object.h"
#include "presentation/views/ViewManager.h"
#include "data/events/EventManager.h"
#include "data/models/CityModel.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ResRequirements.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/FramePump.h"

namespace city_test {

inline std::shared_ptr<ResRequirements> Amounts(std::initializer_list<std::pair<ResourceKind, int>> amounts) {
  auto set = std::make_shared<ResRequirements>();
  for (const auto& [kind, amount] : amounts) set->map->Set(kind, amount);
  return set;
}
// Same as Amounts but for the separate income type, which a resources model holds beside its two
// amount sets.
inline std::shared_ptr<ResRequirementsIncome> Income(std::initializer_list<std::pair<ResourceKind, int>> amounts) {
  auto set = std::make_shared<ResRequirementsIncome>();
  for (const auto& [kind, amount] : amounts) set->map->Set(kind, amount);
  return set;
}

// A resources model of the city with that id (a DefaultModelId holding the decimal id).
inline std::shared_ptr<CityResourcesModel> Resources(std::int64_t cityId, std::shared_ptr<ResRequirements> current,
                                                     std::shared_ptr<ResRequirements> maximum = nullptr,
                                                     std::shared_ptr<ResRequirementsIncome> income = nullptr) {
  auto model = std::make_shared<CityResourcesModel>();
  auto id = std::make_shared<DefaultModelId>("CityResources", std::to_string(cityId));
  model->modelId = id;
  model->current = std::move(current);
  // A maximum or income left out becomes an empty set, so neither is null in the model; current is
  // taken as given, and a null one stays null.
  model->maximum = maximum ? std::move(maximum) : std::make_shared<ResRequirements>();
  model->income = income ? std::move(income) : std::make_shared<ResRequirementsIncome>();
  return model;
}

// Only the id is filled in; a test that needs more sets it on the returned model or through
// ShowCity's dress.
inline std::shared_ptr<CityModel> City(std::int64_t cityId) {
  auto city = std::make_shared<CityModel>();
  auto id = std::make_shared<CityModelId>();
  id->id = cityId;
  city->modelId = id;
  return city;
}

inline std::shared_ptr<PlayerLocalModel> Player(std::shared_ptr<ResRequirements> current) {
  auto player = std::make_shared<PlayerLocalModel>();
  auto id = std::make_shared<PlayerModelId>();
  // The id is fixed, so each player built here counts as the same player, and registering another
  // one is an update of the first.
  id->id = 7;
  player->modelId = id;
  player->current = std::move(current);
  return player;
}

// One fired change: channel ("current", "maximum", "income"), kind, old and new amount.
struct Fired {
  std::string channel;
  ResourceKind kind;
  int oldAmount;
  int newAmount;
  // Lets a test compare whole lists of changes at once; the stream operator below makes a failed
  // comparison readable, with amounts such as 30->45.
  bool operator==(const Fired&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Fired& f) {
  return out << f.channel << " " << Engine::EnumToString(f.kind) << " " << f.oldAmount << "->" << f.newAmount;
}

// Listens to the three channels of every kind with a counter.
class ResourceRecorder {
 public:
  // Listeners are added per kind, so a change of a kind not in this list would go unrecorded.
  static constexpr ResourceKind kKinds[] = {ResourceKind::FOOD,  ResourceKind::WOOD, ResourceKind::IRON,
                                            ResourceKind::STONE, ResourceKind::GOLD, ResourceKind::GLORY,
                                            ResourceKind::PEOPLE, ResourceKind::NAVAL, ResourceKind::NONE};
  ResourceRecorder() {
    for (ResourceKind kind : kKinds) {
      EventManager::AddListenerCityResourceCurrentChanged(this, kind, {this, &ResourceRecorder::Current});
      EventManager::AddListenerCityResourceMaximumChanged(this, kind, {this, &ResourceRecorder::Maximum});
      EventManager::AddListenerCityResourceIncomeChanged(this, kind, {this, &ResourceRecorder::IncomeChanged});
    }
  }
  // Removal walks the same kinds with the same owner and methods as the constructor; a listener
  // left behind would be called on a destroyed recorder.
  ~ResourceRecorder() {
    for (ResourceKind kind : kKinds) {
      EventManager::RemoveListenerCityResourceCurrentChanged(this, kind, {this, &ResourceRecorder::Current});
      EventManager::RemoveListenerCityResourceMaximumChanged(this, kind, {this, &ResourceRecorder::Maximum});
      EventManager::RemoveListenerCityResourceIncomeChanged(this, kind, {this, &ResourceRecorder::IncomeChanged});
    }
  }
  // The listeners are tied to this object's address, so a copy would receive nothing, and its
  // destructor would try to remove listeners it never added.
  ResourceRecorder(const ResourceRecorder&) = delete;
  ResourceRecorder& operator=(const ResourceRecorder&) = delete;

  std::vector<Fired> fired;
  // Hands over the list and leaves it empty, so each call returns only the changes since the one
  // before.
  std::vector<Fired> Take() { return std::exchange(fired, {}); }

 private:
  using Event = std::shared_ptr<EventManager::CityResourceEvent>;
  // The kind is read from the event and not from the channel it was registered under, so the
  // record shows what the event really carried.
  void Record(const char* channel, const Event& e) { fired.push_back({channel, e->type, e->oldAmount, e->newAmount}); }
  void Current(const Event& e) { Record("current", e); }
  void Maximum(const Event& e) { Record("maximum", e); }
  void IncomeChanged(const Event& e) { Record("income", e); }
};

class CityScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    EventManager::ResetForTesting();
    platform::SceneManager::RegisterScene("CityScreenTest", [] {});
    auto load = platform::SceneManager::LoadSceneAsync("CityScreenTest");
    ASSERT_NE(load, nullptr);
    // Loading finishes over frames, so the pump has to run; the limit of ten makes a load that
    // never ends fail the test instead of hanging it.
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    ASSERT_TRUE(load->isDone());
  }
  void TearDown() override {
    EventManager::ResetForTesting();
    The::ResetForTesting();
  }

  // A city view, made the current view in place of one shown before, opened with a city of that id
  // (registering it, which resets the held city amounts), or with no city for id 0.
  static CityView* ShowCity(std::int64_t cityId, const std::function<void(CityModel&)>& dress = {}) {
    // The shown view is destroyed at once, so it is not still current when its successor is
    // created.
    if (CityView::IsCurrent()) platform::Object::DestroyImmediate(CityView::View()->gameObject());
    if (cityId != 0) {
      std::shared_ptr<CityModel> city = City(cityId);
      // Runs before the view opens, so whatever it changes on the city is already there when the
      // city is registered.
      if (dress) dress(*city);
      The::viewManager().GetViewConfig(ViewKind::City)->context = std::make_shared<CityViewContext>(city, nullptr);
    }
    return platform::GameObject::Create("CityView")->AddComponent<CityView>();
  }

  // Looked up on each call, so it is not tied to a manager from before the reset in SetUp.
  static ResourceManager& manager() { return The::resourceManager(); }

  testing_support::FramePump pump;
};

}  // namespace city_test
