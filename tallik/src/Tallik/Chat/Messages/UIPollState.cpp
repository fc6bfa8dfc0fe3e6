/*
 * Keeps the vote state of a poll message and builds its view from it. _reloadResults takes the
 * counters and the user's own vote from the message, or brings back an unsent choice; build turns
 * that state into the question, the option rows and the submit button. A tap leads to choose,
 * which sends a single-choice vote at once or collects several options until _sendVote runs. The
 * state must be changed before a rebuild is asked for, because the elements copy what they show
 * when they are made.
 */
#include "Tallik/Chat/Messages/UIPollState.h"

#include "Tallik/Chat/Elements/FixedBox.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/PollConstrainedBox.h"
#include "Tallik/Chat/Messages/PollMessage.h"
#include "Tallik/Chat/Messages/StackElement.h"
#include "Tallik/Chat/Messages/TextMessage.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazPollInfo;
namespace KitFont = Widgets::KitFont;
using Align = FlexElement::Align;

namespace {

constexpr double kRowHeight = 40;
constexpr double kRowInset = 15;
constexpr double kMarkSize = 20;
constexpr double kVeilRing = 45;

const ZazPollInfo& pollOf(const PollMessage& item)
{
    static const ZazPollInfo none;
    const ZazPollInfo* info = item.message->metaAs<ZazPollInfo>();
    return info ? *info : none;
}

// Covers the poll while a vote is on its way: the kit's wait veil (white at its alpha with its
// indicator) that takes the taps.
class PollVeil : public Element {
public:
    explicit PollVeil(TKD::UiContext& ctx)
    {
        using Widgets::WaitIndicator;
        add(std::make_unique<Elements::Spinner>(ctx, kVeilRing, WaitIndicator::kStroke, QColor(MsgColors::accent)));
        Elements::Interaction act;
        // The handler does nothing on purpose: having one makes the veil the target of the tap
        // instead of the option beneath.
        act.onClick = [] {};
        setInteraction(std::move(act));
    }
    void cover(QSizeF size) { m_cover = size; }
    // The width argument is ignored and the size given to cover is used, so cover has to be called
    // first. The ring is centred in it: on 300 by 200, a 45 by 45 ring sits at 127.5, 77.5.
    QSizeF layout(double) override
    {
        Element& ring = *m_children.front();
        const QSizeF s = ring.layout(m_cover.width());
        ring.setPos({(m_cover.width() - s.width()) / 2, (m_cover.height() - s.height()) / 2});
        setSize(m_cover);
        return m_cover;
    }
    void paint(QPainter& p) const override
    {
        p.fillRect(QRectF(QPointF(0, 0), size()),
                   QColor::fromRgba(Widgets::KitColors::withAlpha(Widgets::KitColors::white,
                                                                  Widgets::WaitIndicator::kVeilAlpha)));
        paintChildren(p);
    }

private:
    QSizeF m_cover;
};

// The poll's column with the veil over it while sending.
class PollBody : public Element {
public:
    // The column must be the first child, as layout takes the front child for it. The raw veil
    // pointer is taken before the move; the child list owns the veil.
    PollBody(std::unique_ptr<Element> column, std::unique_ptr<PollVeil> veil)
    {
        add(std::move(column));
        if (veil) {
            m_veil = veil.get();
            add(std::move(veil));
        }
    }
    QSizeF layout(double width) override
    {
        const QSizeF s = m_children.front()->layout(width);
        m_children.front()->setPos({0, 0});
        // The veil takes the column's size and has no say in the result, so the poll keeps its
        // height when sending starts or ends.
        if (m_veil) {
            m_veil->cover(s);
            m_veil->layout(width);
            m_veil->setPos({0, 0});
        }
        setSize(s);
        return s;
    }

private:
    PollVeil* m_veil = nullptr;
};

// Wraps the selected part of a text for copying: "Yes" selected whole, with prefix "  * " and
// newLine set, gives "  * Yes" and a line break. An empty selection gives nullopt, so no bare
// prefix is copied.
History::ChatTextContentProvider prefixed(QString prefix, bool newLine)
{
    return [prefix, newLine](const QString& text, int start, int end) -> std::optional<QString> {
        if (end <= start) return std::nullopt;
        return prefix + text.mid(start, end - start) + (newLine ? QStringLiteral("\n") : QString());
    };
}

} // namespace

