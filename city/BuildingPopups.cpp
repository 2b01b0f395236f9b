/*
 * Fills the building popups, the construction list entry and the crafting recipe fields. Each
 * takes a form object or field value, reads a type, model or recipe key from it, looks up the
 * matching configuration and writes the result into labels, stats and images. The building popups
 * also look for the building's object in the current city view and show it in the preview rig.
 * Widgets the scene leaves unassigned are skipped, and failed lookups are mostly logged or leave
 * the widget as it was.
 */
#include "city/BuildingPopups.h"

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "data/config/BuildingsSetup.h"
#include "data/config/CraftingConfig.h"
#include "data/config/CraftingSetup.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "presentation/gui/GuiFieldValues.h"
#include "presentation/widgets/UI_Progress.h"

namespace {

// Null until the application service is initialised, so callers must check it before asking for
// sprites or tables.
SO_Database* Database() { return AppService::isInitialized() ? AppService::Database() : nullptr; }

// Gives a plain pointer that the caller does not own; null when the database, its environment or
// the table is absent.
SO_Buildings* BuildingsTable() {
  SO_Database* database = Database();
  return database != nullptr && database->Environment() ? database->Environment()->Buildings().get() : nullptr;
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (platform::Text* t = text.get()) t->text = value;
}

// The configured level at that index (the level itself), or null past the configured levels.
std::shared_ptr<BuildingLevelConfig> LevelAt(const BuildingConfig& config, std::int64_t index) {
  // With three configured levels the indices 0 to 2 are accepted. The entry itself may still be
  // null, so callers test the result and not only the range.
  if (!config.levels || index < 0 || index >= static_cast<std::int64_t>(config.levels->size())) return nullptr;
  return (*config.levels)[static_cast<std::size_t>(index)];
}

std::int64_t LevelCount(const BuildingConfig& config) {
  return config.levels ? static_cast<std::int64_t>(config.levels->size()) : 0;
}

// The city view's object of the building with that id; none outside the city view.
CityObjectBuilding* BuildingOnScreen(const std::shared_ptr<ModelId>& id) {
  if (!id || !CityView::IsCurrent()) return nullptr;
  const CityView* view = CityView::View();
  return view != nullptr ? view->GetBuilding(id) : nullptr;
}

std::string LevelText(std::int64_t level) {
  return Engine::Format(The::localization().Get("popup.building.level"), level);
}

// The preview rig frames the building (nothing without one); a scene without the rig shows no preview.
void OpenPreview(CityObjectBuilding* building) {
  if (EnvironmentRenderer::Exists()) EnvironmentRenderer::Singleton()->Open(building);
}

}  // namespace

// ---- GuiPopupBuildingInfo ----

void GuiPopupBuildingInfo::OnInit() {
  GenericGuiPopup::OnInit();
  const Engine::ITovObjectPtr& data = GetFormData();
  std::shared_ptr<ModelId> id;
  // An id of another model kind fails the cast and becomes null, which leaves the popup without a
  // building.
  if (data) id = std::dynamic_pointer_cast<BuildingModelId>(ModelId::DeserializeJson(data->GetObject("buildingModelId")));
  building = BuildingOnScreen(id);
  // Runs before the configuration checks, so the preview does not depend on them.
  OpenPreview(building.get());
  type = data ? data->GetString("type") : std::string();
  levelCurrentInt = data ? static_cast<std::int32_t>(data->GetLong("level")) : 0;
  config = The::buildingsSetup().GetBuildingConfig(type);
  levelCurrent = config ? LevelAt(*config, levelCurrentInt) : nullptr;

  // The popup fills in stages: the level text needs nothing, title and description need the
  // configuration, and the hitpoints need both a configured level and the building on screen. Each
  // failed stage logs its reason and keeps what is already shown.
  SetText(_textLevel, LevelText(levelCurrentInt));
  if (!config) {
    Engine::Logger::e(Engine::Format("GUI Popup (Building Info) type:{0}: no building configuration", type));
    return;
  }
  SetText(_textTitle, config->LocalizedTitle());
  SetText(_textDescription, config->LocalizedDescription());
  if (!levelCurrent) {
    Engine::Logger::e(Engine::Format("GUI Popup (Building Info) type:{0} level:{1}/{2}: no such level", type,
                                     levelCurrentInt, LevelCount(*config)));
    return;
  }
  CityObjectBuilding* shown = building.get();
  if (shown == nullptr || !shown->model()) {
    Engine::Logger::e(Engine::Format("GUI Popup (Building Info) type:{0}: the building is not in the city view", type));
    return;
  }
  // The current health comes from the live model on screen, the maximum from the configuration;
  // the form data carries neither.
  if (UI_Stats* stats = _statsHitpoints.get()) stats->SetValue(shown->model()->health, levelCurrent->hitpoints);
}

