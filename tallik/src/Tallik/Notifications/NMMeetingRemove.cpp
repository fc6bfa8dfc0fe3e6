/*
 * Turns a message's meeting data into a sentence and a column of title row, sentence and start;
 * the styled and the plain sentence come from the same runs, so their wording cannot drift apart.
 */
#include "Tallik/Notifications/NMMeetingRemove.h"

#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Notifications/NMFromUserWidget.h"
#include "Tallik/Notifications/NMMeetingInvite.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Notifications {

NMText::Runs NMMeetingRemove::removalRuns(const QString& status, const QString& title)
{
    const QRgb grey = Widgets::KitColors::grey;
    // Only the exact status "closed" gives the cancel wording. Any other status, an empty one
    // included, reads as a removal: with the title Sync, Removed you from the "Sync" meeting.
    if (status == "closed") return {{"Canceled meeting \"", false, grey}, {title, true, grey}, {"\"", false, grey}};
    return {{"Removed you from the \"", false, grey}, {title, true, grey}, {"\" meeting", false, grey}};
}

QString NMMeetingRemove::removalText(const QString& status, const QString& title)
{
    return NMText::plain(removalRuns(status, title));
}

QWidget* NMMeetingRemove::buildContent(NMFromUserWidget& state) const
{
    const auto* info = m_message->metaAs<TKD::Zaz::ZazMeetingInfo>();
    QVBoxLayout* column = nullptr;
    QWidget* box = contentColumn(column);
    QPointer<NMFromUserWidget> view = &state;
    const auto& user = state.user();
    column->addLayout(buildTitle(shownName(user.get()), buildWipeButton([view] {
                                     if (view) view->rebuild();
                                 })));
    // Without meeting data both strings are empty, and the sentence reads Removed you from the ""
    // meeting.
    auto* text = NMText::label(removalRuns(info ? info->status : QString(), info ? info->meetingTitle : QString()));
    text->setObjectName("notificationText");
    column->addWidget(text);
    column->addWidget(NMMeetingInvite::startLabel(info));
    return box;
}

} // namespace Tallik::Notifications
