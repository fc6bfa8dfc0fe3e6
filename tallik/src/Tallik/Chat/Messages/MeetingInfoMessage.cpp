/*
 * Draws a meeting notice from the message's metadata and opens the matching view on a click. The
 * drawn row's click handler leads back to open(), which reads the metadata again and looks the
 * meeting up at that moment, so the view follows the invitation's state at the click and not at
 * the time of drawing. Both paths accept a message without meeting metadata: drawing falls back to
 * the display text, and opening does nothing.
 */
#include "Tallik/Chat/Messages/MeetingInfoMessage.h"

#include "Tallik/Chat/Messages/UserAvatarElement.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/KindContent.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TallikUtils/DateTimeUtils.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMeetingInfo;
namespace KitFont = Widgets::KitFont;
namespace H = History;

namespace {
// The two texts need keys that differ from each other and from the main text's key, since all
// three can stand in one item.
constexpr int64_t kTitlePart = H::SelectionKey::kQuoteHeader + 1;
constexpr int64_t kStartPart = H::SelectionKey::kQuoteHeader + 2;
} // namespace

void MeetingInfoMessage::open()
{
    const auto* info = message->metaAs<ZazMeetingInfo>();
    if (!info) return;
    TKD::UiContext& ctx = ui();
    auto persona = KindContent::mainPersona(ctx);
    // A missing persona or meetings manager ends as a null meeting, just like an id that is not
    // found.
    auto meeting = persona && persona->meetings() ? persona->meetings()->findById(uint64_t(info->meetingId)) : nullptr;
    auto& dialogs = ctx.single<Dialogs>();
    // The null test must come first, as inviteState() is read through the pointer. It also means
    // showInfo gets only a meeting that was found. A found meeting in state 2 goes to the
    // invitation view, one in any other state to the information view.
    if (!meeting || meeting->inviteState() == kInviteUnanswered) {
        if (dialogs.showInvite) return dialogs.showInvite(uint64_t(info->meetingId));
        ctx.log.debug(QStringLiteral("ViewMeetingInviteDialog: meeting ") + QString::number(info->meetingId));
        return;
    }
    if (dialogs.showInfo) return dialogs.showInfo(meeting);
    ctx.log.debug(QStringLiteral("MeetingInfoDialog: meeting ") + QString::number(info->meetingId));
}

std::unique_ptr<Element> MeetingInfoMessage::createContent()
{
    const auto* info = message->metaAs<ZazMeetingInfo>();
    if (!info) return displayTextContent();
    TKD::UiContext& ctx = ui();
    QString name;
    std::shared_ptr<TKD::Zaz::ZazUser> user;
    // If any step fails, the name stays empty and the user null; the avatar is still requested,
    // with the sender's id from the metadata.
    if (auto persona = KindContent::mainPersona(ctx); persona && persona->usersList())
        if ((user = persona->usersList()->needUser(info->from))) name = user->name();

    auto column = FlexElement::column();
    H::ChatText title;
    title.spans.push_back(MsgText::span(info->meetingTitle, KitFont::semibold(16), bodyTextColor()));
    // The title lies inside the link, which sets a pointing hand for the whole row.
    title.selectionCursor = false;
    column->add(MsgText::build(*this, kTitlePart, std::move(title)));
    column->add(MsgText::plain(*this, kStartPart,
                               TallikUtils::DateTimeUtils::formatDateAndTimeSec(info->meetingStartTime),
                               KitFont::regular(14), QColor(MsgColors::grey)));

    auto row = FlexElement::row();
    row->add(UserAvatarElement::make(ctx, user, name, info->from, 40, Widgets::Avatar2::Style{}),
             FlexElement::Align::center);
    row->add(std::make_unique<PaintElement>(QSizeF(10, 1)));
    row->add(std::move(column), FlexElement::Align::center, true);
    auto link = std::make_unique<BoxElement>(std::move(row));
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    // Each build makes a new element, but the state belongs to the item, so a press begun before a
    // rebuild is not lost.
    act.pointerState = linkState;
    // Captures the item itself, which must therefore outlive the element.
    act.onClick = [this] { open(); };
    link->setInteraction(std::move(act));
    // The message text goes below the link and not into it, so clicking the text does not open the
    // meeting.
    if (!info->textProvided) return link;
    return KindContent::withText(*this, std::move(link), true);
}

} // namespace Tallik::Chat::Messages
