// Sliding panels (the slide by direction, the pin, hiding when closed, the chat's resize) and the small screen
// components that follow the local player.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/PlayerModel.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ui/ChatResizeButton.h"
#include "social/GuiFieldCoatOfArmsProvider.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/UIRepositioner.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "tests/support/FramePump.h"

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using Direction = UIRepositioner::Direction;

namespace {

// Steps sliding panels frame by frame with a pump and checks where the group stands, which events
// go out, and how pinning, hiding and resizing behave. The panel tests start from a group that is
// already open when its panel wakes, built by MakePanel or, where a handle rides on it, by hand;
// then they call Close or Open and pump enough frames for the slide to arrive. The other tests
// build a banner, a masker and a timed object directly. The is reset before and after each test.
class PanelView : public View {
 public:
  ENGINE_TYPE_NAME(PanelView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

class SlidingPanelsTest : public testing::Test {
 protected:
  // gtest builds the fixture's members before it calls SetUp, so the canvas already exists at this
  // reset; whatever a test needs to find in The must be put there in its own body.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }

  // A panel whose group (400 x 300, opened at the origin) starts open; fields set before it wakes.
  template <typename T = UIRepositioner>
  T* MakePanel(Direction direction, bool hideWhenClosed = false, platform::Button* button = nullptr) {
    // The scope lasts until the function returns, so the panel wakes with its group, direction,
    // open flag and button in place, and the caller gets one that is ready for Close.
    platform::detail::BuildScope scope;
    RectTransform* group = platform::ui::CreateRect("group", canvas_->transform(), {400, 300});
    auto* panel = GameObject::Create("panel")->AddComponent<T>();
    panel->_group = group;
    panel->_direction = direction;
    panel->hideWhenClosed = hideWhenClosed;
    panel->_isOpen = true;
    panel->_buttonResize = button;
    return panel;
  }

  testing_support::FramePump pump_;
  platform::Canvas* canvas_ = platform::ui::CreateCanvas("canvas");
};

TEST_F(SlidingPanelsTest, AClosedPanelSlidesPastItsEdgeAtItsSpeedPerFrame) {
  struct Case {
    Direction direction;
    Vector2 closed;
  };
  // The group moves by its full size along one axis: 400 for Left and Right, 300 for Top and
  // Bottom. Top ends at a negative y and Bottom at a positive one, so those two names are not the
  // way the group travels.
  for (const Case& c : {Case{Direction::Left, {-400, 0}}, Case{Direction::Right, {400, 0}},
                        Case{Direction::Top, {0, -300}}, Case{Direction::Bottom, {0, 300}}}) {
    UIRepositioner* panel = MakePanel(c.direction);
    std::vector<bool> events;
    panel->OnReposition.Subscribe(nullptr, [&events](bool open) { events.push_back(open); });
    panel->Close();
    // At 10 units a frame, 400 takes 40 steps and 300 takes 30. Close has made the first, which
    // leaves 39 or 29. The comparison is exact, so the last step has to land on the closed spot.
    pump_.Step(c.direction == Direction::Left || c.direction == Direction::Right ? 39 : 29);  // one step in Close
    EXPECT_TRUE(Vector2::ExactlyEqual(panel->_group->anchoredPosition(), c.closed)) << static_cast<int>(c.direction);
    EXPECT_EQ(events, std::vector<bool>{false});
    panel->Open();
    pump_.Step(39);
    EXPECT_TRUE(Vector2::ExactlyEqual(panel->_group->anchoredPosition(), {0, 0}));
  }
}

// On a screen with insets the group is laid out inside the safe area: closed, it also travels the inset on its
// side (in canvas units, here at a scale of 2), so none of it shows between the safe area and the screen's
// edge, and the handle riding on its edge is moved in by that inset so it stays inside the safe area; open,
// both are where they were built.
TEST_F(SlidingPanelsTest, AClosedPanelClearsTheScreensInsetAndKeepsItsHandleInTheSafeArea) {
  platform::Screen::SetSize(1000, 600);
  platform::Screen::SetSafeArea(platform::Rect(60, 30, 900, 550));  // insets: left 60, right 40, bottom 30, top 20
  auto* scaler = canvas_->gameObject()->GetComponent<platform::CanvasScaler>();
  scaler->uiScaleMode = platform::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2.0f;
  scaler->Handle();
  struct Case {
    Direction direction;
    Vector2 handle;        // built on the group's outer edge
    Vector2 closed;        // the group's closed spot
    Vector2 closedHandle;  // the handle's place on the group while closed
  };
  // Left travels its width of 400 plus the left inset, 60 / 2 = 30, to -430, and its handle shifts
  // from 250 to 280. Right adds 40 / 2 = 20. Top slides towards negative y and so clears the
  // bottom inset, 30 / 2 = 15, ending at -315; Bottom clears the top one, 20 / 2 = 10, ending at
  // 310. In each case the handle shifts against the group's travel, by the inset alone.
  for (const Case& c : {Case{Direction::Left, {250, 0}, {-430, 0}, {280, 0}},
                        Case{Direction::Right, {-250, 0}, {420, 0}, {-270, 0}},
                        Case{Direction::Top, {0, 200}, {0, -315}, {0, 215}},
                        Case{Direction::Bottom, {0, -200}, {0, 310}, {0, -210}}}) {
    UIRepositioner* panel = nullptr;
    RectTransform* handle = nullptr;
    {
      platform::detail::BuildScope scope;
      RectTransform* group = platform::ui::CreateRect("group", canvas_->transform(), {400, 300});
      auto* button = platform::ui::CreateButton("handle", group, {100, 100}, "", platform::Color::white);
      handle = static_cast<RectTransform*>(button->transform());
      handle->SetAnchoredPosition(c.handle);
      panel = GameObject::Create("panel")->AddComponent<UIRepositioner>();
      panel->_group = group;
      panel->_direction = c.direction;
      panel->_isOpen = true;
      // The longest way, 430 units, takes 9 steps of 50, so the 20 frames pumped below are ample
      // in both directions.
      panel->_moveSpeed = 50.0f;
      panel->_buttonResize = button;
    }
    const int direction = static_cast<int>(c.direction);
    panel->Close();
    pump_.Step(20);
    EXPECT_TRUE(Vector2::ExactlyEqual(panel->_group->anchoredPosition(), c.closed)) << direction;
    EXPECT_TRUE(Vector2::ExactlyEqual(handle->anchoredPosition(), c.closedHandle)) << direction;
    panel->Open();
    pump_.Step(20);
    EXPECT_TRUE(Vector2::ExactlyEqual(panel->_group->anchoredPosition(), {0, 0})) << direction;
    EXPECT_TRUE(Vector2::ExactlyEqual(handle->anchoredPosition(), c.handle)) << direction;
  }
  // The safe area belongs to Screen, not to the fixture, so it is cleared for the tests that
  // follow.
  platform::Screen::SetSafeArea(std::nullopt);
}

TEST_F(SlidingPanelsTest, APinnedPanelIgnoresRequestsAndTheButtonToggles) {
  auto* button = platform::ui::CreateButton("toggle", canvas_->transform(), {50, 50}, "<", platform::Color::white);
  UIRepositioner* panel = MakePanel(Direction::Left, false, button);
  int events = 0;
  panel->OnReposition.Subscribe(nullptr, [&events](bool) { ++events; });
  panel->PinCurrentState(true);
  panel->Close();
  panel->Hide();
  panel->Toggle();
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(events, 0);
  // Unpinning does not replay the ignored requests: the panel is still open, so the click closes
  // it and sends the only event.
  panel->PinCurrentState(false);
  button->onClick.Invoke();
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(events, 1);
}

TEST_F(SlidingPanelsTest, HideWhenClosedKeepsTheGroupVisibleUntilItArrives) {
  UIRepositioner* panel = MakePanel(Direction::Left, true);
  GameObject* group = panel->_group->gameObject();
  panel->Close();
  // Close makes one step and the pump 38 more, so the group is 390 of 400 units along and still
  // has to show. The next step arrives, and after the second the group must be off.
  pump_.Step(38);
  EXPECT_TRUE(group->activeSelf());
  pump_.Step(2);
  EXPECT_FALSE(group->activeSelf());
  panel->Open();
  EXPECT_TRUE(group->activeSelf());
}

TEST_F(SlidingPanelsTest, TheChatHandleResizesWithinItsBoundsOnlyWhileOpen) {
  platform::Screen::SetSize(960, 540);
  auto* root = platform::ui::CreateCanvas("root");
  {
    platform::detail::BuildScope scope;
    GameObject::Create("view")->AddComponent<PanelView>()->uiRoot = root;
  }
  auto* rootRect = dynamic_cast<RectTransform*>(root->transform());
  // With both anchors at one point the size delta is the size itself, so the loop can give the
  // canvas its 1920 x 1080 directly.
  rootRect->SetAnchorMin({0.5f, 0.5f});
  rootRect->SetAnchorMax({0.5f, 0.5f});
  auto* log = platform::ui::CreateRect("log", canvas_->transform(), {500, 100});

  auto* handle = GameObject::Create("handle")->AddComponent<ChatResizeButton>();
  // The handle goes in as the panel's button, which ties its _updatePosition to this chat; the
  // loop calls that the way a drag would.
  auto* chat = MakePanel<UIResizableRepositioner>(Direction::Left, false, handle);
  chat->activityLog = log;
  struct Case {
    float startWidth;
    float drag;
    float expected;
  };
  // The canvas is 1920 units over 960 pixels, so a dragged pixel is worth 2 units. 700 + 200 = 900
  // lies within the bounds, 700 + 2000 = 2700 is cut to 1218, and 700 - 200 = 500 is raised to
  // 603.
  for (const Case& c : {Case{700, 100, 900}, Case{700, 1000, 1218}, Case{700, -100, 603}}) {
    rootRect->SetSizeDelta({1920, 1080});  // the canvas lays itself over the screen at each frame's end
    chat->_group->SetSizeDelta({c.startWidth, 300});
    handle->_updatePosition(c.drag);
    EXPECT_FLOAT_EQ(chat->_group->rect().width, c.expected) << c.drag;
  }
  chat->_isOpen = false;
  chat->_group->SetSizeDelta({700, 300});
  rootRect->SetSizeDelta({1920, 1080});
  chat->Resize(100);
  EXPECT_FLOAT_EQ(chat->_group->rect().width, 700);

  // Showing and hiding the chat switches its own object.
  chat->Hide();
  EXPECT_FALSE(chat->gameObject()->activeSelf());
}

TEST_F(SlidingPanelsTest, TheBannerFollowsTheLocalPlayerAndFallsSilentOnceDestroyed) {
  auto first = std::make_shared<PlayerLocalModel>();
  first->icon = std::make_shared<PlayerBannerModel>();
  first->icon->foreground = "lion";
  // Registered before the banner exists, so the banner has to pick up the current player when it
  // wakes rather than wait for an event.
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  GameObject* object = nullptr;
  AutoLocalPlayerBanner* banner = nullptr;
  GuiFieldCoatOfArmsProvider* field = nullptr;
  {
    platform::detail::BuildScope scope;
    object = GameObject::Create("banner");
    field = object->AddComponent<GuiFieldCoatOfArmsProvider>();
    banner = object->AddComponent<AutoLocalPlayerBanner>();
    banner->_target = field;
  }
  ASSERT_NE(field->value, nullptr);
  EXPECT_EQ(field->value->Obj()->GetString("foreground"), "lion");

  auto changed = std::make_shared<PlayerLocalModel>();
  changed->icon = std::make_shared<PlayerBannerModel>();
  changed->icon->foreground = "eagle";
  EventManager::ServerModelEvent<PlayerLocalModel>::ModelChanged(changed);
  ASSERT_NE(field->value, nullptr);
  EXPECT_EQ(field->value->Obj()->GetString("foreground"), "eagle");

  // DestroyImmediate has finished when it returns, so the event raised below must find no
  // subscription that still leads to the destroyed banner.
  platform::Object::DestroyImmediate(object);
  auto later = std::make_shared<PlayerLocalModel>();
  EXPECT_NO_FATAL_FAILURE(EventManager::ServerModelEvent<PlayerLocalModel>::ModelAppeared(later));
}

TEST_F(SlidingPanelsTest, TheMaskerGivesTheFigureAndTheMaskTheirMaterials) {
  auto figureMaterial = std::make_shared<platform::Material>("Figure");
  auto maskMaterial = std::make_shared<platform::Material>("Mask");
  GameObject* figure = GameObject::Create("figure");
  auto* own = figure->AddComponent<platform::MeshRenderer>();
  GameObject* activeChild = GameObject::Create("active");
  activeChild->transform()->SetParent(figure->transform());
  auto* childRenderer = activeChild->AddComponent<platform::MeshRenderer>();
  GameObject* inactiveChild = GameObject::Create("inactive");
  inactiveChild->transform()->SetParent(figure->transform());
  auto* hiddenRenderer = inactiveChild->AddComponent<platform::MeshRenderer>();
  // Switched off before the masker's first frame: renderers on inactive children are passed over,
  // so this one keeps its null material.
  inactiveChild->SetActive(false);
  auto* mask = GameObject::Create("mask")->AddComponent<platform::MeshRenderer>();

  auto* masker = GameObject::Create("masker")->AddComponent<Masker>();
  masker->figure = figure;
  masker->mask = mask;
  masker->materialFigure = figureMaterial;
  masker->materialMask = maskMaterial;
  pump_.Step();
  EXPECT_EQ(own->material, figureMaterial);
  EXPECT_EQ(childRenderer->material, figureMaterial);
  EXPECT_EQ(hiddenRenderer->material, nullptr);
  EXPECT_EQ(mask->material, maskMaterial);
}

TEST_F(SlidingPanelsTest, APassiveAfterTimeObjectSwitchesItselfOffItsDelayAfterEachActivation) {
  GameObject* object = GameObject::Create("flash");
  object->AddComponent<SetPassiveAfterTime>()->delay = 0.5f;
  pump_.SetDelta(0.02);
  // 20 frames of 0.02 s are 0.4 s, short of the 0.5 s delay; 10 more make 0.6 s and pass it.
  pump_.Step(20);
  EXPECT_TRUE(object->activeSelf());
  pump_.Step(10);
  EXPECT_FALSE(object->activeSelf());
  pump_.Step(10);
  // The wait starts anew here. A timer still counting from creation would be past 0.5 s already
  // and fail the check after 0.4 s.
  object->SetActive(true);
  pump_.Step(20);
  EXPECT_TRUE(object->activeSelf());
  pump_.Step(10);
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
