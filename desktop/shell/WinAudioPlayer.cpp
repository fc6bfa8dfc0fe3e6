/*
 * Plays one sound file by driving a Qt player and turning its signals into states the base class
 * stores. main_initWithEngine must succeed before play, pause or seek has an effect; until then,
 * and after a failure or main_destroy, m_player is null and those calls are only logged. Commands
 * go straight to the player, while its answers come back through the notify object to handleEvent,
 * so a state changes when the player reports it and not when the command is given.
 */
#include "WinAudioPlayer.h"

#include "Log/Log.h"
#include "TKE/Application.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>

WinAudioPlayer::WinAudioPlayer(const std::string& path) : UxAudioPlayer(path)
{
    setState(Created);
    LOG_MA1("TKD::WinAudioPlayer[%p] file %s", static_cast<void*>(this), path.c_str());
}

WinAudioPlayer::~WinAudioPlayer()
{
    LOG_MA1("TKD::~WinAudioPlayer[%p]", static_cast<void*>(this));
    // main_destroy clears m_engineFactory, so a value here means that initialisation began and
    // main_destroy did not follow.
    if (m_engineFactory)
        LOG_PNC("WinAudioPlayer[%p] destroy with activer media engine %p", static_cast<void*>(this),
                static_cast<void*>(m_player));
    if (m_notify) m_notify->detach();
    releasePlayer();
}

void WinAudioPlayer::fail(const std::string& text)
{
    LOG_PNC("TKD::WinAudioPlayer error %s", text.c_str());
    setState(Failed);
}

void WinAudioPlayer::main_initWithEngine()
{
    // While the application is not running no player is made, and the state set by the constructor
    // stays.
    if (!TKE::Application::isRunning()) return;
    MediaEngine::Ptr engine = MediaEngine::acquire();
    LOG_DBG("TKD::WinAudioPlayer[%p]::main_initWithEngine engineFactory[%p]", static_cast<void*>(this),
            static_cast<const void*>(engine->factory()));
    setState(Initialised);
    m_engineFactory = engine;
    // Without an output device the media back end's sound thread writes to no device and
    // crashes: the sound fails instead.
    if (!engine->factory()) {
        fail("Unspecified error");
        return;
    }
    m_notify = MediaEngineNotify::Ptr::adopt(new MediaEngineNotify());
    m_notify->attach(this);
    // The context is both the parent of the player and its output and the receiver of the signals,
    // so deleting this one object frees them and ends the connections.
    m_context = std::make_unique<QObject>();
    m_player = new QMediaPlayer(m_context.get());
    if (!m_player->isAvailable()) {
        LOG_PNC("TKD::WinAudioPlayer[%p]::main_initWithEngine error while creating media engine",
                static_cast<void*>(this));
        releasePlayer();
        fail("media back end not available");
        return;
    }
    m_output = new QAudioOutput(*engine->factory(), m_context.get());
    m_player->setAudioOutput(m_output);
    connectSignals();
    m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(path())));
    // Only an error already known when setSource returns is handled here; a later one arrives
    // through errorOccurred as an Error event.
    if (m_player->error() != QMediaPlayer::NoError) {
        // A failed start keeps no player: play, pause and seek are then logged and change nothing.
        LOG_PNC("TKD::WinAudioPlayer[%p]::main_initWithEngine error while setting source %s", static_cast<void*>(this),
                path().c_str());
        // The text is copied first because releasePlayer deletes the player that supplies it.
        const std::string text = m_player->errorString().toStdString();
        releasePlayer();
        fail(text);
    }
}

void WinAudioPlayer::releasePlayer()
{
    if (m_player) {
        // The signals are cut before stop(), which can itself emit state and position changes that
        // would be passed on as events of a player being torn down.
        QObject::disconnect(m_player, nullptr, m_context.get(), nullptr);
        m_player->stop();
    }
    // Deleting the context deletes the player and the output, so both bare pointers must be
    // cleared at once: the null checks in the other methods rely on it. A second call finds
    // everything null and does nothing.
    m_context.reset();
    m_player = nullptr;
    m_output = nullptr;
}

