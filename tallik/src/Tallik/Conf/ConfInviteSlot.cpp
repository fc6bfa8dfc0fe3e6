/*
 * Builds the tile's body for one of three situations and fits it to the tile. lookUp() gets the
 * cached invite entry and listens to it, link() reads the URL from it, and rebuild() makes new
 * widgets or updates those it has. Changes of the entry, the side panel and the copied mark run
 * through rebuild(), while a resize goes straight to fitLink(). m_link, m_linkBox and m_checkMark
 * point into the current body and are cleared before a new one is made.
 */
#include "Tallik/Conf/ConfInviteSlot.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPICacheEntry.h"
#include "TKD/Zaz/Api/ZazAPIGetInviteInfo.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Conf/TapArea.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Conf {

namespace {

using TKD::Zaz::Api::ZazAPIGetInviteInfo;

constexpr int kTextPx = 14;

// The colour is written as #AARRGGBB, which Qt style sheets read with its alpha: 0xFFFFFFFF
// becomes #ffffffff, opaque white.
QString textStyle(QRgb color, int px)
{
    return QString("color: %1; font-size: %2px; background: transparent;")
        .arg(QColor::fromRgba(color).name(QColor::HexArgb))
        .arg(px);
}

QLabel* text(const QString& s, const QString& name, QRgb color = 0xFFFFFFFF)
{
    auto* l = new QLabel(s);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(textStyle(color, kTextPx));
    return l;
}

QWidget* linkText(const QString& s, const QString& name, std::function<void()> onTap)
{
    auto* t = new TapArea(std::move(onTap));
    t->setObjectName(name);
    auto* l = new QHBoxLayout(t);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(s);
    label->setStyleSheet("color: #6897F0; font-size: 14px; background: transparent;");
    // The label lets the mouse through, so a press on the words lands on the TapArea around it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(label);
    return t;
}

} // namespace

ConfInviteSlot::ConfInviteSlot(TKD::UiContext& ctx, ConfState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_check(ctx.scheduler(), kCheckFadeMs, 1.0, [this] {
          applyCheckOpacity();
      })
{
    setObjectName("confInviteSlot");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    m_state.addListener(this);
    lookUp();
    rebuild();
}

// When the cache hands back the entry already held, its listener stays and nothing is rebuilt. For
// another entry the old listener is removed while m_entry still points at its owner. The
// constructor calls this before there is a body, hence the last test.
void ConfInviteSlot::lookUp()
{
    auto entry = ZazAPIGetInviteInfo::fromCache(m_ctx, m_state.call()->localPersonaUID());
    if (entry == m_entry) return;
    if (m_entry) m_entry->removeListener(m_entryListener);
    m_entryListener.reset();
    m_entry = std::move(entry);
    if (m_entry) m_entryListener = m_entry->createListener([this] { rebuild(); });
    if (m_body) rebuild();
}

// The timer's callback and the entry's listener capture this tile, so both are undone before it
// goes.
ConfInviteSlot::~ConfInviteSlot()
{
    if (m_copiedTimer) m_ctx.scheduler().cancel(m_copiedTimer);
    if (m_entry) m_entry->removeListener(m_entryListener);
    m_state.delListener(this);
}

QString ConfInviteSlot::link() const
{
    const auto info = m_entry ? m_entry->valueAs<ZazAPIGetInviteInfo>() : nullptr;
    return info ? info->url() : QString();
}

// Each copy starts the wait anew: after copies at 0 s and 3 s the mark begins to fade at 8 s.
void ConfInviteSlot::copy()
{
    if (QClipboard* c = QApplication::clipboard()) c->setText(link());
    m_copied = true;
    m_check.animateTo(1);
    if (m_copiedTimer) m_ctx.scheduler().cancel(m_copiedTimer);
    m_copiedTimer = m_ctx.scheduler().after(kCopiedMs, [this] {
        // The id is cleared first, so that neither a later copy() nor the destructor cancels a
        // timer that has already run.
        m_copiedTimer = 0;
        m_copied = false;
        m_check.animateTo(0);
        rebuild();
    });
    rebuild();
}

// An open panel is asked to change its page; a closed one is opened on the invite page directly,
// which tells this tile too, so rebuild() runs inside the tap on "Invite".
void ConfInviteSlot::invite()
{
    if (m_state.isAttendeeShown())
        m_state.requestAttendeePage(ConfState::kInvitePage);
    else
        m_state.showAttendee(true, ConfState::kInvitePage);
}

void ConfInviteSlot::applyCheckOpacity()
{
    if (!m_checkMark) return;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_checkMark->graphicsEffect()))
        effect->setOpacity(m_check.value());
}

ConfInviteSlot::Shows ConfInviteSlot::shows() const
{
    if (m_state.isAttendeeShown() && m_state.attendeePage() == ConfState::kInvitePage) return Shows::Hint;
    return link().isEmpty() ? Shows::Waiting : Shows::Link;
}