// Rounds to whole tenths first, so the test for a whole percentage works on an integer value. 1 of
// 3 gives 333 tenths and "33.3%"; 1 of 2 gives 500 and "50%". Zero voters is answered early to
// avoid the division.
QString UIPollState::percentText(uint32_t counter, uint32_t voters)
{
    if (voters == 0) return QStringLiteral("0%");
    const double v = double(counter) / double(voters) * 100.0;
    const double tenths = std::floor(v * 10.0 + 0.5);
    if (std::fmod(tenths, 10.0) == 0.0) return QString::number(int64_t(tenths / 10.0)) + QLatin1Char('%');
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('%');
}

// Sets one bit per chosen option: options 0 and 2 give 1 + 4 = 5. A repeated index changes
// nothing, and the range test keeps the shift within the 32 bits.
uint32_t UIPollState::_makeAnswerValue(const std::vector<int>& answers)
{
    uint32_t mask = 0;
    for (int i : answers)
        if (i >= 0 && i < kVotableOptions) mask |= uint32_t(1) << i;
    return mask;
}

// The reverse of _makeAnswerValue: 5 gives options 0 and 2, in ascending order whatever the order
// of the taps.
std::vector<int> UIPollState::_parseMyAnswers(uint32_t mask)
{
    std::vector<int> out;
    for (int i = 0; i < kVotableOptions; ++i)
        if (mask & (uint32_t(1) << i)) out.push_back(i);
    return out;
}

QString UIPollState::votesText(uint32_t voters)
{
    return QString::number(voters) + (voters <= 1 ? QStringLiteral(" Vote") : QStringLiteral(" Votes"));
}

// Old values are cleared first, so a message without a handle ends up with no counters and no
// vote; the option rows read a missing counter as zero.
void UIPollState::_reloadResults(const PollMessage& item)
{
    _counts.clear();
    _votersCount = 0;
    _myAnswers = 0;
    const ZazPollInfo& poll = pollOf(item);
    if (tkd_zaz_msg* h = item.message->handle()) {
        const uint64_t me = item.context ? item.context->myUID() : 0;
        const tkd_zaz_PollResults r = item.ui().zaz.msg_pollResults(h, me);
        // The mask and the counters mean nothing past the 30 options that take part.
        _votersCount = r.votersCount;
        // Keeps bits 0 to 29 and drops the two above, which stand for no votable option.
        _myAnswers = r.myVotes & ((uint32_t(1) << kVotableOptions) - 1);
        const int n = std::min<int>(int(poll.options.size()), kVotableOptions);
        for (int i = 0; i < n; ++i) _counts.push_back(r.data[i]);
    }
    _answers.clear();
    // Once the user's vote is in the results it replaces the local choice and ends the sending
    // state. Without one, _isSending is left as it is, so a reload for another reason does not
    // lift the veil early.
    if (hasVoted()) {
        _answers = _parseMyAnswers(_myAnswers);
        _isSending = false;
        return;
    }
    // Brings back options ticked but not yet submitted; they are kept outside this object, under
    // the message's ts.
    auto& saved = PollMessage::savedAnswers(item.ui());
    if (auto it = saved.find(item.message->ts); it != saved.end()) _answers = it->second;
}

// Taps are ignored after a vote, while one is on its way, in search, and for an index outside the
// options or past the votable ones.
void UIPollState::choose(PollMessage& item, int option)
{
    if (hasVoted() || _isSending || option < 0 || option >= kVotableOptions || item.isSearchContext()) return;
    if (option >= int(pollOf(item).options.size())) return;
    if (!pollOf(item).isMultiple) {
        _answers.push_back(option);
        _sendVote(item);
        return;
    }
    // Several answers toggle, and _answers and the saved copy change together so that a reload
    // restores the same ticks. Tapping 0, 2 and 0 again leaves just 2; an emptied saved entry is
    // removed.
    auto& saved = PollMessage::savedAnswers(item.ui());
    const uint64_t id = item.message->ts;
    if (auto it = std::find(_answers.begin(), _answers.end(), option); it != _answers.end()) {
        _answers.erase(it);
        if (auto s = saved.find(id); s != saved.end()) {
            std::erase(s->second, option);
            if (s->second.empty()) saved.erase(s);
        }
    } else {
        _answers.push_back(option);
        saved[id].push_back(option);
    }
    item.rebuildLater();
}

// The saved choice is dropped here, and _answers alone supplies the mask. The vote travels as the
// message's emoji value. _isSending is set before the rebuild, since build reads it to decide on
// the veil.
void UIPollState::_sendVote(PollMessage& item)
{
    PollMessage::savedAnswers(item.ui()).erase(item.message->ts);
    const auto chat = item.context ? item.context->chat : nullptr;
    const uint32_t mask = _makeAnswerValue(_answers);
    // Nothing to send, or nowhere to send it: no veil waits for an answer that cannot come.
    _isSending = chat && item.message->handle() && mask != 0;
    if (_isSending) chat->setMsgEmoji(item.message->handle(), mask);
    item.rebuildLater();
}

