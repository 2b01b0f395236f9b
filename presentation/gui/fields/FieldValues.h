#pragma once
// What the field kinds share: the texts of a server value by its kind, the label taken from the field's
// own object on first use, and the translation table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/ITovValue.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace gui_fields {

// An unsigned value, parsed from the value's JSON text (0 when that is no unsigned number).
uint64_t UlongOf(const Engine::ITovValue& value);
// The shortest text that reads back as the same double.
std::string GeneralNumber(double number);
// A value as a format argument: a text as it is, a Number in its general form, an Ulong or Long as currency
// text, "True" or "False", the empty text for a Null, and the JSON text of an object or array.
std::string ArgumentText(const Engine::ITovValuePtr& value);
// The format arguments of a value: a text, number or flag alone; an object's "values" array (one empty
// argument without it); an array's elements; one empty argument for a Null.
std::vector<std::string> ArgumentsOf(const Engine::ITovValuePtr& value);
// The translation of a key on the client's translation table.
std::string Translate(const std::string& key);
// The translation's format filled with the arguments; never throws (a bad format is logged and shown as
// far as it can be).
std::string FillTranslation(const std::string& format, const std::vector<std::string>& arguments);

// The label of a field: the given one, else the text label on the component's own object, looked up once.
platform::Text* LabelOf(platform::Ref<platform::Text>& label, bool& lookedUp, const platform::Component& owner);

}  // namespace gui_fields
