#pragma once
// The single-value tables (one colour, number, gradient or text, each under `_value`), the empty tables,
// and the colour table.

#include <memory>
#include <optional>
#include <string>

#include "data/assets/SO_Base.h"
#include "data/models/SharedEnums.h"
#include "platform/math/Color.h"
#include "platform/render/Gradient.h"

class SO_Color : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Color)
  const platform::Color& value() const { return _value; }
  void SetValue(const platform::Color& value) { _value = value; }
  void ReadFields(AssetReader& reader) override;

 private:
  platform::Color _value;
};

class SO_Float : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Float)
  float value() const { return _value; }
  void SetValue(float value) { _value = value; }
  void ReadFields(AssetReader& reader) override;

 private:
  float _value = 0.0f;
};

class SO_Gradient : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Gradient)
  const platform::Gradient& value() const { return _value; }
  platform::Gradient& value() { return _value; }
  void SetValue(const platform::Gradient& value) { _value = value; }
  void ReadFields(AssetReader& reader) override;

 private:
  platform::Gradient _value;
};

class SO_String : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_String)
  const std::optional<std::string>& value() const { return _value; }
  void SetValue(std::optional<std::string> value) { _value = std::move(value); }
  void ReadFields(AssetReader& reader) override;

 private:
  std::optional<std::string> _value;
};

class SO_City : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_City)
};

class SO_Empty : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Empty)
};

class SO_Colors : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Colors)

  // The text colour of a requirement the player cannot pay.
  const std::shared_ptr<SO_Color>& missingRequirement() const { return _missingRequirement; }
  // Owner green, Enemy red, Ally blue, every other attitude magenta.
  static platform::Color GetAttitudeColor(AttitudeKind attitude);

  void ReadFields(AssetReader& reader) override;

 private:
  std::shared_ptr<SO_Color> _missingRequirement;
};
