/*
 * Builds the scrolling list of people shown in a members tooltip. The ids are first split into two
 * groups, then each is looked up in the selected persona's contacts and turned into a row, and at
 * the end the list's own size hint decides the size of the scroll area around it. Nothing is kept
 * between calls, so a later change of contacts shows only in a newly built tooltip.
 */
#include "Tallik/Chat/MembersTooltip.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Chat {

namespace {

// The row is made without a parent; adding it to the column's layout gives it one. Under a title
// the rows carry all their spacing above them (16 and 0), otherwise it is shared evenly (8 and 8).
QWidget* row(TKD::UiContext& ctx, const TKD::Zaz::ZazContact& contact, bool titled)
{
    auto* w = new QWidget;
    w->setObjectName("membersTooltipRow");
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, titled ? 16 : 8, 16, titled ? 0 : 8);
    h->setSpacing(0);
    const double a = MembersTooltip::kAvatar;
    h->addWidget(Widgets::Avatar2::buildWidget(ctx, Widgets::ContactAvatar::avatarInfo(contact), a, a));
    h->addSpacing(MembersTooltip::kNameGap);
    auto* name = new Widgets::FadeText(contact.displayName(),
                                       Widgets::TextLook{14, QFont::Normal, Widgets::KitColors::darkText});
    // The stretch gives the name the width left over by the avatar and the mark.
    h->addWidget(name, 1);
    if (contact.flags() & TKD::Zaz::ZazContact::kVerified) {
        h->addSpacing(MembersTooltip::kVerifyGap);
        h->addWidget(new Widgets::AssetIcon(ctx, QStringLiteral("assets/img/verify.svg"),
                                            QSize(MembersTooltip::kVerify, MembersTooltip::kVerify)));
    }
    return w;
}

} // namespace

// Both groups keep the order of uids, and an id given twice gets two rows. With uids 5, 7, 9,
// skipUID 7 and uidsTop holding 9, the result is (9) and (5). Without uidsTop everything lands in
// the bottom group.
std::pair<std::vector<uint64_t>, std::vector<uint64_t>> MembersTooltip::groups(const std::vector<uint64_t>& uids,
                                                                               const Options& options)
{
    std::vector<uint64_t> top, bottom;
    for (uint64_t uid : uids) {
        // The default skipUID is 0, so an id of 0 gets no row unless another id is skipped.
        if (uid == options.skipUID) continue;
        if (options.uidsTop && options.uidsTop->count(uid))
            top.push_back(uid);
        else
            bottom.push_back(uid);
    }
    return {top, bottom};
}

QWidget* MembersTooltip::build(TKD::UiContext& ctx, const std::vector<uint64_t>& uids, const Options& options)
{
    const auto [top, bottom] = groups(uids, options);
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
    const auto contacts = persona ? persona->contactsList() : nullptr;
    // An id without a contact, or no selected persona at all, falls back to the empty contact, so
    // the row still appears and the callers below can dereference the result.
    auto contactOf = [&](uint64_t uid) {
        std::shared_ptr<TKD::Zaz::ZazContact> c = contacts ? contacts->needForUser(uid) : nullptr;
        return c ? c : TKD::Zaz::ZazContact::empty(ctx);
    };
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool titled = options.title.has_value();
    if (titled) {
        auto* title = new QLabel(*options.title);
        title->setObjectName("membersTooltipTitle");
        Widgets::TextLook{14, QFont::DemiBold, Widgets::KitColors::grey}.apply(title);
        column->addWidget(title);
    }
    for (uint64_t uid : top) column->addWidget(row(ctx, *contactOf(uid), titled));
    // The line only separates: with one group empty there is nothing to divide.
    if (!top.empty() && !bottom.empty()) {
        auto* divider = new QFrame;
        divider->setObjectName("membersTooltipDivider");
        divider->setFixedHeight(1);
        divider->setStyleSheet("background: " + Widgets::KitColors::css(Widgets::KitColors::paleDivider) + ";");
        column->addWidget(divider);
    }
    for (uint64_t uid : bottom) column->addWidget(row(ctx, *contactOf(uid), titled));

    auto* scroll = new QScrollArea;
    scroll->setObjectName("membersTooltip");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the body; the scroll area itself is returned without a
    // parent, so the caller has to place or delete it.
    scroll->setWidget(body);
    // The hint is read once all rows are in, or it would be too small. A hint of 400 x 600 ends as
    // 320 x 450, one of 150 x 90 as 200 x 90.
    const QSize hint = body->sizeHint();
    scroll->setFixedWidth(std::clamp(hint.width(), kMinWidth, kMaxWidth));
    scroll->setFixedHeight(std::min(hint.height(), kMaxHeight));
    return scroll;
}

} // namespace Tallik::Chat