// ---- GuiPopupBuildingUpgrade ----

void GuiPopupBuildingUpgrade::OnInit() {
  GenericGuiPopup::OnInit();
  // ShowData finds the building, so it has to run before the preview opens.
  ShowData();
  OpenPreview(building.get());
}

bool GuiPopupBuildingUpgrade::InitInnerPopupByFormData(const std::string& popupType, const Wire::Text& popupId,
                                                       const Engine::ITovObjectPtr& formObject, bool forceEnable) {
  const bool taken = GenericGuiPopup::InitInnerPopupByFormData(popupType, popupId, formObject, forceEnable);
  // The new form replaces the old one only when the base class accepts it. ShowData then reads
  // whichever form is stored, and the caller gets true only if both steps succeed.
  if (taken) SetFormData(formObject);
  const bool shown = ShowData();
  return taken && shown;
}

bool GuiPopupBuildingUpgrade::ShowData() {
  const Engine::ITovObjectPtr& data = GetFormData();
  model = data ? std::dynamic_pointer_cast<CityBuildingModel>(ServerModel::DeserializeJson(data->GetObject("model")))
               : nullptr;
  // Without a usable model the popup keeps its previous texts and stays open; only the failed
  // level check further down closes it.
  if (!model) return false;
  building = BuildingOnScreen(model->modelId);
  config = The::buildingsSetup().GetBuildingConfig(model->type);
  levelNextId = model->level + 1;
  // A building at level 0 has not been built yet, so the button offers construction instead of an
  // upgrade.
  SetText(_buttonText, The::localization().Get(model->level != 0 ? "popup.building.upgrade.upgrade"
                                                                  : "popup.building.upgrade.construct"));
  const std::int64_t levels = config ? LevelCount(*config) : 0;
  // There must be a configured level after the current one. With three levels, a building at level
  // 1 passes (2 < 3) and one at level 2 does not. A missing configuration counts as zero levels
  // and ends in the same error.
  if (config && model->level >= 0 && static_cast<std::int64_t>(model->level) + 1 < levels) {
    SetText(_textLevel, LevelText(model->level));
    levelCurrent = LevelAt(*config, model->level);
    levelNext = LevelAt(*config, model->level + 1);
    SetText(_textTitle, config->LocalizedTitle());
    // The second argument is the gain, not the new total: going from 100 to 150 hitpoints passes
    // 100 and 50, followed by the building's maximum.
    if (UI_Stats* stats = _statsHitpoints.get(); stats != nullptr && levelCurrent && levelNext)
      stats->SetValue(levelCurrent->hitpoints, levelNext->hitpoints - levelCurrent->hitpoints, config->MaxHitpoints());
    return true;
  }
  Engine::Logger::e(Engine::Format("GUI Popup (Building Upgrade) type:{0} level:{1}/{2} max level already reached!",
                                   model->type.value_or(std::string()), model->level, levels));
  Close();
  return false;
}

// ---- GuiPopupCityArtifacts ----

void GuiPopupCityArtifacts::Awake() {
  GenericGuiPopup::Awake();
  // Remembers the button that really received the listener, so OnDestroy removes it from that one
  // even if the field is assigned anew in the meantime.
  hooked_ = _buttonResize;
  if (platform::Button* button = hooked_.get())
    resizeListener_ = button->onClick.AddListener([this] { OnButtonResize(); });
}

void GuiPopupCityArtifacts::OnDestroy() {
  // The listener captures this, so it has to go before the popup does; a button that is already
  // destroyed gives null and needs no removal.
  if (platform::Button* button = hooked_.get()) button->onClick.RemoveListener(resizeListener_);
  GenericGuiPopup::OnDestroy();
}

void GuiPopupCityArtifacts::Update() {
  GenericGuiPopup::Update();
  UpdateResize();
}

