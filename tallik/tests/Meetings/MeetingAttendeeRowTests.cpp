/*
 * Holds a mouse press on an attendee row's trash button, renames the user through the native users
 * list's callback, and checks that the row changes its label in place. The fixture answers the
 * native calls with fakes and keeps the link registered during init, so the test can fire the user
 * change itself.
 */
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Meetings/MeetingAttendeeWidget.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/FadeText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

using Tallik::Meetings::MeetingAttendeeWidget;
using Tallik::Widgets::FadeText;

namespace {

// Attendee rows over the chat pages' client, whose persona's users list the fixture makes.
class MeetingAttendeeRow : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPages::ChatPagesFixture::SetUp();
        // The fakes go on after the base set-up, which makes the client, and before init, during
        // which setLink fills m_link.
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_list; });
        TKD_FAKE_ON(tkd_zaz_ul_needUser, [this](void*, uint64_t uid) -> void* { return userFor(uid); });
        TKD_FAKE_ON(tkd_zaz_ul_setLink, [this](void*, const tkd_zaz_UsersListLink* l) { m_link = *l; });
        TKD::Zaz::ZazState::of(ctx()).init(TKD::Zaz::ZazState::of(ctx()).client()->handle());
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions queued when no event loop runs, so they are sent
        // by hand; otherwise a replaced widget would still look alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    tkd_zaz_UsersListLink m_link{};
    int m_list = 0;
};

} // namespace

TEST_F(MeetingAttendeeRow, AUserChangeShowsTheNewNameInPlaceSoAPressOnTheTrashOutlastsIt)
{
    ASSERT_TRUE(m_link.onUserChanged);
    std::vector<uint64_t> removed;
    MeetingAttendeeWidget row(ctx(), {300, 4}, [&removed](uint64_t uid) { removed.push_back(uid); }, {});
    row.resize(400, 56);
    onWhite(row);
    row.show();
    settle();
    QPointer<FadeText> name = Tallik::Widgets::childOf<FadeText>(&row, "meetingAttendeeName");
    QPointer<QWidget> trash = row.trashButton();
    ASSERT_TRUE(name && trash);
    EXPECT_EQ(name->text(), QString::fromStdString(nameOf(300)));
    const QPoint middle = trash->rect().center();
    QTest::mousePress(trash, Qt::LeftButton, {}, middle);

    tkd_zaz_user* user = userFor(300);
    auto& native = *static_cast<TKDFake::User*>(TKDFake::Core::instance().object(user));
    native.info.name = native.view("Zoe Park");
    m_link.onUserChanged(m_link.refId, user);
    settle();
    ASSERT_TRUE(trash) << "the trash button stays";
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Zoe Park");
    EXPECT_EQ(Tallik::Widgets::childOf<FadeText>(&row, "meetingAttendeeName"), name.data()) << "shown in place";
    grab(row, "meeting-attendee-renamed");
    // A click needs press and release on the same widget, so a trash button made again in between
    // would not report 300.
    QTest::mouseRelease(trash, Qt::LeftButton, {}, middle);
    EXPECT_EQ(removed, std::vector<uint64_t>{300});
}
