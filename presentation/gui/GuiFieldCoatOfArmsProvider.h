#pragma once
// A field that shows a player's banner (coat of arms). It keeps the banner it was given; drawing the
// banner's sprites is not done here yet.

#include <memory>

#include "presentation/gui/GuiField.h"

class PlayerBannerModel;

class GuiFieldCoatOfArmsProvider : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldCoatOfArmsProvider)

  void SetData(std::shared_ptr<PlayerBannerModel> banner) { banner_ = std::move(banner); }
  const std::shared_ptr<PlayerBannerModel>& banner() const { return banner_; }

 protected:
  // A banner object; anything else shows none.
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;

 private:
  std::shared_ptr<PlayerBannerModel> banner_;
};