void GuiPopupCityArtifacts::UpdateResize() {
  platform::RectTransform* group = _group.get();
  if (group == nullptr) return;
  const platform::RectTransform* own = rectTransform();
  const float width = own != nullptr ? own->rect().width : 0.0f;
  // Closed, the group sits one popup width to the left: a width of 300 gives x = -300, and opening
  // brings it back to 0. It is worked out anew on every update, so a changed width is followed,
  // and y is kept.
  group->SetAnchoredPosition(platform::Vector2(isOpen() ? 0.0f : -width, group->anchoredPosition().y));
}

// ---- UI_Template_BuildingConstruction ----

void UI_Template_BuildingConstruction::Awake() {
  GuiPanel::Awake();
  // Same scheme as in the artifacts popup: the hooked button is kept so that the listener can be
  // taken off exactly where it was added.
  hookedInfo_ = _buttonInfo;
  if (platform::Button* button = hookedInfo_.get())
    infoListener_ = button->onClick.AddListener([this] { OnButton_Info(); });
}

void UI_Template_BuildingConstruction::OnDestroy() {
  if (platform::Button* button = hookedInfo_.get()) button->onClick.RemoveListener(infoListener_);
  GuiPanel::OnDestroy();
}

// Hides the whole entry, so a building that cannot be described does not appear half filled in the
// list.
void UI_Template_BuildingConstruction::Refuse(const std::string& message) {
  Engine::Logger::e(message);
  gameObject()->SetActive(false);
}

void UI_Template_BuildingConstruction::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  GuiPanel::SetValueToFieldImpl(value);
  level = 1;
  const Engine::ITovObjectPtr entry = value ? value->Obj() : nullptr;
  if (!entry) return;
  // The type must be set first, because the lookups and messages below read it back through
  // type().
  SetType(entry->GetString("buildingType"));
  const std::int64_t count = entry->GetLong("currentCount");
  config = The::buildingsSetup().GetBuildingConfig(type());
  // All three lookups come before the first text is written, so a refused entry never mixes new
  // texts with old ones.
  if (!config) return Refuse(Engine::Format("Failed to get building config for <{0}>", type()));
  SO_Buildings* table = BuildingsTable();
  so = table != nullptr ? table->GetBuildingSO(type()) : nullptr;
  if (!so) return Refuse(Engine::Format("Failed to get building so for <{0}>", type()));
  // The entry shows the first built level, the configuration's second entry.
  levelConfig = LevelAt(*config, level);
  if (!levelConfig)
    return Refuse(Engine::Format("Failed to get level {0} of the building config for <{1}>", level, type()));

  SetText(_textBuildingName, config->LocalizedTitle());
  SetText(_textDescription, config->LocalizedDescription());
  SetText(_textConstructionTime, AppService::GetReadableTime(levelConfig->constructTime));
  // Shows the count against the limit, for example 2/5 with two buildings and a maximum of five.
  SetText(_textConstructionLimit, Engine::Format("{0}/{1}", count, config->maxBuildings));
  // A level without a size shows as 0 x 0 and is not refused.
  const int sizeX = levelConfig->size ? levelConfig->size->x : 0;
  const int sizeY = levelConfig->size ? levelConfig->size->y : 0;
  SetText(_textDimension, Engine::Format("{0} x {1}", sizeX, sizeY));
  if (platform::Image* image = _buildingImage.get()) {
    std::string lower = type();
    // The sprite is looked up by the lower-case type. The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (SO_Database* database = Database()) image->sprite = database->GetBuildingSprite(lower);
  }
}

void UI_Template_BuildingConstruction::OnButton_Info() {
  // Each container flips from its own state, so they take turns only if exactly one of them was
  // active before the press.
  for (const platform::Ref<platform::GameObject>* part : {&_mainContainer, &_descriptionContainer})
    if (platform::GameObject* object = part->get()) object->SetActive(!object->activeSelf());
}

// ---- The recipe fields ----

namespace {

// Gives null for a missing value, a value without text and a key without a recipe, so the fields
// below need just one check.
std::shared_ptr<CraftingConfig> Recipe(const Engine::ITovValuePtr& value) {
  if (!value) return nullptr;
  const std::optional<std::string> key = GuiValues::TextOf(value);
  return key ? The::craftingSetup().GetConfigByKey(*key) : nullptr;
}

}  // namespace

