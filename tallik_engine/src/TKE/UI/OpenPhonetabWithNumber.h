#pragma once
// TKE::UI::OpenPhonetabWithNumber: opens the main window's phone tab with a number.
#include "TKE/AppHooks.h"
#include "TKE/UI/WindowRequestTask.h"

namespace TKE::UI {

class OpenPhonetabWithNumber : public WindowRequestTask {
public:
    explicit OpenPhonetabWithNumber(std::string number)
        : WindowRequestTask(Hooks::MainWindow::kOpenPhoneTab, std::move(number))
    {}
};

} // namespace TKE::UI
