#pragma once
// The building table: the generic building object, the looks of every kind by level and style, the
// construction scaffolds by footprint, the craft-order displays, and one asset per building kind, to which
// the server's configuration of the kind is attached.
//
// Looks are indexed once at start-up from the template indexes under _resourcesPath, named
// "<prefix>_<kind>_<level>[_<style>]" with the kind in lower case; each template loads the first time a
// building of that kind, level and style is drawn.
//
// The copies that give a city component (the building object, the construction renderer) are defined in
// the city layer, which has their classes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/assets/SO_Base.h"
#include "data/assets/SO_Environments.h"
#include "foundation/wire/Wire.h"
#include "data/models/JobButtonDetails.h"
#include "platform/core/Template.h"

class BuildingConfig;
class CityBuildingConstructionRenderer;
class CityObjectBuilding;
class MapPosition;
class SO_Audio;

// The asset of one building kind.
class SO_Environment_Building : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Environment_Building)

  std::string _type;  // the building kind as the server names it
  bool _grass = true;
  std::shared_ptr<SO_Audio> _audioPickup;  // played when the player selects a building of this kind
  std::shared_ptr<SO_Audio> _audioPlace;
  std::shared_ptr<BuildingConfig> _config;  // none until the server's configuration of the kind arrives

  const std::string& type() const { return _type; }
  bool grass() const { return _grass; }
  const std::shared_ptr<SO_Audio>& audioPickup() const { return _audioPickup; }
  const std::shared_ptr<SO_Audio>& audioPlace() const { return _audioPlace; }
  const std::shared_ptr<BuildingConfig>& config() const { return _config; }
  bool configInitialized() const { return _config != nullptr; }

  // The generic building object (one template serves every kind, level and style; the arguments do not
  // change the result).
  CityObjectBuilding* GetBuildingInstance(std::int32_t level, std::int32_t style) const;
  // The looks of this kind at the level and style, or none.
  platform::GameObject* GetBuildingRendererInstance(std::int32_t level, const Wire::Text& style) const;
  void SetBuildingConfig(std::shared_ptr<BuildingConfig> config) { _config = std::move(config); }

  void ReadFields(AssetReader& reader) override;
};

class SO_Buildings : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Buildings)

  // A pair compared by value: the key (kind, level) of the looks.
  template <class T1, class T2>
  struct Tuple {
    T1 Item1{};
    T2 Item2{};
    bool Equals(const Tuple& other) const { return Item1 == other.Item1 && Item2 == other.Item2; }
    std::size_t GetHashCode() const { return std::hash<T1>{}(Item1) ^ std::hash<T2>{}(Item2); }
    friend bool operator==(const Tuple& a, const Tuple& b) { return a.Equals(b); }
  };
  using Key = Tuple<std::string, std::int32_t>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.GetHashCode(); }
  };
  using StyleMap = std::map<std::string, SO_Environments::TemplateData>;

  std::string _resourcesPath = "Environment/Buildings";
  platform::Template _templateBuilding;  // root: CityObjectBuilding
  platform::Template _templateConstruction1x1;
  platform::Template _templateConstruction2x2;
  platform::Template _templateConstruction3x3;
  platform::Template _templateCraftOrderTroops;              // the default craft-order display
  std::vector<UnitTemplateInfo> _templatesCraftOrderTroops;  // by building type (in armyIcon)
  std::vector<std::shared_ptr<SO_Environment_Building>> _buildings;
  std::unordered_map<Key, StyleMap, KeyHash> templates;

  void Initialize() { LoadTemplates(); }
  // Indexes the looks under _resourcesPath; names with the wrong number of pieces, levels that are not
  // numbers and duplicates are logged as warnings and the indexing goes on.
  void LoadTemplates();

  CityObjectBuilding* GetBuildingInstance() const;
  // The looks of a kind (compared in lower case) at the level, or at the nearest level below it that has
  // looks (with a warning); an error when that level lacks the style, without trying lower levels. False,
  // silently, when no level at or below has looks.
  bool GetBuildingRendererInstance(const Wire::Text& type, std::int32_t level, const Wire::Text& style,
                                   platform::GameObject*& instance) const;
  platform::GameObject* GetBuildingRendererInstance(const Wire::Text& type, std::int32_t level,
                                                    const Wire::Text& style) const;
  // A copy of the last display listed for the building type (exact), else of the default one; none
  // without a template.
  platform::GameObject* GetCraftOrderRenderer(const Wire::Text& buildingType) const;
  // The asset of that kind (exact, case-sensitive), or none.
  std::shared_ptr<SO_Environment_Building> GetBuildingSO(const Wire::Text& type);
  bool GetBuildingSO(const Wire::Text& type, std::shared_ptr<SO_Environment_Building>& so);
  // The assets by kind, made on first use from _buildings (empty kinds and missing entries skipped, a later
  // entry of a kind replacing an earlier one); later changes of the list are not seen.
  const std::unordered_map<std::string, std::shared_ptr<SO_Environment_Building>>& Map();
  // A copy of the scaffold for the footprint's width 1, 2 or 3, carrying a new construction renderer;
  // none for any other width or without a size.
  CityBuildingConstructionRenderer* GetBuildingConstructionInstance(
      const std::shared_ptr<MapPosition>& size) const;

  void ReadFields(AssetReader& reader) override;

 private:
  std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<SO_Environment_Building>>> _Map;
  // The levels that have looks, per kind, so that the nearest lower level is found without counting down
  // one level at a time (a level sent by the server can be as large as 2^31 - 1).
  std::unordered_map<std::string, std::set<std::int32_t>> levelsByKind_;
};
