/*
 * Loads the value tables, each from the key "value", and the colour table, which also maps
 * attitudes to fixed colours.
 */
#include "data/assets/SO_Values.h"

#include "data/assets/AssetTables.h"

void SO_Color::ReadFields(AssetReader& reader) {
  _value = reader.Color("value", _value);
}

void SO_Float::ReadFields(AssetReader& reader) {
  _value = reader.Float("value", _value);
}

void SO_Gradient::ReadFields(AssetReader& reader) {
  reader.Gradient("value", _value);
}

void SO_String::ReadFields(AssetReader& reader) {
  _value = reader.Text("value");
}

// Uses constants only, so it works without a loaded SO_Colors.
platform::Color SO_Colors::GetAttitudeColor(AttitudeKind attitude) {
  switch (attitude) {
    case AttitudeKind::Owner:
      return {0.0f, 1.0f, 0.0f, 1.0f};
    case AttitudeKind::Enemy:
      return {1.0f, 0.0f, 0.0f, 1.0f};
    case AttitudeKind::Ally:
      return {0.0f, 0.0f, 1.0f, 1.0f};
    default:
      return {1.0f, 0.0f, 1.0f, 1.0f};
  }
}

void SO_Colors::ReadFields(AssetReader& reader) {
  // Keeps a pointer to the SO_Color table, not a copy of its colour, so a later SetValue on that
  // table is seen through this one.
  _missingRequirement = reader.Table<SO_Color>("missingRequirement");
}
