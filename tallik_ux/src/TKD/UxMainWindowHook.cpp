/*
 * Forwards engine requests to the main window; a request made while no such window is found is
 * dropped silently.
 */
#include "TKD/UxMainWindowHook.h"

#include "TKD/UxWindow.h"

namespace TKD {

void UxMainWindowHook::sendRequest(uint32_t from, uint32_t request, uint32_t type, const std::string& payload)
{
    if (UxWindow::Ptr main = UxWindow::find(kId)) main->sendRequest(from, request, type, payload);
}

void UxMainWindowHook::show()
{
    UxWindow::postShowMain();
}

} // namespace TKD