void WinAudioPlayer::connectSignals()
{
    QObject* ctx = m_context.get();
    // The lambdas below hold this bare pointer, so m_notify must outlive the connections;
    // main_destroy therefore calls releasePlayer before it lets go of m_notify.
    MediaEngineNotify* notify = m_notify.get();
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, ctx, [notify](QMediaPlayer::MediaStatus s) {
        switch (s) {
        case QMediaPlayer::LoadedMedia: notify->EventNotify(MediaEngineNotify::CanPlay); break;
        case QMediaPlayer::EndOfMedia: notify->EventNotify(MediaEngineNotify::Ended); break;
        case QMediaPlayer::InvalidMedia: notify->EventNotify(MediaEngineNotify::Error); break;
        default: break;
        }
    });
    // StoppedState sends no event; the end of the file is reported through EndOfMedia above.
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, ctx, [notify](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::PlayingState)
            notify->EventNotify(MediaEngineNotify::Playing);
        else if (s == QMediaPlayer::PausedState)
            notify->EventNotify(MediaEngineNotify::Pause);
    });
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, ctx,
                     [notify](QMediaPlayer::Error, const QString&) { notify->EventNotify(MediaEngineNotify::Error); });
    QObject::connect(m_player, &QMediaPlayer::positionChanged, ctx,
                     [notify](qint64) { notify->EventNotify(MediaEngineNotify::TimeUpdate); });
    QObject::connect(m_player, &QMediaPlayer::durationChanged, ctx,
                     [notify](qint64) { notify->EventNotify(MediaEngineNotify::DurationChange); });
}

void WinAudioPlayer::handleEvent(uint32_t event)
{
    // An event that arrives when the player is gone is dropped, so it cannot replace a Failed
    // state set by fail().
    if (!m_player) {
        LOG_PNC("TKD::WinAudioPlayer[%p]::handleEvent m_mfMediaEngine is null", static_cast<void*>(this));
        return;
    }
    switch (event) {
    case MediaEngineNotify::Error: setState(Failed); break;
    case MediaEngineNotify::Play:
    case MediaEngineNotify::Playing: setState(Playing); break;
    case MediaEngineNotify::Pause: setState(Paused); break;
    case MediaEngineNotify::CanPlay: setState(CanPlay); break;
    case MediaEngineNotify::TimeUpdate:
        // The clamp comes before the unsigned cast: a position of -1 becomes 0, where a bare cast
        // would give 4294967295.
        setPosition(static_cast<uint32_t>(std::max<qint64>(m_player->position(), 0)));
        break;
    case MediaEngineNotify::Ended: setState(Ended); break;
    case MediaEngineNotify::DurationChange:
        setDuration(static_cast<uint32_t>(std::max<qint64>(m_player->duration(), 0)));
        break;
    default: break;
    }
}

void WinAudioPlayer::main_play()
{
    LOG_MA1("TKD::WinAudioPlayer[%p]::play()", static_cast<void*>(this));
    if (!m_player) {
        LOG_PNC("TKD::WinAudioPlayer[%p]::main_play m_mfMediaEngine is null", static_cast<void*>(this));
        return;
    }
    m_player->play();
}

void WinAudioPlayer::main_pause()
{
    LOG_MA1("TKD::WinAudioPlayer[%p]::pause()", static_cast<void*>(this));
    if (!m_player) {
        LOG_PNC("TKD::WinAudioPlayer[%p]::main_pause m_mfMediaEngine is null", static_cast<void*>(this));
        return;
    }
    m_player->pause();
}

void WinAudioPlayer::main_setCurrentTimeMs(uint32_t ms)
{
    LOG_MA1("TKD::WinAudioPlayer[%p]::setCurrentTimeMs %u, duration %u", static_cast<void*>(this), ms, duration());
    if (!m_player) {
        LOG_PNC("TKD::WinAudioPlayer[%p]::main_setCurrentTimeMs m_mfMediaEngine is null", static_cast<void*>(this));
        return;
    }
    // A seek past the end goes to the end: with a duration of 5000, a request for 7000 becomes
    // 5000. A duration of 0 sends every request to the start.
    m_player->setPosition(std::min(ms, duration()));
}

void WinAudioPlayer::main_destroy()
{
    LOG_MA1("TKD::WinAudioPlayer[%p]::main_destroy", static_cast<void*>(this));
    if (m_notify) m_notify->detach();
    releasePlayer();
    m_notify = nullptr;
    m_engineFactory = nullptr;
}