// Finds the widest line. An option adds 60 to its text (two insets of 15, a gap of 10 and the mark
// of 20) and 30 more after voting, so a text of 100 needs 160, then 190, before clamping. Options
// are measured in semibold, the face used for the user's own answers.
double UIPollState::intrinsicWidth(const PollMessage& item) const
{
    const ZazPollInfo& poll = pollOf(item);
    double w = QFontMetricsF(KitFont::semibold(16)).horizontalAdvance(poll.question);
    const QFontMetricsF option(KitFont::semibold(16));
    for (const QString& o : poll.options)
        w = std::max(w, option.horizontalAdvance(o) + 2 * kRowInset + 10 + kMarkSize + (hasVoted() ? 30 : 0));
    return std::clamp(std::ceil(w), kMinWidth, kMaxWidth);
}

std::unique_ptr<Element> UIPollState::_buildCheckBox(PollMessage& item, bool checked) const
{
    auto circle = std::make_unique<PaintElement>(QSizeF(kMarkSize, kMarkSize), [checked](QPainter& p, const QSizeF& s) {
        p.setRenderHint(QPainter::Antialiasing);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(MsgColors::accent));
            p.drawEllipse(QRectF(QPointF(0, 0), s));
        } else {
            p.setPen(QPen(QColor(kCheckBoxBorder), 3));
            p.setBrush(Qt::NoBrush);
            // The pen is 3 wide and centred on its path, so an inset of 1.5 keeps the whole stroke
            // inside the 20 by 20 mark.
            p.drawEllipse(QRectF(QPointF(1.5, 1.5), s - QSizeF(3, 3)));
        }
    });
    if (!checked) return circle;
    auto stack = std::make_unique<StackElement>(std::move(circle));
    stack->over(std::make_unique<Elements::Icon>(item.ui(), QStringLiteral("assets/img/check.svg"), QSizeF(12, 12),
                                                 QColor(Qt::white)),
                [](const QSizeF& base, const QSizeF& own) {
                    return QPointF((base.width() - own.width()) / 2, (base.height() - own.height()) / 2);
                });
    return stack;
}

std::unique_ptr<Element> UIPollState::_buildOption(PollMessage& item, int i, const QString& optionText)
{
    // Options past the votable limit are still listed, but get neither a check box nor a
    // percentage and take no taps.
    const bool votable = i < kVotableOptions;
    const bool voted = hasVoted();
    const bool mine = voted && std::find(_answers.begin(), _answers.end(), i) != _answers.end();
    const bool showsResult = voted && votable;

    auto text = History::ChatText::text(optionText, MsgText::style(mine ? KitFont::semibold(16) : KitFont::regular(16),
                                                                   QColor(MsgColors::text)));
    text.softWrap = false;
    text.overflow = History::ChatTextOverflow::fade;
    text.selectionCursor = false;
    // Before voting the option's text ends the copied line. After it, a votable option is followed
    // by its percentage, which adds the line break instead, as in "  * Yes    - 50%".
    text.selectedContentProvider = prefixed(QStringLiteral("  * "), !voted);
    auto label = FlexElement::row();
    label->add(MsgText::build(item, History::SelectionKey::pollOption(i), std::move(text)), Align::center, true);
    if (mine)
        label->add(std::make_unique<Elements::Icon>(item.ui(), QStringLiteral("assets/img/check.svg"),
                                                    QSizeF(kMarkSize, kMarkSize), QColor(MsgColors::accent)),
                   Align::center);

    auto row = FlexElement::row();
    row->fill();
    row->add(std::make_unique<Elements::FixedBox>(QSizeF(kRowInset, kRowHeight)));
    // The label takes the row's room, so the check box or the percentage sits at the right edge.
    auto labelBox = std::make_unique<BoxElement>(std::move(label));
    labelBox->fillWidth();
    row->add(std::move(labelBox), Align::center, true);
    row->add(std::make_unique<Elements::FixedBox>(QSizeF(10, 0)));
    if (showsResult) {
        const uint32_t count = size_t(i) < _counts.size() ? _counts[i] : 0;
        auto pct = History::ChatText::text(percentText(count, _votersCount),
                                           MsgText::style(mine ? KitFont::semibold(16) : KitFont::regular(16),
                                                          QColor(MsgColors::text)));
        pct.softWrap = false;
        pct.textAlign = Qt::AlignRight;
        pct.selectedContentProvider = prefixed(QStringLiteral("    - "), true);
        row->add(MsgText::build(item, History::SelectionKey::pollResult(i), std::move(pct)), Align::center);
    } else if (!voted && votable) {
        const bool checked = std::find(_answers.begin(), _answers.end(), i) != _answers.end();
        row->add(_buildCheckBox(item, checked), Align::center);
    }
    row->add(std::make_unique<Elements::FixedBox>(QSizeF(kRowInset, kRowHeight)));

    auto ground = std::make_unique<BoxElement>(std::move(row));
    ground->ground(Qt::white, Corners::all(8)).fillWidth();
    // With no voters there is no bar and no division. Otherwise the bar covers the option's share
    // of the row: 1 of 4 voters on a width of 200 fills 50. The cap at 1 keeps it inside the row.
    if (showsResult && _votersCount > 0) {
        const uint32_t count = size_t(i) < _counts.size() ? _counts[i] : 0;
        const double fraction = std::min(1.0, double(count) / double(_votersCount));
        ground->decoration([fraction](QPainter& p, const QRectF& r) {
            if (fraction <= 0) return;
            QPainterPath path;
            path.addRoundedRect(QRectF(r.topLeft(), QSizeF(r.width() * fraction, r.height())), 8, 8);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(path, QColor::fromRgba(kResultBar));
        });
    }
    if (!voted && votable && !item.isSearchContext()) {
        Elements::Interaction act;
        act.cursor = Qt::PointingHandCursor;
        PollMessage* owner = &item;
        // The handler keeps plain pointers to this state and the message, so both must outlive the
        // row.
        act.onClick = [this, owner, i] { choose(*owner, i); };
        ground->setInteraction(std::move(act));
    }
    auto spaced = std::make_unique<BoxElement>(std::move(ground));
    spaced->padding({0, 5, 0, 5}).fillWidth();
    return spaced;
}

