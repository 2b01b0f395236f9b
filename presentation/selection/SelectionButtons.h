#pragma once
// The radial selection menu: two rings of context buttons around a world point (the upper ring fanned
// above it, the lower below), an optional title line, and an auto-selector that pre-selects the first
// upper button that allows it and clicks it when its timer runs full. Callers decide what the buttons are
// and open the menu with lists of SelectionButtonData.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Graphic.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/selection/SelectionButtonData.h"
#include "presentation/selection/SelectionInterfaces.h"

class CityBuildingModel;
class CityObjectBuilding;
class SelectionButtons;

// A button that the menu clicks: a click runs ClickButton, then raises "<job id>.click".
class BaseSelectionButton : public AbstractButtonListener {
 public:
  ENGINE_TYPE_NAME(BaseSelectionButton)

  SelectionButtonDataPtr _data;
  const SelectionButtonDataPtr& data() const { return _data; }

  // Stores the data and makes the button findable by its job id.
  virtual void SetButton(SelectionButtonDataPtr data);
  // Refreshes the shown title; nothing here.
  virtual void UpdateText() {}
  // Adds a GuiReference when the object has none and sets its key to the command.
  void SetCommand(const std::optional<std::string>& command);

  void ClickButton() override;
  std::string GetButtonId() override;
};

// A button of the radial rings.
class SelectionButton : public BaseSelectionButton {
 public:
  ENGINE_TYPE_NAME(SelectionButton)

  static constexpr const char* KEY_SELECT_MULTI_ARMIES = "SELECT_MULTI_ARMIES";
  static constexpr const char* KEY_SELECT_ALL_ARMIES = "SELECT_ALL_ARMIES";
  static constexpr const char* KEY_BUILDING_SELECT = "BUILDING_SELECT";
  static constexpr const char* KEY_ARMY_MOVE = "MOVE";
  static constexpr const char* KEY_ARMY_CANCEL = "CANCEL";
  static constexpr const char* KEY_ARMY_ADVANCE = "ADVANCE";
  static constexpr const char* KEY_ARMY_ATTACK = "ATTACK";
  static constexpr float SELECTION_EFFECT_SPEED = 7.0f;

  platform::Ref<platform::RectTransform> _renderer;  // the visual that the selection effect scales
  platform::Ref<platform::Image> _icon;
  platform::Ref<platform::Image> _background;
  platform::Ref<platform::GameObject> _titleParent;
  platform::Ref<platform::Text> _titleText;

  void SetButton(SelectionButtonDataPtr data) override;
  void UpdateText() override;
  void SetTitle(const std::optional<std::string>& title);
  void SetIcon(const SelectionButtonData::SpritePtr& icon);
  // The visual drops to 0.9 and eases back to one.
  void PlaySelectionChanged();

 protected:
  void OnEnable() override;
  void Update() override;
};

// One ring: lays out every active child of its object and glides the buttons out to their places.
class SelectionButtonsPacker : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SelectionButtonsPacker)

  enum class RenderStyle { Up = 0, Down = 1 };

  struct PackEvent {
    std::vector<platform::Vector3> anchorPositions;
    std::map<const platform::RectTransform*, int> entries;
    // Moves every entry by the offset, wrapping around the anchors.
    void Circulate(int offset);
  };

  RenderStyle _style = RenderStyle::Up;
  float _angle = 43.0f;
  float _radius = 1.6f;
  float _speedMove = 15.0f;
  float _speedScale = 10.0f;
  std::optional<PackEvent> _packEvent;
  std::vector<platform::Ref<SelectionButton>> buttons;

  RenderStyle style() const { return _style; }
  bool IsOpen() const { return !buttons.empty(); }

  std::vector<SelectionButton*> Create(const std::vector<SelectionButtonDataPtr>* data);
  SelectionButton* Create(SelectionButtonDataPtr data);
  SelectionButton* Create();
  std::vector<SelectionButton*> Create(int count);
  SelectionButton* Create(const std::string& command);
  SelectionButton* Create(const std::string& command, const std::optional<std::string>& title,
                          SelectionButtonData::SpritePtr icon);

  void Pack();
  // Destroys the ring's buttons at once, last to first, so a layout in the same frame no longer sees them.
  void DestroyButtons();
  std::vector<platform::RectTransform*> GetActiveChildren();
  bool CirculateForward();
  bool CirculateBackward();

  // The anchor of child i of n in this ring's style.
  platform::Vector3 AnchorFor(int index, int count) const;

 protected:
  void Update() override;

 private:
  bool Circulate(int offset);
};

