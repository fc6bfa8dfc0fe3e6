#include "TKE/Conf/VoIPServiceHook.h"

#include "Log/Log.h"
#include "SSE/ScreenFacadeFactory.h"
#include "TKE/Conf/VPClient.h"
#include "VoIPService.h"

#include <exception>

namespace TKE::Conf {

bool VoIPServiceHook::isStarted() const
{
    return qv::VoIPService::isStarted();
}

void VoIPServiceHook::setAudioCodec(int code)
{
    qv::VoIPService::instance().setAudioCodec(code);
}

void VoIPServiceHook::start(ASIO::EventLoop& loop, const std::string& resourceRoot)
{
    try {
        if (const auto started = qv::VoIPService::instance().start(&loop, resourceRoot); !started) {
            LOG_FLT("TKE:: VoIP service did not start: %s", qv::toString(started.error()));
            return;
        }
        // Standalone camera previews open cameras of the video engine the service started.
        VPClient::install();
        // Each call's session gets a screen-sharing engine, which the leg's agent sits on.
        qv::SSE::ScreenFacadeFactory::install();
    } catch (const std::exception& e) {
        LOG_FLT("TKE:: VoIP service did not start: %s", e.what());
    }
}

void VoIPServiceHook::setResourceFolders(const std::string& krispFolder, const std::string& soundsFolder)
{
    qv::ResourcesManager& resources = qv::VoIPService::instance().getResourcesManager();
    resources.setKrispFolder(krispFolder);
    resources.setSoundsFolder(soundsFolder);
}

void VoIPServiceHook::stop()
{
    // Ours first: the service then takes out the factories it installed beneath.
    qv::SSE::ScreenFacadeFactory::uninstall();
    qv::VoIPService::instance().stop();
}

} // namespace TKE::Conf
