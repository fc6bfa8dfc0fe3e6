/*
 * Routes media events from any thread to the attached player, on the main thread. The spin lock
 * guards only the player pointer and is released before the event is handled.
 */
#include "MediaEngineNotify.h"
#include "WinAudioPlayer.h"

#include "Log/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

MediaEngineNotify::MediaEngineNotify()
{
    LOG_MA1("TKD::MediaEngineNotify[%p]", static_cast<void*>(this));
}

MediaEngineNotify::~MediaEngineNotify()
{
    detach();
    LOG_MA1("TKD::~MediaEngineNotify[%p]", static_cast<void*>(this));
}

void MediaEngineNotify::attach(WinAudioPlayer* player)
{
    m_lock.lock();
    m_player = player;
    m_lock.unlock();
}

void MediaEngineNotify::detach()
{
    attach(nullptr);
}

int32_t MediaEngineNotify::EventNotify(uint32_t event, uintptr_t, uint32_t)
{
    m_lock.lock();
    // The reference is taken under the lock, so detach() cannot fall between reading the pointer
    // and counting it.
    WinAudioPlayer::Ptr player(m_player);
    m_lock.unlock();
    if (!player) return 0;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no main thread to post to, so the event is dropped.
    if (!app) return 0;
    // Qt delivers the player's signals on the main thread already; from elsewhere it is a post.
    if (QThread::currentThread() == app->thread())
        player->handleEvent(event);
    else
        QMetaObject::invokeMethod(app, [player, event] { player->handleEvent(event); }, Qt::QueuedConnection);
    return 0;
}
