#pragma once
// The identity of a server model. The registry stores each model under its runtime class and its id;
// requests and tasks name models by id. Ids compare and hash by value (the runtime class included), and
// must not change once they are used as keys. Through a reference, compare them with ==; through pointers,
// with Wire::NullSafeEquals (shared_ptr's own == compares identity).
//
// A concrete id class derives from ModelIdOf<Self> (or ModelIdOf<Self, CombatEntityId>), lists its key
// fields with WIRE_FIELDS and gives IsUnknown and, where it has one, its own ToString.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "foundation/wire/Wire.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/TypeName.h"

class ModelId : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ModelId)
  // Fields of id type read through the family reader, which routes on "_t".
  using WireFamily = ModelId;

  // The type key: always the runtime class name. Readers drop the "_t" they read.
  std::string_view _t() const { return TypeName(); }

  // The base: another id of the same runtime class.
  virtual bool Equals(const ModelId& other) const { return _t() == other._t(); }
  virtual Wire::HashCode GetHashCode() const { return Wire::HashText(_t()); }
  virtual std::string Serialize() const;
  // The base writes {"_t": runtime class name} alone.
  virtual Engine::JsonObjectPtr SerializeJson() const;
  // Whether the id cannot identify a model; the registry substitutes such ids.
  virtual bool IsUnknown() const = 0;
  // The model class an id of this kind names, for the remove-model task; none by default.
  virtual std::optional<std::type_index> GetAffectedType() const { return std::nullopt; }

  // The family reader over AutoJsonDecoderModels: null for a null object, an unknown "_t" or a class that
  // is not an id.
  static std::shared_ptr<ModelId> DeserializeJson(const Engine::ITovObjectPtr& json);
  static constexpr Engine::DecodeRouter<ModelId> decodeRouter{&ModelId::DeserializeJson};

  friend bool operator==(const ModelId& a, const ModelId& b) { return &a == &b || a.Equals(b); }
};

// The ids of combat entities, which also name the entity in tutorial signals.
class CombatEntityId : public ModelId {
 public:
  ENGINE_TYPE_NAME(CombatEntityId)
  virtual std::string GetStringId() const = 0;
};

// The reader, writer, equality and hash of a concrete id class, from its field table.
template <class Self, class Base = ModelId>
class ModelIdOf : public Base {
 public:
  // The concrete reader: the key fields in table order ("_t" is not needed).
  static std::shared_ptr<Self> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<Self>(source);
  }
  // "_t" first, then the key fields that are set.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(AsSelf(), this->TypeName()); }
  // Same runtime class and equal key fields.
  bool Equals(const ModelId& other) const override {
    const auto* same = dynamic_cast<const Self*>(&other);
    return same != nullptr && this->_t() == same->_t() && Wire::FieldsEqual(AsSelf(), *same);
  }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(AsSelf()) ^ TypeHash(); }

 protected:
  // The class-name hash, computed once per class: registry lookups hash ids constantly.
  Wire::HashCode TypeHash() const {
    static const Wire::HashCode own = Wire::HashText(Self::kTypeName);
    const std::string_view name = this->_t();
    return name.data() == Self::kTypeName.data() ? own : Wire::HashText(name);
  }

 private:
  const Self& AsSelf() const { return static_cast<const Self&>(*this); }
};
