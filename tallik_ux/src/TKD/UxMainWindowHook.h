#pragma once
// TKD::UxMainWindowHook: the engine's view of the main window (window 1): its requests reach the
// UI through the window's queue, and showing it runs on the main thread. Any thread.
#include "TKE/AppHooks.h"

namespace TKD {

class UxMainWindowHook : public TKE::Hooks::MainWindow {
public:
    void sendRequest(uint32_t from, uint32_t request, uint32_t type, const std::string& payload) override;
    void show() override;
};

} // namespace TKD
