#include "content/Startup.h"
#include "content/Layout.h"

#include "content/City.h"
#include "content/Composition.h"
#include "content/Login.h"
#include "content/Popups.h"
#include "content/SettingsPanel.h"
#include "content/Social.h"
#include "content/ServerSelection.h"
#include "content/Templates.h"
#include "content/WorldMap.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Debug.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/CommonScript.h"
#include "presentation/popups/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "server/analytics/FirebaseManager.h"
#include "server/startup/Loader.h"
#include "server/startup/ServerInitializer.h"
#include "server/tasks/TaskManagerUpdater.h"

namespace {

// The first scene: the game's title over a progress bar at 0, which the loader fills as the next scene
// loads.
void BuildLoader() {
  namespace ui = platform::ui;
  ui::EnsureEventSystem();
  platform::Canvas* canvas = content_layout::ScreenCanvas("Loader Canvas");
  platform::Transform* root = canvas->transform();

  platform::Text* title = ui::CreateLabel("Title", root, {640.0f, 140.0f}, "Skarde", 96);
  title->fontStyle = platform::FontStyle::Bold;
  title->color = platform::Color(0.93f, 0.86f, 0.66f, 1.0f);
  title->rectTransform()->SetAnchoredPosition({0.0f, 120.0f});

  platform::Slider* progress = ui::CreateSlider("Progress", root, {560.0f, 36.0f}, platform::Color(0.55f, 0.5f, 0.4f, 1.0f),
                                                platform::Color(0.85f, 0.68f, 0.3f, 1.0f));
  static_cast<platform::RectTransform*>(progress->transform())->SetAnchoredPosition({0.0f, -60.0f});
  // It shows progress; the player does not drag it.
  progress->transition = platform::Selectable::Transition::None;
  progress->SetInteractable(false);

  // The persistent hosts: requests, the task manager's pass, routines without a component of their own,
  // and the analytics and push services. Each survives the scene loads that follow.
  platform::GameObject::Create("Server")->AddComponent<ServerInitializer>();
  platform::GameObject::Create("TaskManagerUpdater")->AddComponent<TaskManagerUpdater>();
  platform::GameObject::Create("CommonScript")->AddComponent<Engine::CommonScript>();
  platform::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
  // Goes on to the server selection, filling the bar as it loads.
  platform::GameObject::Create("Loader")->AddComponent<Loader>()->progress = progress;
}

}  // namespace

void RegisterContentScenes() {
  // The first scene: the loader and the game's scenes come with the features that need them.
  platform::SceneManager::RegisterScene("Loader", BuildLoader);
  RegisterServerSelectionScene();
  RegisterLoginScenes();
  RegisterCityScene();
  RegisterWorldMapContent();
}

void StartClient() {
  ComposeClient();
  Engine::RegisterAllDecoders();
  RegisterContentTemplates();
  RegisterPopupTemplates();
  RegisterSocialTemplates();
  RegisterSettingsPanelTemplates();
  RegisterContentScenes();

  // The hub survives scene loads (it marks itself persistent) and initialises the asset database on creation.
  platform::Template::Register("AppService", [] {
    platform::GameObject* object = platform::GameObject::Create("AppService");
    auto* hub = object->AddComponent<AppService>();
    hub->_database = AssetTables::Load<SO_Database>("Tables/Database");
    hub->_debug = AssetTables::Load<SO_Debug>("Tables/Debug");
    hub->_popupManager = AssetTables::Load<PopupManager>("Tables/PopupManager");
    return object;
  });
  platform::Instantiate<AppService>(platform::Template("AppService"));
}
