/*
 * Offers the account's subscriptions as cards to which a verified name can be applied. The
 * constructor copies the subscriptions, createWidget lays the name above a scrolling column, and
 * entity builds each card. A tap replaces this page with the profile editor for that card's
 * subscription, so the name is only handed on here and nothing is saved.
 */
#include "Tallik/Identity/ApplyVerificationToEntity.h"

#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "Tallik/Identity/ProfileScreens.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::Identity {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;

// Without a current subscription list the page simply has no cards. The entries are held by value,
// so building the widget again shows the same set.
ApplyVerificationToEntity::ApplyVerificationToEntity(TKD::UiContext& ctx, QString verifiedName)
    : ViewPage(true), m_ctx(ctx), m_name(std::move(verifiedName))
{
    if (auto list = TKD::TkdSubscriptionList::current(ctx))
        for (int32_t i = 0; i < list->listSize(); ++i) m_subscriptions.push_back(list->at(i));
}

QWidget* ApplyVerificationToEntity::entity(const TKD::TkdSubscription& s)
{
    // shared_from_this needs the page to be owned by a shared_ptr already, so cards cannot be
    // built from the constructor. The weak pointer keeps a card from holding its page alive.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(12);
    // A service user's tile: the picture, else the initials of the name.
    h->addWidget(Widgets::Avatar::fill(m_ctx, 40, Widgets::AvatarType::Tallik, s.avatar.url, 40, 4, s.fullName));
    // At most two lines, cut with an ellipsis.
    auto* text = new Widgets::LinesLabel(s.fullName, Widgets::KitFont::regular(16),
                                         QColor::fromRgba(KitColors::darkText), 2, Qt::AlignLeft | Qt::AlignVCenter);
    text->setObjectName("identity.apply.entity.name");
    text->setWrapToWidth(true);
    h->addWidget(text, 1);
    // The match is exact, including case: for the verified name "Anna Lee" a subscription named
    // "Anna lee" gets no check mark.
    const bool same = s.fullName == m_name;
    if (same)
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-check.svg", {16, 16},
                                            QColor::fromRgba(KitColors::accent)));
    // The tap handler gets its own copies instead of reaching through the page, so the editor's
    // data does not depend on the page's members.
    TKD::UiContext& ctx = m_ctx;
    const QString verified = m_name;
    const TKD::TkdSubscription subscription = s;
    // A white card, tappable as a whole.
    auto* card = new Widgets::PanelCard(body, false, [weak, &ctx, verified, subscription] {
        // A tap after the page is gone does nothing; otherwise the lock keeps the page alive while
        // it replaces itself.
        if (auto self = weak.lock())
            self->replaceThisPage(ProfileScreens::editor(ctx, subscription, verified));
    });
    card->setObjectName("identity.apply.entity");
    card->setProperty("checked", same);
    return card;
}

QWidget* ApplyVerificationToEntity::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    // Equal stretches on both sides keep the name and its mark centred together.
    auto* head = new QHBoxLayout;
    head->addStretch(1);
    auto* name = PrivacyUi::text(m_name, KitColors::darkText, 18);
    name->setObjectName("identity.apply.name");
    head->addWidget(name);
    head->addWidget(Widgets::VerifiedInfo::mark(m_ctx));
    head->addStretch(1);
    v->addLayout(head);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    // Room for the cards' shadows.
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    // Keeps a few cards together at the top instead of spreading them over the height.
    column->setAlignment(Qt::AlignTop);
    for (const auto& s : m_subscriptions) column->addWidget(entity(s));
    scroll->setWidget(list);
    v->addWidget(scroll, 1);
    return w;
}

} // namespace Tallik::Identity
