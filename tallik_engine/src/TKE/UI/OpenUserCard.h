#pragma once
// TKE::UI::OpenUserCard: shows the card of a subscription (its decimal id) in the main window.
#include "TKE/AppHooks.h"
#include "TKE/UI/WindowRequestTask.h"

namespace TKE::UI {

class OpenUserCard : public WindowRequestTask {
public:
    explicit OpenUserCard(std::string subscriptionId)
        : WindowRequestTask(Hooks::MainWindow::kShowUserCard, std::move(subscriptionId))
    {}
};

} // namespace TKE::UI
