#include "TKE/UI/AppCfgBridge.h"

#include "Log/Log.h"
#include "TKE/AppConfig.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

namespace TKE::UI {

AppCfgBridge::AppCfgBridge()
{
    LOG_MA1("TKE::UI::AppCfgBridge[%p]::AppCfgBridge()", static_cast<void*>(this));
}

AppCfgBridge::~AppCfgBridge()
{
    LOG_MA1("TKE::UI::AppCfgBridge[%p]::~AppCfgBridge()", static_cast<void*>(this));
}

void AppCfgBridge::onSectionChanged(Utils::StrSlice name)
{
    if (identity.name() == name) identity.setLoaded(false);
}

void AppCfgBridge::attach(const UIQueue::Ptr& queue)
{
    m_queue = queue;
    postListenerChange(true);
}

void AppCfgBridge::detach()
{
    postListenerChange(false);
}

void AppCfgBridge::postListenerChange(bool add)
{
    EngineThread* engine = EngineThread::instance();
    if (!engine) return;
    Ptr self(this);
    engine->post([self, add] {
        if (!Application::isRunning()) return;
        AppConfig* config = AppConfig::instance();
        if (!config) return;
        if (add)
            config->addListener(self.get());
        else
            config->removeListener(self.get());
    });
}

IdentitySection& AppCfgBridge::currentIdentity()
{
    if (!identity.isLoaded()) {
        if (AppConfig* config = AppConfig::instance()) config->loadSection(identity);
    }
    return identity;
}

} // namespace TKE::UI
