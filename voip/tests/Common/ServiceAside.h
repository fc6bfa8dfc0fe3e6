#pragma once
// For a test that runs the VoIP service or its engines itself: the service is process-wide, and
// another test of the program may run it with its fakes (ServiceFixture.h). On construction a
// running service is stopped (its next user starts it again); the parameter-set, dispatcher,
// media engine and facade factories and the media engines' start and stop are kept and cleared,
// and come back on destruction, so no later test runs on what this one installed. The service
// chains the voice engine into its media engines' start and stop once per process, at its first
// start with its own media half: what a start put aside chained is kept apart and is the start and
// stop every later aside begins with, so a test repeated in one process runs on the service as
// its first pass did.
#include "FacadeFactory.h"
#include "MediaEngineFactory.h"
#include "MediaSet.h"
#include "OLCManager.h"
#include "VoIPService.h"

#include <functional>
#include <memory>

namespace voiptest {

class ServiceAside {
public:
    ServiceAside()
        : m_sets(qv::MediaSetFactory::current()),
          m_dispatchers(qv::OLCManager::instance().dispatcherFactory()),
          m_engines(qv::MediaEngineFactory::current()),
          m_facades(qv::FacadeFactory::current())
    {
        auto& service = qv::VoIPService::instance();
        if (service.state() == qv::VoIPService::Running) service.stop();
        m_startEngines = service.startMediaEngines;
        m_stopEngines = service.stopMediaEngines;
        service.startMediaEngines = chained().start;
        service.stopMediaEngines = chained().stop;
        qv::MediaSetFactory::install(nullptr);
        qv::OLCManager::instance().setDispatcherFactory(nullptr);
        qv::MediaEngineFactory::install(nullptr);
        qv::FacadeFactory::install(nullptr);
    }
    ~ServiceAside()
    {
        auto& service = qv::VoIPService::instance();
        if (service.startMediaEngines || service.stopMediaEngines)
            chained() = {service.startMediaEngines, service.stopMediaEngines};
        service.startMediaEngines = m_startEngines;
        service.stopMediaEngines = m_stopEngines;
        qv::MediaSetFactory::install(m_sets);
        qv::OLCManager::instance().setDispatcherFactory(m_dispatchers);
        qv::MediaEngineFactory::install(m_engines);
        qv::FacadeFactory::install(m_facades);
    }
    ServiceAside(const ServiceAside&) = delete;
    ServiceAside& operator=(const ServiceAside&) = delete;

private:
    struct Hooks {
        std::function<void()> start, stop;
    };
    // The start and stop the service chained for itself while put aside.
    static Hooks& chained()
    {
        static Hooks hooks;
        return hooks;
    }

    std::shared_ptr<qv::MediaSetFactory> m_sets;
    qv::MediaControl::Factory m_dispatchers;
    std::shared_ptr<qv::MediaEngineFactory> m_engines;
    std::shared_ptr<qv::FacadeFactory> m_facades;
    std::function<void()> m_startEngines, m_stopEngines;
};

} // namespace voiptest
