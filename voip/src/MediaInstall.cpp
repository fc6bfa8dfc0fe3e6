/*
 * Builds the glue between the registry and the media classes: one factory makes a session's
 * dispatcher, and the lookup later finds it again.
 */
#include "MediaInstall.h"

#include "MediaDispatcher.h"
#include "MediaParams.h"
#include "OLCManager.h"
#include "VoIPSession.h"

namespace qv {

MediaControl::Factory mediaDispatcherFactory(ASIO::EventLoop& serviceLoop)
{
    return [&serviceLoop](const std::shared_ptr<VoIPSession>& session) {
        // Both callbacks hold the session weakly and so do not keep it alive; once it is gone the
        // id reads as 0 and level readings are dropped.
        std::weak_ptr<VoIPSession> weak = session;
        auto d = std::make_shared<MediaDispatcher>(session, serviceLoop, [weak] {
            auto s = weak.lock();
            return s ? s->attrInt("SESSION_ID") : Utils::Result<uint32_t, Error>(0u);
        });
        // The level timer's readings go to the client's audio facade.
        d->setLevelsReport([weak](int32_t input, int32_t output) {
            if (auto s = weak.lock()) s->onAudioLevels(input, output);
        });
        return d;
    };
}

MediaParams::DispatcherLookup registryDispatcherLookup()
{
    return [](const std::shared_ptr<VoIPSession>& session) {
        // Null when the registry's object is no MediaDispatcher; MediaParams then keeps the
        // engines itself.
        return std::dynamic_pointer_cast<MediaDispatcher>(OLCManager::instance().getMediaDispatcher(session));
    };
}

void installMediaHalf(ASIO::EventLoop& serviceLoop)
{
    OLCManager::instance().setDispatcherFactory(mediaDispatcherFactory(serviceLoop));
    MediaSetFactory::install(std::make_shared<MediaParamsFactory>(serviceLoop, registryDispatcherLookup()));
}

} // namespace qv
