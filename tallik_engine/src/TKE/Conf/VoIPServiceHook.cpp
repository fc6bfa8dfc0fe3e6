#include "TKE/Conf/VoIPServiceHook.h"

#include "Log/Log.h"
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
        qv::VoIPService::instance().start(&loop, resourceRoot);
        // Standalone camera previews open cameras of the video engine the service started.
        VPClient::install();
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
    qv::VoIPService::instance().stop();
}

} // namespace TKE::Conf
