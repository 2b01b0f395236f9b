#pragma once
// The market's new-offer panel: the player composes an offer of the four storable resources. One slider edits
// the selected resource: its right half asks for up to the market's capacity, its left half offers up to the
// free space that the other resources' offers leave; the middle is nothing. Each resource offered or asked
// for shows an entry under the offer or the request list, whose cancel button clears that resource.
//
// Amounts are kept signed per resource (positive asks, negative offers); they survive a cancel of the editor
// and are reset only by the next press of the new-offer button.

#include <array>
#include <functional>
#include <map>
#include <utility>

#include "data/models/ResourceKind.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiPanel.h"

// One entry of the offer: the resource's icon, its amount and a cancel button.
class OfferResourceRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(OfferResourceRenderer)

  platform::Ref<platform::Text> _amountLabel;
  platform::Ref<platform::Image> _typeIcon;
  platform::Ref<platform::Button> _cancelButton;
  std::function<void(ResourceKind)> callback;
  ResourceKind resourceKind = ResourceKind::NONE;

  void SetData(ResourceKind kind, int amount, std::function<void(ResourceKind)> onCancel);
  void SetAmount(int amount);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> hooked_;
  int clickListener_ = 0;
};

class GuiPanelNewOffer : public GuiPanel {
 public:
  ENGINE_TYPE_NAME(GuiPanelNewOffer)

  // The resources the panel trades, in the order of its amounts and of its submit.
  static constexpr std::array<ResourceKind, 4> kResources = {ResourceKind::STONE, ResourceKind::WOOD,
                                                             ResourceKind::IRON, ResourceKind::FOOD};

  platform::Ref<platform::RectTransform> _newOfferContainer;
  platform::Ref<platform::Button> _newOfferButton;
  platform::Ref<platform::Button> _cancelButton;
  platform::Ref<platform::Slider> _resourceSlider;
  platform::Ref<platform::Text> _resourceSliderValue;
  platform::Ref<platform::Image> _selectedResourceIcon;
  platform::Ref<platform::RectTransform> _myOfferResourceList;
  platform::Ref<platform::RectTransform> _myRequestResourceList;
  platform::Ref<platform::Toggle> _stoneButton;
  platform::Ref<platform::Toggle> _woodButton;
  platform::Ref<platform::Toggle> _ironButton;
  platform::Ref<platform::Toggle> _foodButton;
  platform::Template _resourceTemplate;  // an OfferResourceRenderer

  std::map<ResourceKind, int> availableResources;
  int availableMarketFreeSpace = 0;
  int currentMarketFreeSpace = 0;
  int maxMarketSpace = 0;
  // In kResources order.
  std::array<std::pair<ResourceKind, float>, 4> selectedAmounts{};
  std::map<ResourceKind, platform::Ref<OfferResourceRenderer>> renderers;
  ResourceKind selectedResource = ResourceKind::NONE;

  GuiPanelNewOffer();

  // The panel's fill, then "storageResources" and "capacity" (missing ones read as zeros).
  void SetValueToField(const Engine::ITovObjectPtr& obj) override;
  using GuiPanel::SetValueToField;
  // {"newDeal": {"offer": {...}, "demand": {...}}}: whole amounts, zeros left out.
  Engine::ITovObjectPtr GetObjectFromField() override;

  void NewOffer();
  void CancelNewOffer();
  void Clear();
  void SelectResource(bool isOn, ResourceKind kind);
  void ChangeResourceAmount(float value);
  void RecalculateFreeSpace();
  void UpdateSelectedResource();
  void UpdateResources();
  // An entry's cancel button: that resource is neither offered nor asked for any more.
  void RemoveResource(ResourceKind kind);

  float Amount(ResourceKind kind) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  float& AmountRef(ResourceKind kind);
  // Where the slider stands for an amount of the selected resource.
  float SliderPosition(float amount) const;
  OfferResourceRenderer* Renderer(ResourceKind kind) const;

  std::vector<std::pair<platform::Ref<platform::Toggle>, int>> toggleListeners_;
  platform::Ref<platform::Slider> hookedSlider_;
  platform::Ref<platform::Button> hookedNewOffer_;
  platform::Ref<platform::Button> hookedCancel_;
  int sliderListener_ = 0;
  int newOfferListener_ = 0;
  int cancelListener_ = 0;
};
