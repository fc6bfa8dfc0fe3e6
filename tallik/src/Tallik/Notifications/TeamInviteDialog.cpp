/*
 * Shows a team invitation and lets the user answer it. The constructor takes the token from the
 * message's metadata, sends one request for the details and draws the first view; the request's
 * callback draws again, and state picks between loading, details and failure. Accept and Decline
 * start separate request objects, whose callback closes the dialog on success. The callbacks hold
 * the dialog by QPointer, since a reply can come after it is gone.
 */
#include "Tallik/Notifications/TeamInviteDialog.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Notifications/TeamInviteAcceptRequest.h"
#include "Tallik/Notifications/TeamInviteDeclineRequest.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Avatars/UserAvatar.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikUtils/TextUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Notifications {

using namespace Widgets;

namespace {

QWidget* framedBox(TKD::UiContext& ctx, const QString& avatarUrl, const QString& name, QWidget* below)
{
    auto* box = new QWidget;
    box->setObjectName("teamInviteBox");
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule names teamInviteBox, so the border does not repeat on the widgets inside.
    box->setStyleSheet("#teamInviteBox { border: 1px solid #E4E5E7; border-radius: 16px; }");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    TKD::TkdAvatarInfo avatar;
    avatar.url = avatarUrl;
    avatar.initials = TallikUtils::TextUtils::extractInitials(name);
    avatar.isTallik = true;
    Avatar2Style style;
    // Half of the 48 wide picture, which makes it a circle.
    style.borderRadius = 24;
    row->addWidget(Avatar2::buildWidget(ctx, avatar, 48, 48, style), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(KitLabel::make(name, KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    if (below) texts->addWidget(below);
    row->addLayout(texts, 1);
    return box;
}

} // namespace

TeamInviteDialog* TeamInviteDialog::show(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                         std::shared_ptr<TKD::Zaz::ZazMessage> message)
{
    auto* dialog = new TeamInviteDialog(ctx, std::move(chat), std::move(message));
    // The overlay holds the dialog from here on, which is why close goes through OverlayLayer too.
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

TeamInviteDialog::TeamInviteDialog(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                   std::shared_ptr<TKD::Zaz::ZazMessage> message, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_chat(std::move(chat)), m_message(std::move(message))
{
    setObjectName("teamInviteDialog");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (const auto* team = m_message ? m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>() : nullptr)
        m_token = team->msgInviteToken;
    // m_token stays empty when the message is null or carries no team metadata; the request goes
    // out all the same, and its result decides the view.
    QPointer<TeamInviteDialog> self(this);
    m_req = std::make_shared<GetTeamInfiteInfo>(ctx, m_token, [self] {
        if (self) self->rebuild();
    });
    // m_req has to be assigned before this point, because rebuild reads it through state. The call
    // to rebuild then draws what holds by that time: the loading view while the reply is out, or
    // the result if it came within send.
    m_req->send();
    rebuild();
}

TeamInviteDialog::State TeamInviteDialog::state() const
{
    // retcode counts once done is set; testing it earlier could take an unfinished request for a
    // loaded one.
    if (!m_req->done) return State::loading;
    return m_req->retcode == 0 ? State::loaded : State::failed;
}

void TeamInviteDialog::close()
{
    OverlayLayer::removeWidget(m_ctx, this);
}

QWidget* TeamInviteDialog::loaded()
{
    // rebuild calls this in the loaded state alone, so the fields of info come from a request that
    // ended with retcode 0.
    const GetTeamInfiteInfo& info = *m_req;
    const auto* team = m_message ? m_message->metaAs<TKD::Zaz::ZazTeamInviteInfo>() : nullptr;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(12);
    std::shared_ptr<TKD::Zaz::ZazUser> inviter;
    // The inviter is looked up by the sender's uid from the metadata. Without a client, persona,
    // users list or metadata inviter stays null, and the name below falls back.
    if (auto* client = TKD::Zaz::ZazClient::single(m_ctx))
        if (auto persona = client->selectedPersona(); persona && persona->usersList() && team)
            inviter = persona->usersList()->needUser(team->senderUid);
    UserAvatar::Options options;
    options.borderType = AvatarBorderType::none;
    options.showStatus = false;
    QWidget* inviterAvatar = UserAvatar::build(m_ctx, inviter, 65, 65, options);
    inviterAvatar->setObjectName("teamInviteInviter");
    column->addWidget(inviterAvatar, 0, Qt::AlignHCenter);
    // The user's own name is taken when its flags have the bit of value 2 set, else the sender's
    // name from the invitation. Without metadata either, the name is empty.
    const QString name = inviter && (inviter->flags() & 2) ? inviter->name() : (team ? team->senderName : QString());
    auto* invited =
        KitLabel::make(name + " invited you to join", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText));
    invited->setObjectName("teamInviteTitle");
    invited->setAlignment(Qt::AlignCenter);
    column->addWidget(invited);

    auto* members = new QWidget;
    auto* membersBox = new QVBoxLayout(members);
    membersBox->setContentsMargins(0, 0, 0, 0);
    membersBox->setSpacing(2);
    auto* count = KitLabel::make(QString::number(info.membersTotal) + " members", KitFont::regular(13),
                                 QColor::fromRgba(KitColors::darkText));
    count->setObjectName("teamInviteMembers");
    // The members' pictures overlap, each 10 to the right of the one before; the text follows them.
    QStringList pictures;
    // Empty addresses are dropped first, so they leave no hole: of three members where the second
    // has no picture, the other two sit at 0 and 10. The text still shows membersTotal, which does
    // not depend on the pictures.
    for (const QString& url : info.memberAvatarUrls)
        if (!url.isEmpty()) pictures << url;
    if (pictures.isEmpty()) {
        membersBox->addWidget(count);
    } else {
        // Its children are placed by hand, since a box layout would set the pictures side by side
        // instead of overlapping them.
        auto* line = new QWidget;
        line->setObjectName("teamInviteMemberLine");
        line->setFixedHeight(20);
        for (int i = 0; i < pictures.size(); ++i) {
            TKD::TkdAvatarInfo avatar;
            avatar.url = pictures[i];
            avatar.isTallik = true;
            Avatar2Style style;
            style.borderRadius = 10;
            auto* picture = Avatar2::buildWidget(m_ctx, avatar, 20, 20, style);
            picture->setObjectName("teamInviteMemberAvatar");
            picture->setParent(line);
            picture->setGeometry(10 * i, 0, 20, 20);
        }
        count->setParent(line);
        // The last picture starts at 10 * (n - 1) and is 20 wide, so 25 leaves a gap of 5. Three
        // pictures start at 0, 10 and 20, the last ends at 40 and the text begins at 45.
        const int textX = 25 + 10 * (int(pictures.size()) - 1);
        count->setGeometry(textX, 0, count->sizeHint().width(), 20);
        // Without a layout the line's size hint does not count its children, so the minimum width
        // keeps the room for pictures and text.
        line->setMinimumWidth(textX + count->sizeHint().width());
        count->raise();
        membersBox->addWidget(line);
    }
    if (!info.groupDescription.isEmpty()) {
        auto* d = KitLabel::make(info.groupDescription, KitFont::regular(13), QColor::fromRgba(KitColors::grey));
        d->setWordWrap(true);
        membersBox->addWidget(d);
    }
    column->addWidget(framedBox(m_ctx, info.groupAvatarUrl, info.inviterName, members));

    auto* as = new QHBoxLayout;
    auto rule = [] {
        auto* line = new QWidget;
        line->setFixedHeight(1);
        line->setStyleSheet("background: #E4E5E7;");
        return line;
    };
    // Equal stretches on both sides keep the word in the middle.
    as->addWidget(rule(), 1);
    as->addWidget(KitLabel::make("as", KitFont::regular(13), QColor::fromRgba(KitColors::grey)));
    as->addWidget(rule(), 1);
    column->addLayout(as);
    column->addWidget(framedBox(m_ctx, info.personaAvatarUrl, info.personaName, nullptr));
    column->addSpacing(12);

    QPointer<TeamInviteDialog> self(this);
    // A failed answer leaves the dialog open, so the user can try again.
    auto closeOnSuccess = [self](bool ok) {
        if (ok && self) self->close();
    };
    // The taps work on copies and on ctx, not on this, so an answer under way can still mark the
    // message after the dialog has gone. The shared pointer keeps the chat alive until then.
    TKD::UiContext& ctx = m_ctx;
    auto chat = m_chat;
    tkd_zaz_msg* handle = m_message ? m_message->impl : nullptr;
    const QString token = m_token;
    auto* accept = Widgets::TapBox::primary("Accept", true, [&ctx, token, chat, handle, closeOnSuccess] {
        TeamInviteAcceptRequest(ctx, token).start(chat, handle, closeOnSuccess);
    });
    accept->setObjectName("teamInviteAccept");
    // Accept, 8 above the Decline link.
    auto* answers = new QVBoxLayout;
    answers->setSpacing(8);
    answers->addWidget(accept);
    column->addLayout(answers);
    QWidget* decline =
        Link::span([&ctx, token, chat, handle,
                    closeOnSuccess] { TeamInviteDeclineRequest(ctx, token).start(chat, handle, closeOnSuccess); },
                   KitFont::semibold(15), QColor::fromRgba(KitColors::accent), "Decline");
    decline->setObjectName("teamInviteDecline");
    answers->addWidget(decline, 0, Qt::AlignHCenter);

    DialogWidgetOptions o;
    o.width = kWidth;
    o.height = -1;
    o.titleCentered = true;
    o.titleBorder = false;
    return new DialogWidget(m_ctx, body, "New invite", o);
}

void TeamInviteDialog::rebuild()
{
    // The old view goes first, so the layout holds one view at a time. This runs from the
    // constructor and again from the request's callback.
    clearLayout(m_layout);
    QPointer<TeamInviteDialog> self(this);
    // Serves both Cancel and OK. After Cancel a late reply does no harm to the view: once the
    // dialog is destroyed, the request's callback finds a null pointer and skips the rebuild.
    auto closer = [self] {
        if (self) self->close();
    };
    const State now = state();
    if (now == State::loaded) {
        m_layout->addWidget(loaded());
        return;
    }
    auto* box = new QWidget;
    // The loaded state has returned above, so a state other than loading means failed from here
    // on.
    box->setObjectName(now == State::loading ? "teamInviteLoading" : "teamInviteFailed");
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    if (now == State::loading) {
        column->addWidget(WaitIndicator::build(m_ctx, 100), 0, Qt::AlignHCenter);
        column->addWidget(Link::span(closer, KitFont::regular(15), QColor::fromRgba(KitColors::grey), "Cancel"), 0,
                          Qt::AlignHCenter);
    } else {
        column->addWidget(KitLabel::make("Fail load invitation details", KitFont::regular(16),
                                         QColor::fromRgba(KitColors::darkText)),
                          0, Qt::AlignHCenter);
        column->addSpacing(8);
        auto* ok = Widgets::TapBox::primary("OK", true, closer);
        ok->setFixedWidth(150);
        column->addWidget(ok, 0, Qt::AlignHCenter);
    }
    m_layout->addWidget(box);
}

} // namespace Tallik::Notifications
