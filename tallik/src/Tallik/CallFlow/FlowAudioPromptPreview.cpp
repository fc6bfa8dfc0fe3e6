/*
 * Plays a prompt's audio in a widget that may be replaced while it plays. A tap opens the URL if
 * needed and starts a repeating refresh, which copies the player's state into the row until
 * playback no longer needs it. On destruction the player and the fact that it was refreshing go to
 * the keep, and adopt gives both to another preview. Text prompts get a label that measures and
 * paints with the same painter.
 */
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"

#include "TKD/TkdAudioPlayer.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Text/PlainTextPainter.h"

#include "TKD/UiContext.h"

#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QSizePolicy>

#include <algorithm>
#include <utility>

namespace Tallik::CallFlow {

namespace {

// A prompt's text: wrapped to at most maxLines lines (none: all), the last one ended with an ellipsis
// when cut.
class PromptText : public QLabel {
public:
    PromptText(const QString& text, QRgb color, std::optional<int> maxLines) : QLabel(text), m_maxLines(maxLines)
    {
        m_look.pixelSize = 14;
        m_look.color = color;
        setFont(m_look.font());
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(painter().size(w).height()); }
    // A minimum width of 1 lets the layout narrow the label freely; the text then wraps into more
    // lines.
    QSize minimumSizeHint() const override { return {1, QFontMetrics(m_look.font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        painter().paint(p, QRectF(rect()));
    }
    // A box layout sizes the label from its size hint; at its width it takes all its lines.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Set only when it differs, so a resize that leaves the line count alone does not ask for
        // another layout pass.
        if (const int h = heightForWidth(width()); minimumHeight() != h) setMinimumHeight(h);
    }

private:
    Widgets::PlainTextPainter painter() const { return {text(), m_look, m_maxLines, true}; }

    Widgets::TextLook m_look;
    std::optional<int> m_maxLines;
};

} // namespace

FlowAudioPromptPreview::FlowAudioPromptPreview(TKD::UiContext& ctx, QString url, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_url(std::move(url)), m_player(std::make_unique<TKD::TkdAudioPlayer>(ctx))
{
    PromptPlayerKeep::of(ctx).arrived(*this);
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
    // The reverse of resizeEvent: the first timeline of 300 asks for a width of 350, and at 350
    // the timeline is 300 again.
    return {m_row->timelineWidth() + kWaveformInset, m_row->height()};
}

QSize FlowAudioPromptPreview::minimumSizeHint() const
{
    return {kWaveformInset, m_row->height()};
}

void FlowAudioPromptPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Clamped because a width of 40, less the inset of 50, would give -10.
    m_row->setTimelineWidth(std::max(0, width() - kWaveformInset));
    setFixedHeight(m_row->height());
}

FlowAudioPromptPreview::~FlowAudioPromptPreview()
{
    // Ended first, so a tick that still arrives finds its token expired and does not touch the
    // widget.
    m_life.end();
    // Read before stopTimer, which zeroes the id that updating() tests.
    const bool wasUpdating = updating();
    stopTimer();
    // The keep may no longer exist, and is not created here. When it does, ownership of the player
    // moves to it and m_player is null from then on; otherwise the player is closed here.
    if (auto* keep = m_ctx.findSingle<PromptPlayerKeep>())
        keep->left(*this, PromptPlayerKeep::placeOf(*this), {std::move(m_player), wasUpdating});
    else
        m_player->close();
}

void FlowAudioPromptPreview::adopt(PromptPlayerKeep::HandOff handOff)
{
    // This preview's own player is closed before it is replaced. The refresh is started anew
    // rather than handed over, because the old timer's callback belongs to the old widget.
    m_player->close();
    m_player = std::move(handOff.player);
    stopTimer();
    if (handOff.updating) startUpdate();
    redraw();
}

void FlowAudioPromptPreview::stopTimer()
{
    // The id is zeroed along with the cancel, so a second call does nothing and updating() turns
    // false.
    if (m_timer) m_ctx.scheduler().cancel(std::exchange(m_timer, 0));
}

void FlowAudioPromptPreview::play()
{
    PromptPlayerKeep::of(m_ctx).played(*this);
    // A failed player is closed before the state is read again, so the tap can open the URL afresh
    // below.
    if (m_player->state().status == TKD::TkdAudioPlayerState::failed) m_player->close();
    if (m_player->state().status == TKD::TkdAudioPlayerState::playing) {
        m_player->onPlayAction();
    } else {
        if (!m_player->isOpened()) m_player->openURL(m_url);
        m_player->onPlayAction();
        startUpdate();
    }
    redraw();
}

void FlowAudioPromptPreview::startUpdate()
{
    // Dropping a running timer first keeps it to one per widget, whose id is the one the
    // destructor cancels.
    stopTimer();
    m_timer = m_ctx.scheduler().every(kRefreshMs, [this, alive = m_life.token()] {
        if (alive.expired()) return;
        m_player->refresh();
        redraw();
        const int status = m_player->state().status;
        // Tested after redraw, so the state that ends the refresh is also the last one shown.
        if (status == 5 || status == 6) stopTimer();
    });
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
                                           std::optional<int> maxLines)
{
    // The same choice as audioUrl makes, but a player is made even if the URL is empty. Text
    // colour and line limit apply to the label alone. The result has no parent; the caller places
    // it.
    if (prompt.prefer == "url_record") return new FlowAudioPromptPreview(ctx, prompt.urlRecord);
    if (prompt.prefer == "url") return new FlowAudioPromptPreview(ctx, prompt.url);
    auto* label = new PromptText(prompt.preferredText(), textColor, maxLines);
    label->setObjectName("flow.prompt.text");
    return label;
}

} // namespace Tallik::CallFlow
