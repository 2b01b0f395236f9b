#pragma once
// The city view's GUI logic component: the panels of the city screen and four curves over the main camera's
// field of view, set by the city scene. The camera mover reads `cameraPan` and `borderRad`, the building and
// army screen icons `iconsSize` (through GetIconsSize) and `armyEmblemIconDistance`.

#include "foundation/utils/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "presentation/selection/SelectionInterfaces.h"
#include "presentation/views/GuiLogic.h"

class CommanderPanel;
class TopPanel;

enum class PanelKind { Top = 0, Bottom = 1, Side = 2, Profile = 3 };
ENUM_NAMES(PanelKind, Top, Bottom, Side, Profile)

class CityGuiLogic : public ::GuiLogic, public IGuiLogicWithCurve {
 public:
  ENGINE_TYPE_NAME(CityGuiLogic)

  // How far the side panel slides out to the right, in its parent's units.
  static constexpr float SidePanelSlide = 175.0f;

  platform::Ref<CommanderPanel> uiCommanderPanel;
  platform::Ref<TopPanel> uiTopPanel;
  platform::Ref<platform::GameObject> uiSidePanel;
  platform::AnimationCurve cameraPan;
  platform::AnimationCurve borderRad;
  platform::AnimationCurve iconsSize;
  platform::AnimationCurve armyEmblemIconDistance;

  const platform::AnimationCurve& GetIconsSize() const override { return iconsSize; }

  // Slide the city screen's panels in and out. Top and Profile snap: Show puts the top panel's, or the
  // commander panel's, rectangle at anchored position (0, 0); Hide(Top) lifts the top panel by its height
  // (its x kept). Side slides over inTime: Show moves the side panel SidePanelSlide to the right and
  // tweens it back to where it was, Hide tweens it SidePanelSlide to the right. Bottom, Hide(Profile), and
  // a panel that is not set, do nothing.
  void Show(PanelKind kind, float inTime);
  void Hide(PanelKind kind, float inTime);
};
