#pragma once
// UI processors: configurable asset entities that map a server command id to a local UI reaction (open a
// popup, run several reactions), chosen by UiProcessorSettings. Nothing in the client routes commands
// through them yet: server-driven popups take the task road.

#include <memory>
#include <string>
#include <vector>

#include "foundation/entities/PolyEntity.h"
#include "platform/core/GameObject.h"

namespace Engine {
class FormObject;
}  // namespace Engine

enum class UiProcessorKind { None = 0, OpenPopup = 1, OpenPopupCustom = 2, OpenPanel = 3, ShowTutorialStep = 21, List = 31 };
ENUM_NAMES(UiProcessorKind, None, OpenPopup, OpenPopupCustom, OpenPanel, ShowTutorialStep, List)
POLY_ENUM_TYPE_NAME(UiProcessorKind)

using UiFormData = std::shared_ptr<Engine::FormObject>;

class UiProcessor : public Engine::PolyEntity<UiProcessorKind> {
 public:
  virtual void ProcessCommand(const std::string& commandId, const UiFormData& formData) = 0;
};

// Opens the popup whose type is the command id.
class UiProcessorShowPopup : public UiProcessor {
 public:
  UiProcessorKind GetKind() const override { return UiProcessorKind::OpenPopup; }
  void ProcessCommand(const std::string& commandId, const UiFormData& formData) override;
};

// Opens the popup of its own type; without one it takes the first command id it is given, for good.
class UiProcessorShowPopupCustom : public UiProcessor {
 public:
  std::string popupId;
  UiProcessorKind GetKind() const override { return UiProcessorKind::OpenPopupCustom; }
  void ProcessCommand(const std::string& commandId, const UiFormData& formData) override;
};

class UiProcessorShowPanel : public UiProcessor {
 public:
  std::string popupId;
  UiProcessorKind GetKind() const override { return UiProcessorKind::OpenPanel; }
  void ProcessCommand(const std::string&, const UiFormData&) override {}
};

class UiProcessorShowTutorialStep : public UiProcessor {
 public:
  int tutorialStep = 0;
  UiProcessorKind GetKind() const override { return UiProcessorKind::ShowTutorialStep; }
  void ProcessCommand(const std::string&, const UiFormData&) override {}
};

// Hands the command to each present processor of its list, in order.
class UiProcessorList : public UiProcessor {
 public:
  std::vector<std::shared_ptr<UiProcessor>> processors;
  UiProcessorKind GetKind() const override { return UiProcessorKind::List; }
  void ProcessCommand(const std::string& commandId, const UiFormData& formData) override;
};

class UiProcessorFactory : public Engine::PolyEntityFactoryTyped<UiProcessorKind, UiProcessor> {
 public:
  ENGINE_TYPE_NAME(UiProcessorFactory)
  Creators DefinePolyEntityCreators() override;
  std::string GetEntityTitle() const override { return "Processor:"; }
};

// Runs every entry whose server command id matches, in list order; when none ran, the default processor.
class UiProcessorSettings : public platform::Component {
 public:
  struct Entry {
    std::string serverCommandId;
    std::shared_ptr<UiProcessor> processor;
  };
  std::vector<Entry> builders;
  std::shared_ptr<UiProcessor> defaultProcessor;

  void ProcessCommand(const std::string& commandId, const UiFormData& formData);
};