void ConfInviteSlot::rebuild()
{
    // The same texts and controls take the new values in place: a selection in the link, the
    // pointer over "Copy" or "Invite" and a press under way stay.
    const Shows now = shows();
    if (m_body && now == m_shows) {
        // QLabel::setText() drops a selection, so it is called only when the link differs.
        if (m_link && m_link->text() != link()) {
            m_link->setText(link());
            fitLink();
        }
        applyCheckOpacity();
        return;
    }
    m_shows = now;
    m_link = nullptr;
    m_checkMark = nullptr;
    m_linkBox = nullptr;
    // The old body may hold the TapArea whose tap led here, so it leaves the tile now but is
    // deleted later, from the event loop.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* l = new QVBoxLayout(m_body);
    // Centred in the tile, the texts as wide as the tile: they wrap only where it is too narrow.
    l->addStretch(1);
    // This test and the one on the url have to match shows(), because m_shows decides at the next
    // call whether this body can stay.
    if (m_state.isAttendeeShown() && m_state.attendeePage() == ConfState::kInvitePage) {
        l->addWidget(text("Choose contact(s) to invite to this meeting from the panel on your right", "confInviteHint"));
    } else {
        l->addWidget(text("You are the only attendee in the meeting.\nShare link to invite attendees:", "confInviteAlone"));
        const QString url = link();
        if (url.isEmpty()) {
            l->addWidget(Widgets::WaitIndicator::build(m_ctx, 16), 0, Qt::AlignHCenter);
        } else {
            auto* box = new QWidget;
            box->setObjectName("confInviteLinkBox");
            box->setAttribute(Qt::WA_StyledBackground);
            box->setStyleSheet("#confInviteLinkBox { border: 1px solid #4D4E50; border-radius: 6px; }");
            auto* bl = new QHBoxLayout(box);
            // The link stays on one line; the box is scaled down to the tile's width instead.
            auto* u = new QLabel(url);
            u->setObjectName("confInviteLink");
            u->setAlignment(Qt::AlignCenter);
            u->setStyleSheet(textStyle(0xFFFFFFFF, kTextPx));
            u->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_link = u;
            m_linkBox = box;
            bl->addWidget(u, 1);
            auto* rule = new QWidget;
            rule->setObjectName("confInviteLinkRule");
            rule->setFixedWidth(1);
            rule->setAttribute(Qt::WA_StyledBackground);
            rule->setStyleSheet("#confInviteLinkRule { background: #4D4E50; }");
            bl->addWidget(rule);
            // The mark keeps its place and only fades in and out.
            auto* check = new Widgets::AssetIcon(m_ctx, "assets/img/check.svg", {16, 16});
            check->setObjectName("confInviteCopied");
            check->setGraphicsEffect(new QGraphicsOpacityEffect(check));
            m_checkMark = check;
            // A new opacity effect starts at Qt's default of 0.7, so the mark's current value is
            // written at once.
            applyCheckOpacity();
            bl->addWidget(check);
            bl->addWidget(linkText("Copy", "confInviteCopy", [this] { copy(); }));
            l->addWidget(box, 0, Qt::AlignHCenter);
        }
        auto* row = new QWidget;
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->addStretch(1);
        // One line: its pieces carry their own blanks.
        rl->setSpacing(0);
        QLabel* before = text("Or ", "confInviteOr");
        QLabel* after = text(" attendees manually", "confInviteManually");
        before->setWordWrap(false);
        after->setWordWrap(false);
        rl->addWidget(before);
        rl->addWidget(linkText("Invite", "confInviteInvite", [this] { invite(); }));
        rl->addWidget(after);
        rl->addStretch(1);
        l->addWidget(row);
    }
    l->addStretch(1);
    layout()->addWidget(m_body);
    m_body->show();
    fitLink();
}

void ConfInviteSlot::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fitLink();
}

// Measures the box at 14 px, then shrinks the text in proportion to its room. In a tile 424 wide
// the margins leave 400; if the box needs 500 and the link 400 of that, the rest takes 100 and the
// link gets 300. 14 * 300 / 400 is 10 in whole numbers, less 1 makes 9 px.
void ConfInviteSlot::fitLink()
{
    if (!m_link || !m_linkBox) return;
    // The minimum width and smaller font of the last call are undone first; otherwise the text
    // would be measured already shrunk and could not grow back in a wider tile.
    m_link->setMinimumWidth(0);
    m_link->setStyleSheet(textStyle(0xFFFFFFFF, kTextPx));
    m_linkBox->ensurePolished();
    m_link->ensurePolished();
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const int natural = m_linkBox->sizeHint().width();
    if (room > 0 && natural > room) {
        // The link's text takes what the box has beyond its copy controls and margins.
        const int others = natural - m_link->sizeHint().width();
        const int linkRoom = std::max(1, room - others);
        // The size stops at 6 px, and the inner max() prevents a division by zero for a link
        // without width.
        const int px = std::max(6, kTextPx * linkRoom / std::max(1, m_link->sizeHint().width()) - 1);
        m_link->setStyleSheet(textStyle(0xFFFFFFFF, px));
        m_link->ensurePolished();
    }
    // The layout never squeezes the link below its text.
    m_link->setMinimumWidth(m_link->sizeHint().width());
}

} // namespace Tallik::Conf
