#pragma once
// The base of a concrete view that its own subsystem reaches through static typed lookups on the view
// manager: ViewAccessor<CityView, CityTemplates, CityGuiLogic, GuiStateCity>::Templates() is the city's
// template holder while the city is shown, and empty (with the view manager's error) otherwise. Code that
// must not log asks IsCurrent() first.
//
// Inside a derived view, View, Templates, GuiLogic and GuiState name these lookups; the classes are ::View,
// ::GuiState and so on.

#include <memory>

#include "foundation/core/The.h"
#include "presentation/views/ViewManager.h"

template <class TView, class TTemplates, class TGuiLogic, class TGuiState>
class ViewAccessor : public ::View {
 public:
  static bool IsCurrent() { return The::viewManager().Is<TView>(); }
  static TView* View() { return The::viewManager().CurrentView<TView>(); }
  static TTemplates* Templates() { return The::viewManager().Templates<TTemplates>(); }
  static TGuiLogic* GuiLogic() { return The::viewManager().GuiLogic<TGuiLogic>(); }
  static std::shared_ptr<TGuiState> GuiState() { return The::viewManager().GuiState<TGuiState>(); }
};
