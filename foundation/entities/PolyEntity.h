#pragma once
// Families of data assets told apart by a kind enumeration. Each member reports its kind; a factory maps
// every kind to a creator of the matching asset, checks that no kind but the one of value 0 lacks a creator,
// and converts between kind values, kind names and list positions for an editing view.
//
// The enumeration needs its names table (ENUM_NAMES) and its own name for the factory's messages:
//     POLY_ENUM_TYPE_NAME(UiProcessorKind)
// A concrete factory names itself with ENGINE_TYPE_NAME and defines DefinePolyEntityCreators.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Logger.h"
#include "foundation/core/TypeName.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Utils.h"
#include "platform/resources/ScriptableObject.h"

#define POLY_ENUM_TYPE_NAME(E) \
  constexpr std::string_view EnginePolyEnumTypeName(E) { return #E; }

namespace Engine {

template <typename TEnum>
class PolyEntity : public platform::ScriptableObject {
 public:
  virtual TEnum GetKind() const = 0;
};

template <typename TEnum, typename TItem>
class PolyEntityFactory : public TypedObject {
 public:
  PolyEntityFactory() {
    for (const auto& entry : EnumEntries<TEnum>()) {
      enumMap.emplace(static_cast<int>(entry.value), std::string(entry.name));
      enumNames.emplace_back(entry.name);
    }
  }

  virtual void Init() {}
  virtual std::shared_ptr<TItem> CreatePolyEntity(TEnum kind) = 0;
  virtual std::string GetEntityTitle() const { return "Type:"; }
  virtual int GetEntityTitleSymbolWidth() const { return 10; }
  virtual int GetFieldTitleWidth() const { return 150; }
  virtual int GetFieldValueWidth() const { return 250; }
  virtual int GetInnerItemMargin() const { return 150; }

  const std::map<int, std::string>& GetEnumMap() const { return enumMap; }
  const std::vector<std::string>& GetEnumNames() const { return enumNames; }
  int GetEnumValue(TEnum kind) const { return static_cast<int>(kind); }
  TEnum GetEnumKind(int value) const { return Utils::ToEnum<TEnum>(value, TEnum{}); }

  // The value of the kind named at that position; the kind of value 0 for a position past the list.
  int ArrayIndexToKindIndex(int arrayIndex) const {
    if (arrayIndex < 0 || arrayIndex >= static_cast<int>(enumNames.size())) return 0;
    auto kind = EnumFromName<TEnum>(enumNames[static_cast<std::size_t>(arrayIndex)]);
    return kind ? static_cast<int>(*kind) : 0;
  }
  // The position of the kind's name; the number itself when no kind has that value.
  int KindIndexToArrayIndex(int polyKindInt) const {
    auto it = enumMap.find(polyKindInt);
    if (it == enumMap.end()) return polyKindInt;
    for (std::size_t i = 0; i < enumNames.size(); ++i)
      if (enumNames[i] == it->second) return static_cast<int>(i);
    return polyKindInt;
  }

 protected:
  // "<Factory><<Enumeration>>.<operation>: <problem>" + the kind's name.
  std::string Message(std::string_view operation, std::string_view problem, std::string_view kindName) const {
    std::string text(TypeName());
    text += "<";
    text += EnginePolyEnumTypeName(TEnum{});
    text += ">.";
    text += operation;
    text += ": ";
    text += problem;
    text += kindName;
    return text;
  }

  std::map<int, std::string> enumMap;
  std::vector<std::string> enumNames;
};

template <typename TEnum, typename TItem>
class PolyEntityFactoryTyped : public PolyEntityFactory<TEnum, TItem> {
 public:
  using PolyEntityCreator = std::function<std::shared_ptr<TItem>()>;
  using Creators = std::map<TEnum, PolyEntityCreator>;

  void Init() override {
    creators = DefinePolyEntityCreators();
    ValidateCreators();
  }

  std::shared_ptr<TItem> CreatePolyEntity(TEnum kind) override {
    if (!creators) Init();
    auto it = creators->find(kind);
    if (it == creators->end()) {
      Logger::LogError(this->Message("CreatePolyEntity", "no instance creator for type: ", EnumToString(kind)));
      return nullptr;
    }
    if (!it->second) {
      Logger::LogError(this->Message("CreatePolyEntity", "null instance creator for type: ", EnumToString(kind)));
      return nullptr;
    }
    return it->second();
  }

  virtual Creators DefinePolyEntityCreators() = 0;

  void ValidateCreators() const {
    if (creators && this->enumMap.size() == creators->size()) return;
    for (const auto& [value, name] : this->enumMap) {
      if (value == 0) continue;  // the kind of value 0 stands for "none" and needs no creator
      auto kind = EnumFromName<TEnum>(name);
      if (kind && creators && creators->contains(*kind)) continue;
      Logger::LogError(this->Message("ValidateCreators", "no instance creator for type: ", name));
    }
  }

  const std::optional<Creators>& GetCreators() const { return creators; }

 protected:
  std::optional<Creators> creators;
};

}  // namespace Engine
