#pragma once
// Tallik::CallFlow::FlowAudioPromptPreview: the inline player of an audio prompt: plays its URL on
// demand through its own file player, refreshed every 250 ms on the window's scheduler by a timer
// the widget owns and cancels when it goes. When its page redraws, the opened player and its
// refresh pass to the preview made in its place (PromptPlayerKeep); otherwise the player is closed
// as the widget goes. The waveform takes the widget's width less kWaveformInset. forPrompt shows a prompt: the player for the audio kinds,
// else its text, on at most maxLines lines (none: the whole text).
#include "TKD/Lifetime.h"
#include "TKD/Scheduler.h"
#include "Tallik/CallFlow/PromptPlayerKeep.h"
#include "TKL/Ivr/IvrPrompt.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class TkdAudioPlayer;
class UiContext;
}

namespace Tallik::Widgets {
class AudioPlayerRow;
}

namespace Tallik::CallFlow {

class FlowAudioPromptPreview : public QWidget {
public:
    static constexpr int kRefreshMs = 250;
    static constexpr int kWaveformInset = 50;

    FlowAudioPromptPreview(TKD::UiContext& ctx, QString url, QWidget* parent = nullptr);
    ~FlowAudioPromptPreview() override;

    // The file a prompt of an audio kind plays: its recording or its upload; empty for a text
    // kind or an audio kind without its file.
    static QString audioUrl(const TKL::Ivr::IvrPrompt& prompt);
    static QWidget* forPrompt(TKD::UiContext& ctx, const TKL::Ivr::IvrPrompt& prompt, QRgb textColor,
                              std::optional<int> maxLines = 2);

    const QString& url() const { return m_url; }
    void play();
    bool updating() const { return m_timer != 0; }
    const TKD::TkdAudioPlayer& player() const { return *m_player; }
    Widgets::AudioPlayerRow* row() const { return m_row; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PromptPlayerKeep;
    // Takes the player of the preview this one replaces.
    void adopt(PromptPlayerKeep::HandOff handOff);
    void redraw();
    void startUpdate();
    void stopTimer();

    TKD::UiContext& m_ctx;
    QString m_url;
    std::unique_ptr<TKD::TkdAudioPlayer> m_player;
    TKD::Scheduler::Id m_timer = 0;
    TKD::Lifetime m_life;
    Widgets::AudioPlayerRow* m_row = nullptr;
};

} // namespace Tallik::CallFlow
