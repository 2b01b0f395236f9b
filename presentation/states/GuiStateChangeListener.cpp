/*
 * Subscribes in Awake and unsubscribes in OnDestroy with the same owner and method, which ties the
 * subscription to the component's lifetime.
 */
#include "presentation/states/GuiStateChangeListener.h"

#include "data/events/EventManager.h"

void GuiStateChangeListener::Awake() {
  EventManager::OnGuiStateChanged().Subscribe(this, {this, &GuiStateChangeListener::SelectedTileChanged});
}

void GuiStateChangeListener::OnDestroy() {
  EventManager::OnGuiStateChanged().UnSubscribe(this, {this, &GuiStateChangeListener::SelectedTileChanged});
}
