// The city GUI logic's panel moves.

#include <gtest/gtest.h>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityGuiLogic.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "presentation/ui/ScreenComponents.h"
#include "tests/support/FramePump.h"

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

// A logic with a top and a side panel, both away from the origin so that each move shows. The
// bottom and commander panels stay unset, and the tests rely on that.
struct Panels {
  CityGuiLogic* logic = GameObject::Create("gui")->AddComponent<CityGuiLogic>();
  // The top panel needs a RectTransform, because rect() casts to it and would give null for a
  // plain transform.
  GameObject* top = GameObject::Create<platform::RectTransform>("top");
  GameObject* side = GameObject::Create("side");

  Panels() {
    logic->uiTopPanel = top->AddComponent<TopPanel>();
    logic->uiSidePanel = side;
    rect()->SetSizeDelta({300, 40});
    rect()->SetAnchoredPosition({12, 7});
    side->transform()->SetLocalPosition({-50, 20, 0});
  }
  platform::RectTransform* rect() const { return dynamic_cast<platform::RectTransform*>(top->transform()); }
  Vector3 sideAt() const { return side->transform()->localPosition(); }
};

TEST(CityGuiLogicTest, TheTopAndCommanderPanelsSnapToTheOrigin) {
  testing_support::FramePump pump;
  Panels p;
  // Hide lowers y to minus the panel's height of 40 and keeps x at 12, while Show sets both to 0,
  // so the old offset (12, 7) does not return. No frame is stepped: the time of one second is not
  // used.
  p.logic->Hide(PanelKind::Top, 1.0f);
  EXPECT_EQ(p.rect()->anchoredPosition(), Vector2(12, -40));
  p.logic->Show(PanelKind::Top, 1.0f);
  EXPECT_EQ(p.rect()->anchoredPosition(), Vector2(0, 0));

  // The commander panel snaps to the origin on Show and stays where it is on Hide.
  GameObject* profile = GameObject::Create<platform::RectTransform>("profile");
  p.logic->uiCommanderPanel = profile->AddComponent<CommanderPanel>();
  auto* profileRect = dynamic_cast<platform::RectTransform*>(profile->transform());
  profileRect->SetAnchoredPosition({30, -80});
  p.logic->Hide(PanelKind::Profile, 1.0f);
  EXPECT_EQ(profileRect->anchoredPosition(), Vector2(30, -80));
  p.logic->Show(PanelKind::Profile, 1.0f);
  EXPECT_EQ(profileRect->anchoredPosition(), Vector2(0, 0));
}

TEST(CityGuiLogicTest, TheSidePanelSlidesOutToTheRightAndBackOverTheTime) {
  testing_support::FramePump pump(0.25);
  Panels p;
  // The slide is 175 wide, from -50 to 125. Two frames of 0.25 s are half of the second, which
  // gives 87.5.
  p.logic->Hide(PanelKind::Side, 1.0f);
  pump.Step(2);  // half way
  EXPECT_NEAR(p.sideAt().x, -50 + 87.5f, 1e-3f);
  // Five frames make 1.25 s, past the end, so the panel must stop at its target and not run on.
  pump.Step(3);
  EXPECT_TRUE(p.sideAt() == Vector3(125, 20, 0));

  // Show jumps out by the slide first, then comes back to where it was.
  p.side->transform()->SetLocalPosition({-50, 20, 0});
  // Show returns to the place where it was called, so the panel is put back at -50 first. Called
  // from 125, it would jump to 300 and return to 125.
  p.logic->Show(PanelKind::Side, 1.0f);
  EXPECT_TRUE(p.sideAt() == Vector3(125, 20, 0));
  pump.Step(6);
  EXPECT_TRUE(p.sideAt() == Vector3(-50, 20, 0));
}

TEST(CityGuiLogicTest, OtherKindsAndMissingPanelsChangeNothing) {
  testing_support::FramePump pump;
  Panels p;
  for (PanelKind kind : {PanelKind::Bottom, PanelKind::Profile}) {
    p.logic->Show(kind, 1.0f);
    p.logic->Hide(kind, 1.0f);
  }
  // Many frames are stepped so that a slide started by mistake would have moved a panel by the
  // time of the checks.
  pump.Step(120);
  EXPECT_EQ(p.rect()->anchoredPosition(), Vector2(12, 7));
  EXPECT_TRUE(p.sideAt() == Vector3(-50, 20, 0));

  // With no panels set, each call has to be a quiet no-op, and the icon size is zero.
  auto* bare = GameObject::Create("bare")->AddComponent<CityGuiLogic>();
  for (PanelKind kind : {PanelKind::Top, PanelKind::Bottom, PanelKind::Side, PanelKind::Profile}) {
    bare->Show(kind, 1.0f);
    bare->Hide(kind, 1.0f);
  }
  EXPECT_EQ(bare->GetIconsSize().length(), 0);
}

}  // namespace
