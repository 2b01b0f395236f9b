#pragma once
// A scene light as data: its kind, colour and intensity. Nothing draws it (the renderer has no lighting);
// game code enumerates the lights of the loaded scenes and switches them on or off.

#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace platform {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white;
  float intensity = 1.0f;

  // Lights enabled on active objects, in the order enabled.
  static const std::vector<Light*>& ActiveLights();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EnabledPlace enabledPlace_;
};

}  // namespace platform
