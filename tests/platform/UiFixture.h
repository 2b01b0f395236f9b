#pragma once
// A UI scene for the widget and event tests: a 720 x 1280 headless screen, a canvas at scale 1, an event
// system, and a scripted mouse that acts through the input queue one frame at a time.

#include <gtest/gtest.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "tests/support/FramePump.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    platform::Input::Reset();
    platform::ui::EnsureEventSystem();
    events = platform::EventSystem::current();
    canvas = platform::ui::CreateCanvas("Canvas");
  }
  ~UiFixture() override { platform::Input::Reset(); }

  // An image whose centre sits at the screen pixel (the canvas is at scale 1, centred on the screen).
  platform::Image* ImageAt(const char* name, platform::Vector2 pixel, platform::Vector2 size,
                           platform::Transform* parent = nullptr) {
    platform::Image* image = platform::ui::CreateImage(name, parent != nullptr ? parent : canvas->transform(), size);
    image->rectTransform()->SetPosition({pixel.x, pixel.y, 0.0f});
    return image;
  }

  void Press(platform::Vector2 at) {
    platform::InputEvents::MoveMouse(at);
    platform::InputEvents::PressMouseButton(0);
    pump.Step();
  }
  void MoveTo(platform::Vector2 at) {
    platform::InputEvents::MoveMouse(at);
    pump.Step();
  }
  void Release() {
    platform::InputEvents::ReleaseMouseButton(0);
    pump.Step();
  }
  void Click(platform::Vector2 at) {
    Press(at);
    Release();
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{720, 1280}};
  platform::EventSystem* events = nullptr;
  platform::Canvas* canvas = nullptr;
};

}  // namespace ui_test
