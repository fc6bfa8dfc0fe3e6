#include "TKE/UI/WindowRequestTask.h"

#include "Log/Log.h"
#include "TKE/AppHooks.h"

namespace TKE::UI {

void WindowRequestTask::run()
{
    Hooks::MainWindow* window = Hooks::MainWindow::instance();
    if (!window) {
        LOG_WRN("TKE:: main window not found for request %u", m_request);
        return;
    }
    window->sendRequest(Hooks::MainWindow::kId, m_request, 0, m_payload);
    window->show();
}

} // namespace TKE::UI