class SelectionButtonAutoSelector : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SelectionButtonAutoSelector)

  float _selectionTime = 3.0f;  // seconds for the timer ring to run full
  platform::Ref<platform::Image> _circle;
  platform::Ref<SelectionButton> _target;

  SelectionButton* target() const { return _target.get(); }
  bool isSelecting() const;

  void Select(SelectionButton* target, bool resetTimer);
  void AutoClick();
  void Disable();
  // One step of the timer: follows the target and clicks it once the ring is full.
  void Step();

 protected:
  void Update() override { Step(); }
};

class SelectionButtons : public SingletonBehaviour<SelectionButtons> {
 public:
  ENGINE_TYPE_NAME(SelectionButtons)
  using ClickHandler = std::function<void(BaseSelectionButton*)>;

  platform::Ref<platform::RectTransform> _target;  // carries the whole menu
  platform::Ref<SelectionButtonAutoSelector> _autoSelector;
  platform::Ref<SelectionButtonsPacker> _buttonsUpper;
  platform::Ref<SelectionButtonsPacker> _buttonsLower;
  platform::Ref<platform::GameObject> _titleParent;
  platform::Ref<platform::Text> _titleText;
  std::shared_ptr<IHasTitle> iHasTitle;
  platform::Ref<SelectionButton> _current;
  std::optional<platform::Vector3> _targetPosition;
  // Run around every click; both start empty, and the input states add their own.
  platform::Signal<BaseSelectionButton*> onBeforeClick;
  platform::Signal<BaseSelectionButton*> onAfterClick;
  // The building the menu was last opened on; only the city reads and sets it.
  platform::Ref<CityObjectBuilding> currentBuilding;

  std::vector<SelectionButton*> Open(const platform::Vector3& point, const std::vector<SelectionButtonDataPtr>* upper,
                                     const std::vector<SelectionButtonDataPtr>* lower);
  // Opens on a city building, through OpenOnBuilding; none is ignored.
  void Open(CityObjectBuilding* building);
  void Close();
  void ClickButton(BaseSelectionButton* button);
  void SetPosition(const platform::Vector3& point);

  bool SelectFirstUpper();
  bool SelectNext();
  bool SelectUpperPrevious();
  bool SelectUpperByIndex(int index);
  bool Select(SelectionButton* button, bool resetTimer);
  bool CirculateForward();
  bool CirculateBackward();
  std::vector<SelectionButton*> CreateButtons(const platform::Vector3& point, int count,
                                              SelectionButtonsPacker* packer);

  void ToggleTitle(const std::optional<std::string>& title);
  static std::string FormatLog(const std::string& message);

  bool IsOpen() const;
  bool debug() const;
  SelectionButton* Current();

  // The allowed area of a canvas of that size: its rectangle less one twelfth of the width off every side,
  // centred on the pivot; and the point of that area nearest to p.
  static platform::Vector2 ClampToAllowedArea(const platform::Vector2& p, const platform::Vector2& canvasSize);

  // What the menu needs from the layers above it, set by them at start-up. Until then it opens on no
  // building, closes whenever asked and moves no camera.
  // Whether the tutorial's focus lets the menu close (not while it holds a button of the menu).
  static std::function<bool()> FocusAllowsClose;
  // Opens the menu on a city building: its jobs in the lower ring at the building, its title line.
  static std::function<void(SelectionButtons& menu, CityObjectBuilding& building)> OpenOnBuilding;
  // Whether the menu is open on the building that shows this model, so that its unregistering closes it.
  static std::function<bool(const SelectionButtons& menu, const std::shared_ptr<CityBuildingModel>& model)>
      ShowsBuildingModel;
  // Moves the camera by what brings the world point to the screen position (the city's camera, while the
  // city view is current); asked when a point would put the menu outside its allowed area.
  static std::function<void(const platform::Vector3& point, const platform::Vector3& screen)> MoveCameraToShow;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnLanguageChange(const std::optional<std::string>& language);
  void OnBuildingUnregistered(const std::shared_ptr<CityBuildingModel>& model);
  platform::RectTransform* Canvas() const;

  Subscription languageSubscription_;
  Subscription unregisterSubscription_;
};
