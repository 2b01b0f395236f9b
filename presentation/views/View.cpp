#include "presentation/views/View.h"

#include "platform/Log.h"

void View::ShowError(const std::string& error) { platform::Log::Info("View.ShowError: " + error); }
