/*
 * Loads the UI module when the window is created, puts the module's view into the window and drops
 * the controller when the window is destroyed.
 */
#include "HostWindow.h"

#include "Log/Log.h"

HostWindow::~HostWindow() = default;

bool HostWindow::OnCreate()
{
    LOG_DBG("HostWindow[%p]::OnCreate() view for [%s]", static_cast<void*>(this), m_project.modulePath.c_str());
    if (!m_controller) {
        std::string error;
        std::shared_ptr<AppModule> module = AppModule::load(m_project.modulePath, error);
        if (!module) {
            LOG_WRN("HostWindow[%p] UI module [%s] not loaded: %s", static_cast<void*>(this),
                    m_project.modulePath.c_str(), error.c_str());
            return false;
        }
        m_controller = std::make_unique<ViewController>(module, window(), ModuleWindowId(), m_project.entryArguments);
    }
    if (!m_controller->isValid()) {
        LOG_WRN("HostWindow[%p] UI module made no view", static_cast<void*>(this));
        // Dropping the invalid controller lets a later OnCreate() load the module afresh.
        m_controller.reset();
        return false;
    }
    // The hook runs before the view is attached; OnReady() follows only with the first frame,
    // which is requested last.
    OnEngineCreated();
    SetChildContent(m_controller->view());
    m_controller->requestFirstFrame([this] { OnReady(); });
    return true;
}

void HostWindow::OnDestroy()
{
    if (!m_controller) return;
    LOG_DBG("HostWindow[%p] destroy view controller with its engine", static_cast<void*>(this));
    m_controller.reset();
}
