#pragma once
// The base of every asset table: a data asset whose values the editor sets. Here the values come from one
// JSON document per table under assets/, read by AssetTables (AssetTables.h); each table reads its own fields
// in ReadFields. A table made in code (CreateInstance) keeps its class defaults.

#include "foundation/core/TypeName.h"
#include "platform/resources/ScriptableObject.h"

class AssetReader;

class SO_Base : public platform::ScriptableObject, public Engine::TypedObject {
 public:
  // Reads the table's stored values; what the document leaves out keeps its default.
  virtual void ReadFields(AssetReader& reader) {}
};