std::unique_ptr<Element> UIPollState::_buildSubmit(PollMessage& item)
{
    // Submit needs at least one ticked option; until then it is drawn at about half opacity and
    // has no click handler.
    const bool enabled = !_isSending && !_answers.empty();
    const int alpha = enabled ? 255 : 127;
    QColor fg(MsgColors::accent);
    fg.setAlpha(alpha);
    auto label = std::make_unique<Elements::Label>(QStringLiteral("Submit"), KitFont::semibold(14), fg);
    auto button = std::make_unique<BoxElement>(std::make_unique<Elements::FixedBox>(QSizeF(72, 32), std::move(label)));
    button->ground(QColor::fromRgba(Widgets::KitColors::withAlpha(Widgets::KitColors::white, alpha)), Corners::all(16));
    if (enabled && !item.isSearchContext()) {
        Elements::Interaction act;
        act.cursor = Qt::PointingHandCursor;
        PollMessage* owner = &item;
        act.onClick = [this, owner] { _sendVote(*owner); };
        button->setInteraction(std::move(act));
    }
    auto spaced = std::make_unique<BoxElement>(std::move(button));
    spaced->padding({0, 5, 0, 0});
    return spaced;
}

// Builds from the state as it stands and does not reload it, so _reloadResults has to run first
// for fresh results.
std::unique_ptr<Element> UIPollState::build(PollMessage& item)
{
    const ZazPollInfo& poll = pollOf(item);
    auto column = FlexElement::column();
    column->fill();

    auto question =
        History::ChatText::text(poll.question, MsgText::style(KitFont::semibold(16), QColor(MsgColors::text)));
    column->add(MsgText::build(item, History::SelectionKey::kPollQuestion, std::move(question)));
    column->add(std::make_unique<Elements::FixedBox>(QSizeF(0, 10)));
    for (int i = 0; i < int(poll.options.size()); ++i) column->add(_buildOption(item, i, poll.options[i]));
    if (poll.isMultiple && !hasVoted()) column->add(_buildSubmit(item), Align::center);
    if (hasVoted()) {
        auto box = std::make_unique<BoxElement>(std::make_unique<Elements::Label>(votesText(_votersCount),
                                                                                  KitFont::regular(14),
                                                                                  QColor(MsgColors::grey)));
        box->padding({0, 5, 0, 0});
        column->add(std::move(box));
    }
    if (poll.textProvided) {
        auto box = std::make_unique<BoxElement>(TextMessage::buildMainText(item, false));
        box->padding({0, 8, 0, 0});
        column->add(std::move(box));
    }
    // The same value serves as lower and upper limit, which fixes the width whatever the column
    // itself would take.
    const double w = intrinsicWidth(item);
    auto sized = std::make_unique<PollConstrainedBox>(std::move(column), w, w);
    return std::make_unique<PollBody>(std::move(sized), _isSending ? std::make_unique<PollVeil>(item.ui()) : nullptr);
}

} // namespace Tallik::Chat::Messages
