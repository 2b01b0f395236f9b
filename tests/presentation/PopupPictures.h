#pragma once
// A popup test that draws offscreen at 720x1280: the message popup's template registered, a scene canvas
// carrying the popup parts, and the pictures to shoot and read.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/Popups.h"
#include "platform/backend/Backend.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "tests/presentation/OffscreenPictures.h"
#include "tests/presentation/PopupFixture.h"

namespace popup_test {

class PopupPictureTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    std::string error;
    backend = pictures.Open(error);
    ASSERT_NE(backend, nullptr) << error;
    RegisterPopupTemplates();
    manager->_templates = {platform::Template("PopupMessage")};
    // As a scene builds it: dormant until its fields are set.
    platform::detail::BuildScope scene;
    canvas = platform::ui::CreateCanvas("Scene Canvas", {720.0f, 1280.0f});
    AddPopupSceneParts(canvas->transform());
  }
  void TearDown() override {
    pictures.Close();
    PopupTest::TearDown();
  }

  platform::Rect DrawnArea(std::string_view source) const { return pictures.DrawnArea(source); }
  testing_support::Picture Shoot(const std::string& name) { return pictures.Shoot(pump, name); }

  gui_test::OffscreenPictures pictures;
  platform::Backend* backend = nullptr;
  platform::Canvas* canvas = nullptr;
};

}  // namespace popup_test
