#pragma once
// Template fields that pick the look of a mail item and of an auction item by a type key in their data: the
// template listed for the type is made and filled by key; an unlisted or empty type shows nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Template.h"
#include "presentation/gui/GuiPanelVariants.h"

// Makes the template listed for key in the parallel lists and keeps it as instance; an unlisted key (or one
// without a template) makes nothing and leaves instance as it was.
platform::GameObject* InstantiateListed(const std::vector<std::string>& keys,
                                        const std::vector<platform::Template>& values, const std::string& key,
                                        platform::Ref<platform::GameObject>& instance);

// The shared part: parallel lists of types and templates, and the one object made last.
class GuiFieldKeyedTemplateProvider : public GuiFieldTemplate {
 public:
  std::vector<std::string> _keys;
  std::vector<platform::Template> _values;
  platform::Ref<platform::GameObject> _instance;

  // Destroys the previous object; then the template of the value's type, if listed.
  platform::GameObject* GetInstance(const Engine::ITovValuePtr& value) override;
  std::string GetButtonId(const Engine::ITovValuePtr&) override { return std::string(); }

 protected:
  // The member of the value that names the type.
  virtual std::string_view TypeKey() const = 0;
};

// Chooses by "type".
class GuiFieldMailTemplateProvider : public GuiFieldKeyedTemplateProvider {
 public:
  ENGINE_TYPE_NAME(GuiFieldMailTemplateProvider)

 protected:
  std::string_view TypeKey() const override { return "type"; }
};

// Chooses by "selectedType"; adds nothing to a submit.
class GuiFieldAuctionItemTemplateProvider : public GuiFieldKeyedTemplateProvider {
 public:
  ENGINE_TYPE_NAME(GuiFieldAuctionItemTemplateProvider)

  Engine::ITovValuePtr GetValueFromField() override { return nullptr; }

 protected:
  std::string_view TypeKey() const override { return "selectedType"; }
};
