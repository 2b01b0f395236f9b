/*
 * Turns the value's object into a banner model; a missing value clears it.
 */
#include "presentation/gui/GuiFieldCoatOfArmsProvider.h"

#include "data/models/PlayerModel.h"

void GuiFieldCoatOfArmsProvider::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  SetData(value != nullptr ? PlayerBannerModel::DeserializeJson(value->Obj()) : nullptr);
}
