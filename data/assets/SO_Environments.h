#pragma once
// The environment table of the asset database: the building table and the obstacle table, and what both
// share to find their templates by the names they are stored under.
//
// A resource folder of templates holds one small document per template, named by the rules of its table
// ("<prefix>_<kind>_<level>[_<style>]" for building looks, "<prefix>_<kind>[_<style>]" for obstacles):
//   a template document   {"template": "<registered template>"}                       (LoadTemplatesData)
//   a template index      {"templatePath": "<registered template>"}, an SO_TemplateIndex
//   (LoadTemplateIndexes)
// The names come from the folder listing, never from server text.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/SO_Base.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"

class SO_Buildings;
class SO_Obstacles;

// A template held by its path only, loaded the first time it is asked for.
class SO_TemplateIndex : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_TemplateIndex)

  std::string templatePath;      // the registered name of the template
  platform::Template template_;  // once loaded ("template" in the document)

  // The template once loaded; otherwise the one registered under templatePath, kept from now on; none
  // (an invalid handle) when there is no such template.
  const platform::Template& Template();
  void SetTemplate(platform::Template value) { template_ = std::move(value); }
  // The stored name of the index.
  const std::string& Name() const { return name(); }

  void ReadFields(AssetReader& reader) override;
};

class SO_Environments : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Environments)

  // One stored template or template index of a resource folder.
  struct TemplateData {
    platform::Template _template;  // when the template was stored directly
    std::string name;
    std::vector<std::string> splits;  // name split at every underscore
    int splitsLength = 0;
    std::shared_ptr<SO_TemplateIndex> index;  // when made from an index

    TemplateData(std::string name, platform::Template tmpl, std::shared_ptr<SO_TemplateIndex> index);
    // The direct template, else the index's (loaded on first use).
    platform::Template Template() const;
  };

  const std::shared_ptr<SO_Buildings>& Buildings() const { return _buildings; }
  const std::shared_ptr<SO_Obstacles>& Obstacles() const { return _obstacles; }

  // Called once by the asset database: the building looks, then the obstacle looks.
  void Initialize();

  // One record per template document directly inside the folder, in name order.
  static std::vector<TemplateData> LoadTemplatesData(std::string_view folder);
  // One record per template index directly inside the folder, in name order.
  static std::vector<TemplateData> LoadTemplateIndexes(std::string_view folder);

  void ReadFields(AssetReader& reader) override;

  std::shared_ptr<SO_Buildings> _buildings;
  std::shared_ptr<SO_Obstacles> _obstacles;
};

// A scene component without members or behaviour.
class SO_Environment : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(SO_Environment)
};
