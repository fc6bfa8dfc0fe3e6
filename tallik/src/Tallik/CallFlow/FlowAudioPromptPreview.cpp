#include "Tallik/CallFlow/FlowAudioPromptPreview.h"

#include "TKD/TkdAudioPlayer.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/CardLayoutWidget.h"

#include "TKD/UiContext.h"

#include <QLabel>
#include <QResizeEvent>
#include <QSizePolicy>

#include <algorithm>
#include <utility>

namespace Tallik::CallFlow {

FlowAudioPromptPreview::FlowAudioPromptPreview(TKD::UiContext& ctx, QString url, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_url(std::move(url)), m_player(std::make_unique<TKD::TkdAudioPlayer>(ctx))
{
    setObjectName("flow.audio");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Widgets::AudioPlayer::Options options;
    options.timeInRow = false;
    // The first width stands until the widget is laid out.
    m_row = new Widgets::AudioPlayerRow(
        ctx, [this] { play(); },
        [this](double f) {
            m_player->seek(f);
            redraw();
        },
        m_player->state(), 300, options, this);
    setFixedHeight(m_row->height());
}

QSize FlowAudioPromptPreview::sizeHint() const
{
    return {m_row->timelineWidth() + kWaveformInset, m_row->height()};
}

QSize FlowAudioPromptPreview::minimumSizeHint() const
{
    return {kWaveformInset, m_row->height()};
}

void FlowAudioPromptPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_row->setTimelineWidth(std::max(0, width() - kWaveformInset));
    setFixedHeight(m_row->height());
}

FlowAudioPromptPreview::~FlowAudioPromptPreview()
{
    m_life.end();
    stopTimer();
    m_player->close();
}

void FlowAudioPromptPreview::stopTimer()
{
    if (m_timer) m_ctx.scheduler().cancel(std::exchange(m_timer, 0));
}

void FlowAudioPromptPreview::play()
{
    if (m_player->state().status == TKD::TkdAudioPlayerState::failed) m_player->close();
    if (m_player->state().status == TKD::TkdAudioPlayerState::playing) {
        m_player->onPlayAction();
    } else {
        if (!m_player->isOpened()) m_player->openURL(m_url);
        m_player->onPlayAction();
        stopTimer();
        m_timer = m_ctx.scheduler().every(kRefreshMs, [this, alive = m_life.token()] {
            if (alive.expired()) return;
            m_player->refresh();
            redraw();
            const int status = m_player->state().status;
            if (status == 5 || status == 6) stopTimer();
        });
    }
    redraw();
}

void FlowAudioPromptPreview::redraw()
{
    m_row->setState(m_player->state());
    setFixedHeight(m_row->height());
}

QString FlowAudioPromptPreview::audioUrl(const TKL::Ivr::IvrPrompt& prompt)
{
    if (prompt.prefer == "url_record") return prompt.urlRecord;
    if (prompt.prefer == "url") return prompt.url;
    return {};
}

QWidget* FlowAudioPromptPreview::forPrompt(TKD::UiContext& ctx, const TKL::Ivr::IvrPrompt& prompt, QRgb textColor,
                                           int maxLines)
{
    if (prompt.prefer == "url_record") return new FlowAudioPromptPreview(ctx, prompt.urlRecord);
    if (prompt.prefer == "url") return new FlowAudioPromptPreview(ctx, prompt.url);
    auto* label = static_cast<QLabel*>(FlowUi::text(prompt.preferredText(), textColor, 14));
    label->setWordWrap(true);
    label->setMinimumHeight(label->fontMetrics().lineSpacing());
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * maxLines + 2);
    label->setObjectName("flow.prompt.text");
    return label;
}

} // namespace Tallik::CallFlow
