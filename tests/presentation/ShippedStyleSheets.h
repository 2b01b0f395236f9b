#pragma once
// The shipped asset database behind the application hub, for tests of styled buttons: its button style
// sheets and the enumerations that key them.

#include <memory>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "presentation/gui/GuiButtonStyled.h"
#include "tests/data/AssetHub.h"

namespace gui_test {

using Style = GuiButtonStyled::Style;
using Type = GuiButtonStyled::Type;
using State = GuiButtonStyled::State;

class ShippedStyleSheets {
 public:
  ShippedStyleSheets() : database_(Load()), hub_(database_) {}

  bool loaded() const { return database_ && database_->UiStyleSheetSheet(); }
  const SO_UI_Stylesheets& sheets() const { return *database_->UiStyleSheetSheet(); }

 private:
  static std::shared_ptr<SO_Database> Load() {
    AssetTables::Clear();
    return AssetTables::Load<SO_Database>("Tables/Database");
  }

  std::shared_ptr<SO_Database> database_;
  asset_test::AssetHub hub_;
};

}  // namespace gui_test
