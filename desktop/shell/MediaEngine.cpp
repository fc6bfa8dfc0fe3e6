/*
 * Keeps at most one engine registered through a global pointer: acquire() shares it or creates
 * one, and the destructor clears it so that a later acquire() looks up the output device again.
 */
#include "MediaEngine.h"

#include "Log/Log.h"

#include <QMediaDevices>

namespace {

// Holds no reference, so it does not keep the engine alive.
MediaEngine* g_living = nullptr;

} // namespace

MediaEngine::Ptr MediaEngine::acquire()
{
    if (g_living) return Ptr(g_living);
    auto engine = Ptr::adopt(new MediaEngine());
    g_living = engine.get();
    return engine;
}

MediaEngine::MediaEngine()
{
    LOG_MA1("TKD::MediaEngine[%p]", static_cast<void*>(this));
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        LOG_PNC("TKD::MediaEngine[%p] error while creating factory %s", static_cast<void*>(this),
                "no sound output device");
    else
        m_factory = device;
}

MediaEngine::~MediaEngine()
{
    LOG_MA1("TKD::~MediaEngine[%p]", static_cast<void*>(this));
    if (g_living == this) g_living = nullptr;
}
