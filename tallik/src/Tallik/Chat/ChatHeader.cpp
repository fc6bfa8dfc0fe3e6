#include "Tallik/Chat/ChatHeader.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Chat {

using namespace Widgets;

namespace {

void linkTo(QWidget* w, const std::function<void()>& onTap)
{
    if (!onTap) return;
    Link::Options options;
    options.onTap = onTap;
    Link::attach(w, options);
}

// Sizes the avatar (a tap opens the profile) for the row; the row's margins take the overhang of
// its ring and status dot, so that the header keeps its height.
void fitAvatar(QHBoxLayout* row, QWidget* avatar, const std::function<void()>& openProfile)
{
    if (avatar->minimumSize() != avatar->maximumSize() || avatar->minimumSize().isEmpty())
        avatar->setFixedSize(ChatHeader::kAvatarSize, ChatHeader::kAvatarSize);
    const int extra = std::clamp(avatar->height() - ChatHeader::kAvatarSize, 0, 12);
    row->setContentsMargins(16, 12 - extra / 2, 16, 12 - (extra - extra / 2));
    linkTo(avatar, openProfile);
}

// The row with the avatar at its start.
QHBoxLayout* headerRow(QWidget* header, QWidget* avatar, const std::function<void()>& openProfile)
{
    header->setObjectName("chatHeader");
    auto* row = new QHBoxLayout(header);
    row->setSpacing(0);
    fitAvatar(row, avatar, openProfile);
    row->addWidget(avatar);
    row->addSpacing(12);
    return row;
}

// Shows a widget just put into a header on screen.
void reveal(QWidget* header, QWidget* w)
{
    if (w && w->isHidden() && header->isVisible()) w->show();
}

QWidget* centredText(const QString& text, const QFont& font, QRgb color)
{
    QLabel* label = KitLabel::make(text, font, QColor::fromRgba(color));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// An oval button with a centred semibold word.
QWidget* ovalButton(QSize size, QRgb fill, const QString& word, int px, QRgb color, const std::function<void()>& tap,
                    const QString& name)
{
    auto* oval = new OvalLink(size.width(), size.height(), QColor::fromRgba(fill),
                              centredText(word, KitFont::semibold(px), color), tap);
    oval->setObjectName(name);
    return oval;
}

} // namespace

ChatHeader::ChatHeader(TKD::UiContext& ctx, QWidget* avatar, const Facts& facts, const Actions& actions,
                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_actions(actions)
{
    m_row = headerRow(this, avatar, actions.openProfile);
    m_avatar = avatar;

    auto* texts = new QWidget(this);
    texts->setObjectName("chatHeader.texts");
    m_texts = new QVBoxLayout(texts);
    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(2);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(2);
    m_title = new FadeText(facts.title, TextLook{18, QFont::DemiBold, KitColors::darkText}, texts);
    m_title->setObjectName("chatHeader.title");
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch(1);
    m_texts->addLayout(m_titleRow);
    linkTo(texts, actions.openProfile);
    m_row->addWidget(texts, 1);
    m_tail = new QHBoxLayout;
    m_tail->setContentsMargins(0, 0, 0, 0);
    m_tail->setSpacing(0);
    m_row->addLayout(m_tail);
    setFacts(facts);
}

void ChatHeader::dropWidget(QWidget*& w)
{
    if (!w) return;
    // Its own tap may be running: it goes once that returns, and no longer answers to its name.
    w->setObjectName(QString());
    w->hide();
    w->deleteLater();
    w = nullptr;
}

void ChatHeader::setAvatar(QWidget* avatar)
{
    if (!m_row || !avatar || avatar == m_avatar) return;
    const int at = std::max(m_row->indexOf(m_avatar), 0);
    QWidget* old = m_avatar;
    dropWidget(old);
    fitAvatar(m_row, avatar, m_actions.openProfile);
    m_row->insertWidget(at, avatar);
    m_avatar = avatar;
    reveal(this, avatar);
}

void ChatHeader::setFacts(const Facts& facts)
{
    if (!m_title) return;
    m_title->setText(facts.title);
    if (facts.verified && !m_verified) {
        m_verified = VerifiedInfo::mark(m_ctx, "chatHeader.verified");
        m_titleRow->insertWidget(1, m_verified);
        reveal(this, m_verified);
    } else if (!facts.verified) {
        dropWidget(m_verified);
    }
    if (facts.subtitle.isEmpty()) {
        QWidget* sub = m_subtitle;
        dropWidget(sub);
        m_subtitle = nullptr;
    }
    if (!facts.subtitle.isEmpty()) {
        const QColor colour = QColor::fromRgba(facts.subtitleOngoing ? KitColors::green : KitColors::grey);
        if (!m_subtitle) {
            m_subtitle = KitLabel::make(facts.subtitle, KitFont::regular(14), colour);
            m_subtitle->setObjectName("chatHeader.subtitle");
            m_texts->addWidget(m_subtitle);
            reveal(this, m_subtitle);
        } else if (m_subtitleOngoing != facts.subtitleOngoing) {
            // A meeting that starts or ends recolours the line in place: a press on it goes on.
            QPalette pal = m_subtitle->palette();
            pal.setColor(QPalette::WindowText, colour);
            m_subtitle->setPalette(pal);
        }
        m_subtitleOngoing = facts.subtitleOngoing;
        m_subtitle->setText(facts.subtitle);
    }

    if (!facts.blocked)
        dropWidget(m_blocked);
    else if (!m_blocked)
        m_blocked = ovalButton({57, 21}, KitColors::lightGreyFill, "BLOCKED", 11, KitColors::red, m_actions.askUnblock,
                               "chatHeader.blocked");
    const bool join = facts.member && facts.hasCall && !facts.joined;
    const bool call = facts.member && !facts.hasCall && facts.canStartCall;
    if (!join)
        dropWidget(m_join);
    else if (!m_join)
        m_join = ovalButton({110, 30}, KitColors::green, "Join", 14, KitColors::white, m_actions.startCall,
                            "chatHeader.join");
    if (!call || m_callable != facts.callable) dropWidget(m_call);
    if (call && !m_call) {
        auto* phone = facts.callable ? new AssetIcon(m_ctx, "assets/img/phone.svg", QSize(20, 20), std::nullopt,
                                                     m_actions.startCall)
                                     : new AssetIcon(m_ctx, "assets/img/phone.svg", QSize(20, 20),
                                                     QColor::fromRgba(KitColors::lineGrey), {});
        phone->setObjectName("chatHeader.call");
        if (!facts.callable) {
            phone->setEnabled(false);
            phone->setToolTip("This contact has no phone number to call");
        }
        m_call = phone;
    }
    m_callable = facts.callable;
    if (!facts.member) {
        dropWidget(m_menu);
    } else if (!m_menu) {
        auto* dots =
            new AssetIcon(m_ctx, "assets/img/dots-vertical.svg", QSize(20, 20), std::nullopt, m_actions.showOptions);
        dots->setObjectName("chatHeader.options");
        m_menu = dots;
    }
    placeTail();
}

void ChatHeader::placeTail()
{
    // The kept widgets are only placed again: nothing of theirs changes.
    while (QLayoutItem* item = m_tail->takeAt(0)) delete item;
    if (m_blocked) {
        m_tail->addSpacing(16);
        m_tail->addWidget(m_blocked, 0, Qt::AlignVCenter);
        m_tail->addSpacing(16);
    }
    if (m_join) m_tail->addWidget(m_join, 0, Qt::AlignVCenter);
    if (m_call) m_tail->addWidget(m_call, 0, Qt::AlignVCenter);
    if (m_menu) {
        m_tail->addSpacing(16);
        m_tail->addWidget(m_menu, 0, Qt::AlignVCenter);
    }
    for (QWidget* w : {m_blocked, m_join, m_call, m_menu}) reveal(this, w);
}

ChatHeader::ChatHeader(TKD::UiContext& ctx, QWidget* avatar, QWidget* searchInput, const Actions& actions,
                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_actions(actions)
{
    m_avatar = avatar;
    QHBoxLayout* row = headerRow(this, avatar, actions.openProfile);
    row->addWidget(searchInput, 1);
    row->addSpacing(16);
    QAbstractButton* close = Button::roundClose(ctx, actions.closeSearch, this);
    close->setObjectName("chatHeader.closeSearch");
    m_close = close;
    row->addWidget(close, 0, Qt::AlignVCenter);
}

void ChatHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(KitColors::lineGrey));
}

} // namespace Tallik::Chat
