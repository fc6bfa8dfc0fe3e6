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

// The row with the avatar (a tap opens the profile) at its start.
QHBoxLayout* headerRow(QWidget* header, QWidget* avatar, const std::function<void()>& openProfile)
{
    header->setObjectName("chatHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(0);
    // An avatar of fixed size keeps it (its ring and status dot may reach beyond the picture); the
    // margins take the overhang, so that the header keeps its height.
    if (avatar->minimumSize() != avatar->maximumSize() || avatar->minimumSize().isEmpty())
        avatar->setFixedSize(ChatHeader::kAvatarSize, ChatHeader::kAvatarSize);
    const int extra = std::clamp(avatar->height() - ChatHeader::kAvatarSize, 0, 12);
    row->setContentsMargins(16, 12 - extra / 2, 16, 12 - (extra - extra / 2));
    linkTo(avatar, openProfile);
    row->addWidget(avatar);
    row->addSpacing(12);
    return row;
}

QWidget* centredText(const QString& text, const QFont& font, QRgb color)
{
    QLabel* label = KitLabel::make(text, font, QColor::fromRgba(color));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ChatHeader::ChatHeader(TKD::UiContext& ctx, QWidget* avatar, const Facts& facts, const Actions& actions,
                       QWidget* parent)
    : QWidget(parent)
{
    QHBoxLayout* row = headerRow(this, avatar, actions.openProfile);

    auto* texts = new QWidget(this);
    texts->setObjectName("chatHeader.texts");
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    auto* title = new FadeText(facts.title, TextLook{18, QFont::DemiBold, KitColors::darkText}, texts);
    title->setObjectName("chatHeader.title");
    titleRow->addWidget(title);
    if (facts.verified) titleRow->addWidget(VerifiedInfo::mark(ctx, "chatHeader.verified"));
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    if (!facts.subtitle.isEmpty()) {
        QLabel* sub =
            KitLabel::make(facts.subtitle, KitFont::regular(14),
                           QColor::fromRgba(facts.subtitleOngoing ? KitColors::green : KitColors::grey), texts);
        sub->setObjectName("chatHeader.subtitle");
        column->addWidget(sub);
    }
    linkTo(texts, actions.openProfile);
    row->addWidget(texts, 1);

    if (facts.blocked) {
        auto* oval = new OvalLink(57, 21, QColor::fromRgba(KitColors::lightGreyFill),
                                  centredText("BLOCKED", KitFont::semibold(11), KitColors::red), actions.askUnblock);
        oval->setObjectName("chatHeader.blocked");
        m_blocked = oval;
        row->addSpacing(16);
        row->addWidget(oval, 0, Qt::AlignVCenter);
        row->addSpacing(16);
    }
    if (!facts.member) return;
    if (facts.hasCall) {
        if (!facts.joined) {
            auto* join = new OvalLink(110, 30, QColor::fromRgba(KitColors::green),
                                      centredText("Join", KitFont::semibold(14), KitColors::white), actions.startCall);
            join->setObjectName("chatHeader.join");
            m_join = join;
            row->addWidget(join, 0, Qt::AlignVCenter);
        }
    } else if (facts.canStartCall) {
        auto* phone =
            facts.callable
                ? new AssetIcon(ctx, "assets/img/phone.svg", QSize(20, 20), std::nullopt, actions.startCall)
                : new AssetIcon(ctx, "assets/img/phone.svg", QSize(20, 20), QColor::fromRgba(KitColors::lineGrey), {});
        phone->setObjectName("chatHeader.call");
        if (!facts.callable) {
            phone->setEnabled(false);
            phone->setToolTip("This contact has no phone number to call");
        }
        m_call = phone;
        row->addWidget(phone, 0, Qt::AlignVCenter);
    }
    row->addSpacing(16);
    auto* dots = new AssetIcon(ctx, "assets/img/dots-vertical.svg", QSize(20, 20), std::nullopt, actions.showOptions);
    dots->setObjectName("chatHeader.options");
    m_menu = dots;
    row->addWidget(dots, 0, Qt::AlignVCenter);
}

ChatHeader::ChatHeader(TKD::UiContext& ctx, QWidget* avatar, QWidget* searchInput, const Actions& actions,
                       QWidget* parent)
    : QWidget(parent)
{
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
