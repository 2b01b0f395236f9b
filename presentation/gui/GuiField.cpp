/*
 * Brackets reshaping and showing a value in one fill scope.
 */
#include "presentation/gui/GuiField.h"

void GuiField::SetValueToField(const Engine::ITovValuePtr& value) {
  GuiFillScope fill;
  SetValueToFieldImpl(TransformValue(value));
}