platform::Image* GuiReceipeImage::image() {
  // Fetched on first use and kept, so setting the field again does not search the object's
  // components each time.
  if (!_image) _image = gameObject()->GetComponent<platform::Image>();
  return _image.get();
}

void GuiReceipeImage::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  const std::shared_ptr<CraftingConfig> recipe = Recipe(value);
  SO_Database* database = Database();
  // Without a recipe, a result or a database the image keeps its earlier sprite; a requirement
  // type not handled below does the same.
  if (!recipe || !recipe->result || database == nullptr) return;
  const ResourceRequirementModel& result = *recipe->result;
  platform::Image* shown = image();
  if (shown == nullptr) return;
  // The requirement type decides which key of the result is read: the unit key, the artifact key
  // or the resource type.
  switch (result.requirementType) {
    case RequirementType::UNIT:
      shown->sprite = database->GetTroopTypeIcon(result.unitKey);
      break;
    case RequirementType::ARTIFACT:
      shown->sprite = database->GetArtifactIcon(result.getArtifactKey);
      break;
    case RequirementType::RESOURCE:
      shown->sprite = database->GetResourceIcon(result.resourceType);
      break;
    default:
      break;
  }
}

void GuiResourceByRecipe::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  // Resetting first means that resources the recipe does not ask for read 0, and a reused field
  // drops the amounts of its last recipe.
  for (const platform::Ref<platform::Text>* text : {&wood, &iron, &stone}) SetText(*text, "0");
  const std::shared_ptr<CraftingConfig> recipe = Recipe(value);
  if (!recipe || !recipe->requirements) return;
  for (const auto& requirement : *recipe->requirements) {
    if (!requirement) continue;
    // Amounts are written, not added up. Iron 50 and wood 20 show as 50 and 20 with stone left at
    // 0; if a resource is listed twice, the later entry stays.
    const std::string amount = std::to_string(requirement->resourceAmount);
    switch (requirement->resourceType) {
      case ResourceKind::IRON:
        SetText(iron, amount);
        break;
      case ResourceKind::STONE:
        SetText(stone, amount);
        break;
      case ResourceKind::WOOD:
        SetText(wood, amount);
        break;
      default:
        break;
    }
  }
}

int GuiResourceByRecipe::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  // Uses the same lookup as the setter, so a key passes here exactly when it leads to a recipe.
  // The result is the number of errors reported, 0 or 1.
  if (Recipe(value)) return 0;
  const std::string key = GuiValues::TextOf(value).value_or(std::string());
  Error("No such crafting recipe: " + key, this, prefix);
  return 1;
}

void GuiFieldRecipeUnitKey::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  platform::Text* text = _text.get();
  if (!value || text == nullptr) return;
  const std::shared_ptr<CraftingConfig> recipe = Recipe(value);
  // An unknown recipe or one without a result shows as ERROR, while a missing value returns
  // earlier and leaves the text alone.
  text->text = recipe && recipe->result ? recipe->result->LocalizedTitle() : "ERROR";
}

int GuiFieldRecipeUnitKey::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  // Only the presence of a value is checked; a key that matches no recipe passes and becomes
  // visible as ERROR in the label.
  if (value) return 0;
  Error("no JSON key", this, prefix);
  return 1;
}

// ---- GuiFieldTemplateBuildingStyle ----

platform::GameObject* GuiFieldTemplateBuildingStyle::GetInstance(const Engine::ITovValuePtr& value) {
  const Engine::ITovObjectPtr entry = value ? value->Obj() : nullptr;
  if (!entry) return nullptr;
  const std::string kind = entry->GetString("type");
  const std::string style = entry->GetString("style");
  SO_Buildings* table = BuildingsTable();
  // Both the kind and the style are needed to choose a renderer; if either is empty, or the table
  // is absent, there is no instance.
  if (kind.empty() || style.empty() || table == nullptr) return nullptr;
  return table->GetBuildingRendererInstance(kind, 0, style);
}

std::string GuiFieldTemplateBuildingStyle::GetButtonId(const Engine::ITovValuePtr& value) {
  const Engine::ITovObjectPtr entry = value ? value->Obj() : nullptr;
  // The style doubles as the button's id, so entries that share a style also share an id; a value
  // that is not an object gives an empty one.
  return entry ? entry->GetString("style") : std::string();
}
