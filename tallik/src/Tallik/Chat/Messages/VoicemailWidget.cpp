/*
 * Builds the voicemail view as a column of title, player bar and, if wanted, transcript. The parts
 * are snapshots of the player: a report marks the view dirty, and the next layout throws the old
 * parts away and builds new ones from the player's current state. Anything that must survive this,
 * such as a press or the scroll offset, lives in the Kept object shared with the item. Clicks
 * travel the other way, from the bar's hit regions through onPlay and onSeek to the player.
 */
#include "Tallik/Chat/Messages/VoicemailWidget.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Media/AudioPlayer.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/PointerState.h"

#include "TKD/TkdVMPlayer.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QPainter>

#include <algorithm>

namespace Tallik::Chat::Messages {

using Elements::Element;
using Widgets::AudioPlayer;
namespace KitFont = Widgets::KitFont;

namespace {
// The kit's player bar painted in the row; the play button and the waveform are its hit regions.
class PlayerBar : public Element {
public:
    // The play button's press state comes with the options, the timeline's as seekState: both
    // belong to the view, so a press outlasts the rebuild of the player's next report.
    PlayerBar(TKD::UiContext& ctx, const TKD::TkdAudioPlayerState& state, int timelineWidth,
              AudioPlayer::Options options, std::shared_ptr<Widgets::PointerState> seekState,
              std::function<void()> onPlay, std::function<void(double)> onSeek)
        : m_ctx(ctx), m_state(state), m_width(timelineWidth), m_options(std::move(options))
    {
        // Geometry is computed once from the state given here; a new state or width gets a new
        // bar, not an update of this one.
        const auto l = AudioPlayer::layout(state, timelineWidth, m_options);
        auto button = std::make_unique<Elements::FixedBox>(l.button.size());
        Elements::Interaction play;
        play.cursor = Qt::PointingHandCursor;
        play.onClick = std::move(onPlay);
        play.pointerState = m_options.pointerState;
        button->setInteraction(std::move(play));
        button->setPos(l.button.topLeft());
        m_button = &add(std::move(button));
        // Without room for a timeline there is no seek region, and m_timeline stays null.
        if (!l.timeline.isEmpty()) {
            auto line = std::make_unique<Timeline>(l.timeline.size());
            Elements::Interaction seek;
            seek.cursor = Qt::PointingHandCursor;
            // The raw pointer is held by the interaction of the very element it points to. The
            // click handler gets no position, so it reads the one left by the last hit test and
            // turns it into a fraction of the width.
            seek.onClick = [t = line.get(), onSeek = std::move(onSeek)] {
                if (onSeek) onSeek(AudioPlayer::seekFraction(t->lastX, t->size().width()));
            };
            seek.pointerState = std::move(seekState);
            line->setInteraction(std::move(seek));
            line->setPos(l.timeline.topLeft());
            m_timeline = &add(std::move(line));
        }
        m_layout = l;
    }
    QSizeF layout(double) override
    {
        // Children keep their own sizes whatever width is offered. They draw nothing here, as the
        // whole bar is painted in one go by AudioPlayer.
        for (auto& c : m_children) c->layout(c->size().width());
        m_button->setPos(m_layout.button.topLeft());
        if (m_timeline) m_timeline->setPos(m_layout.timeline.topLeft());
        setSize(m_layout.size);
        return m_layout.size;
    }
    void paint(QPainter& p) const override { AudioPlayer::paint(m_ctx, p, QPointF(), m_state, m_width, m_options); }

private:
    // Remembers where the pointer hit, for the seek.
    class Timeline : public Elements::FixedBox {
    public:
        using FixedBox::FixedBox;
        bool hitsSelf(QPointF point) const override
        {
            // Written on each hit test, hence mutable in a const method. The click that follows
            // uses this x.
            lastX = point.x();
            return FixedBox::hitsSelf(point);
        }
        mutable double lastX = 0;
    };

