#include "WinAudioPlayer.h"

#include "Log/Log.h"
#include "TKE/Application.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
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
    if (m_started)
        LOG_PNC("WinAudioPlayer[%p] destroy with activer media engine %p", static_cast<void*>(this),
                static_cast<void*>(m_player));
}

void WinAudioPlayer::main_initWithEngine()
{
    if (!TKE::Application::isRunning()) return;
    LOG_DBG("TKD::WinAudioPlayer[%p]::main_initWithEngine engineFactory[%p]", static_cast<void*>(this),
            static_cast<void*>(this));
    setState(Initialised);
    m_started = true;
    // Without an output device the media back end's sound thread writes to no device and
    // crashes: the sound fails instead.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        LOG_WRN("TKD::WinAudioPlayer[%p] no sound output device", static_cast<void*>(this));
        setState(Failed);
        return;
    }
    m_context = std::make_unique<QObject>();
    m_player = new QMediaPlayer(m_context.get());
    m_output = new QAudioOutput(m_context.get());
    m_player->setAudioOutput(m_output);
    connectSignals();
    m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(path())));
    if (m_player->error() != QMediaPlayer::NoError) {
        // The error signal has told it already. A failed start keeps no player: play, pause and
        // seek are then logged and change nothing.
        if (state() != Failed)
            LOG_PNC("TKD::WinAudioPlayer error %s", m_player->errorString().toStdString().c_str());
        releasePlayer();
        setState(Failed);
    }
}

void WinAudioPlayer::releasePlayer()
{
    if (m_player) {
        QObject::disconnect(m_player, nullptr, m_context.get(), nullptr);
        m_player->stop();
    }
    m_context.reset();
    m_player = nullptr;
    m_output = nullptr;
}

void WinAudioPlayer::connectSignals()
{
    QObject* ctx = m_context.get();
    // Events are handled on the main thread; after main_destroy none arrives.
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, ctx, [this](QMediaPlayer::MediaStatus s) {
        switch (s) {
        case QMediaPlayer::LoadedMedia: setState(CanPlay); break;
        case QMediaPlayer::EndOfMedia: setState(Ended); break;
        case QMediaPlayer::InvalidMedia: setState(Failed); break;
        default: break;
        }
    });
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, ctx, [this](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::PlayingState)
            setState(Playing);
        else if (s == QMediaPlayer::PausedState)
            setState(Paused);
    });
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, ctx, [this](QMediaPlayer::Error, const QString& text) {
        LOG_PNC("TKD::WinAudioPlayer error %s", text.toStdString().c_str());
        setState(Failed);
    });
    QObject::connect(m_player, &QMediaPlayer::positionChanged, ctx,
                     [this](qint64 ms) { setPosition(static_cast<uint32_t>(std::max<qint64>(ms, 0))); });
    QObject::connect(m_player, &QMediaPlayer::durationChanged, ctx,
                     [this](qint64 ms) { setDuration(static_cast<uint32_t>(std::max<qint64>(ms, 0))); });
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
    m_player->setPosition(std::min(ms, duration()));
}

void WinAudioPlayer::main_destroy()
{
    LOG_MA1("TKD::WinAudioPlayer[%p]::main_destroy", static_cast<void*>(this));
    releasePlayer();
    m_started = false;
}
