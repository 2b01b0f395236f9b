#pragma once
// The root component of a view's scene: the login, city or world map view. It registers itself as the
// current view on creation and unregisters on destruction (only while it is still current, so the next
// scene's view may register first). It owns the scene's current GUI state, which receives all pointer input,
// and points at the scene's template holder, GUI logic component and UI root canvas.
//
// The state changes only through SetGuiState. The view holds it by shared_ptr and the getter hands out a
// copy, so a state that replaces itself from inside one of its own calls lives until that call returns.

#include <functional>
#include <memory>
#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "presentation/views/GuiLogic.h"
#include "presentation/views/IngameTemplates.h"

namespace platform {
class Canvas;
}  // namespace platform

class GuiState;
enum class ViewKind;

class View : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(View)

  platform::Ref<IngameTemplates> uiTemplates;
  platform::Ref<::GuiLogic> uiGuiLogic;
  platform::Ref<platform::Canvas> uiRoot;
  bool applicationQuitting = false;

  virtual ViewKind GetViewKind() const = 0;
  // Nothing asks it; every view answers true.
  virtual bool CanPopupsPauseGame() const { return true; }
  // Shows a server error message to the player; nothing in the base (the views with a place for it
  // override it).
  virtual void ShowError(const std::string& error);

  std::shared_ptr<::GuiState> guiState() const { return guiState_; }
  // Releases the old state, stores the new one (may be none), initialises it and announces it on
  // EventManager::OnGuiStateChanged. Setting the same state again releases and initialises it again. Ignored
  // once the application is quitting, so nothing is released during shutdown.
  void SetGuiState(std::shared_ptr<::GuiState> state);

  // The editor shortcut that brings up the server when the city or world map scene is opened on its own;
  // both views call it as they open. It belongs to the developer tools, a higher layer, which set this at
  // start-up; until then it does nothing.
  static std::function<void()> InitDebugServer;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  std::shared_ptr<::GuiState> guiState_;
};