    TKD::UiContext& m_ctx;
    TKD::TkdAudioPlayerState m_state;
    int m_width;
    AudioPlayer::Options m_options;
    AudioPlayer::Layout m_layout;
    Element* m_button = nullptr;
    Element* m_timeline = nullptr;
};
// One child shown through a window of at most a maximum height; a longer child scrolls in it by
// the wheel, from the offset the owner keeps (rebuilds keep the place).
class ScrollBox : public Element {
public:
    // The offset is a reference to the owner's value, which must outlive this box.
    ScrollBox(std::unique_ptr<Element> child, double maxHeight, double& offset) : m_max(maxHeight), m_offset(offset)
    {
        add(std::move(child));
        Elements::Interaction act;
        act.onWheel = [this](double delta) { return scrollBy(delta); };
        setInteraction(std::move(act));
    }
    QSizeF layout(double width) override
    {
        Element& child = *m_children.front();
        const QSizeF s = child.layout(width);
        // A text 400 high in a box of 150 can scroll by 250; one that fits gives 0.
        m_range = std::max(0.0, s.height() - m_max);
        // A kept offset may exceed the range after the text gets shorter or the row wider, so it
        // is pulled back before use.
        m_offset = std::clamp(m_offset, 0.0, m_range);
        child.setPos({0, -m_offset});
        setSize({s.width(), std::min(s.height(), m_max)});
        return size();
    }
    void paint(QPainter& p) const override
    {
        p.save();
        // Cuts off the parts of the child above and below the window, and intersects so that a
        // clip set by the caller still holds.
        p.setClipRect(QRectF(QPointF(), size()), Qt::IntersectClip);
        paintChildren(p);
        p.restore();
    }
    // Toward the top for a positive delta; false at the end it moves to.
    bool scrollBy(double delta)
    {
        // At offset 20, a delta of 50 gives -30, which is clamped to 0.
        const double to = std::clamp(m_offset - delta, 0.0, m_range);
        // Returning false at an end tells the caller that the wheel step was not used here.
        if (to == m_offset) return false;
        m_offset = to;
        // Scrolling only moves the child, so a repaint is enough and no layout is needed.
        m_children.front()->setPos({0, -m_offset});
        repaint();
        return true;
    }

private:
    double m_max;
    double& m_offset;
    double m_range = 0;
};
} // namespace

VoicemailWidget::VoicemailWidget(const GroupMessage& item, TKD::TkdVMPlayer& player, bool transcriptShown,
                                 std::shared_ptr<Kept> kept)
    : m_item(item),
      m_player(player),
      m_transcriptShown(transcriptShown),
      m_kept(kept ? std::move(kept) : std::make_shared<Kept>())
{
    // States already kept from an earlier view are reused; only missing ones are created.
    if (!m_kept->hover) m_kept->hover = std::make_shared<Widgets::PointerState>();
    if (!m_kept->seekState) m_kept->seekState = std::make_shared<Widgets::PointerState>();
    if (const auto* info = item.message->metaAs<TKD::Zaz::ZazVoicemailInfo>()) m_info = *info;
    // Bound by the message id, with or without an audio address (the transcript needs the player).
    if (item.message->impl) m_player.init(item.message->ts);
}

VoicemailWidget::~VoicemailWidget() = default;

// Translates the native player's state into what the bar draws. Fractions run from 0 to 1, and
// unknown totals give 0 instead of a division by zero.
TKD::TkdAudioPlayerState VoicemailWidget::_syncState(const TKD::TkdVMPlayer& player,
                                                    const TKD::Zaz::ZazVoicemailInfo& info)
{
    TKD::TkdAudioPlayerState s;
    using State = TKD::TkdVMPlayer::State;
    using Status = TKD::TkdAudioPlayerState::Status;
    switch (player.state()) {
    case State::Ready: s.status = Status::ready; break;
    case State::Downloading:
        // A download begins because play was pressed, so the bar shows the request together with
        // the loaded share.
        s.status = Status::playRequested;
        s.loaded = player.totalSize() > 0 ? double(player.downloaded()) / double(player.totalSize()) : 0.0;
        break;
    case State::Playing: s.status = Status::playing; break;
    case State::Paused: s.status = Status::paused; break;
    // Failed states land here too; the bar tells them apart by the error text set below.
    default: s.status = Status::closed; break;
    }
    s.waveform = player.waveform();
    s.position = player.duration() > 0 ? double(player.position()) / double(player.duration()) : 0.0;
    // The shown length comes from the message, so it is there before the player knows its own
    // duration, which only serves the position above.
    s.duration = int(info.duration);
    s.errorText = errorText(player.state());
    return s;
}

std::optional<QString> VoicemailWidget::errorText(TKD::TkdVMPlayer::State playerState)
{
    using State = TKD::TkdVMPlayer::State;
    if (playerState == State::DownloadFailed) return QStringLiteral("Download failed");
    if (playerState == State::CannotPlay) return QStringLiteral("Play failed");
    return std::nullopt;
}

void VoicemailWidget::onPlay()
{
    // One button does both: it pauses while playing, and otherwise asks for playback of the
    // address.
    if (m_player.playing()) return m_player.pause();
    m_player.play(m_info.url);
}

void VoicemailWidget::onSeek(double fraction)
{
    m_player.setPosition(fraction);
}

void VoicemailWidget::rebuild()
{
    // The flag makes layout build anew even though the width is unchanged.
    m_dirty = true;
    relayout();
    repaint();
}

QSizeF VoicemailWidget::layout(double width)
{
    // Building is skipped when nothing changed, so repeated layouts at one width keep the same
    // parts and their hit regions.
    if (m_dirty || width != m_builtWidth || m_children.empty()) {
        m_children.clear();
        add(build(width));
        m_dirty = false;
        m_builtWidth = width;
    }
    Element& part = *m_children.front();
    part.setPos({});
    setSize(part.layout(width));
    return size();
}

void VoicemailWidget::paint(QPainter& painter) const
{
    paintChildren(painter);
}

// Picks one of three parts: the scrollable text when the player has it, a failure line with a
// retry link, or a status line. m_transcriptPart records the same text that is shown.
std::unique_ptr<Element> VoicemailWidget::transcript()
{
    const int ts = m_info.transcriptStatus;
    // Only status 3 reads as a failure. All other values, including 2 while the text is still
    // loading, show as in progress.
    const QString status = ts == 3 ? QStringLiteral("Unable to transcribe.") : QStringLiteral("Transcribing...");
    using Transcript = TKD::TkdVMPlayer::TranscriptState;
    // Asks only from NotRequested, so the many rebuilds during playback don't repeat the request,
    // and a failed load waits for the link.
    if (ts == 2 && m_player.transcriptState() == Transcript::NotRequested)
        m_player.loadTranscript(m_info.transcriptUrl);
    const bool failed = ts == 2 && m_player.transcriptState() == Transcript::Failed;
    const auto grey = MsgText::style(KitFont::regular(14), QColor(MsgColors::grey));
    // A text the player already holds is shown whatever the message's status says.
    if (m_player.transcriptState() == Transcript::Ready) {
        m_transcriptPart = m_player.transcript();
        auto text = MsgText::plain(m_item, History::SelectionKey::kMainText, m_transcriptPart, KitFont::regular(14),
                                   QColor(MsgColors::grey));
        // The box writes its offset straight into the kept state, so the next rebuild opens at the
        // same place.
        return std::make_unique<ScrollBox>(std::move(text), kTranscriptMaxHeight, m_kept->transcriptOffset);
    }
    if (failed) {
        m_transcriptPart = QStringLiteral("Failed to load the transcription. Try again.");
        History::ChatText t;
        t.spans.push_back(History::ChatTextSpan::plain(QStringLiteral("Failed to load the transcription. "), grey));
        // The link can outlive this view, so it checks the token before touching any member.
        TKD::Lifetime::Token alive = m_lifetime.token();
        t.spans.push_back(History::ChatTextSpan::link(QStringLiteral("Try again."),
                                                      MsgText::style(KitFont::regular(14), QColor(MsgColors::accent)),
                                                      [this, alive] {
                                                          if (!alive.expired())
                                                              m_player.loadTranscript(m_info.transcriptUrl);
                                                      }));
        return MsgText::build(m_item, History::SelectionKey::kMainText, std::move(t));
    }
    m_transcriptPart = status;
    return MsgText::plain(m_item, History::SelectionKey::kMainText, status, KitFont::regular(14),
                          QColor(MsgColors::grey));
}

std::unique_ptr<Element> VoicemailWidget::build(double width)
{
    // Taken before the bar is built, so the bar and playerState() describe the same moment.
    m_playerState = _syncState(m_player, m_info);
    AudioPlayer::Options options;
    options.errorMessage = m_playerState.errorText;
    options.pointerState = m_kept->hover;
    // Leaves 100 px beside the timeline and caps it at 240: a width of 300 gives 200, 400 gives
    // 240, and 80 gives 0.
    const int timeline = std::max(0, int(std::min(width - 100, 240.0)));
    TKD::Lifetime::Token alive = m_lifetime.token();
    auto column = FlexElement::column();
    column->add(std::make_unique<Elements::Label>(QStringLiteral("Voicemail:"), KitFont::regular(16),
                                                  QColor(MsgColors::text)));
    column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 8)));
    column->add(std::make_unique<PlayerBar>(
        m_item.ui(), m_playerState, timeline, options, m_kept->seekState,
        [this, alive] {
            if (!alive.expired()) onPlay();
        },
        [this, alive](double f) {
            if (!alive.expired()) onSeek(f);
        }));
    // Cleared first, so it stays empty when the transcript is hidden.
    m_transcriptPart.clear();
    if (m_transcriptShown) column->add(transcript());
    return column;
}

} // namespace Tallik::Chat::Messages
