// The items of the other kinds: their texts, links and what a click opens (through the checked
// opener), the failure sign of chat invitations, and a gallery of every kind, own and peer.
#include "KindsFixture.h"

#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Messages/ChatInviteMessage.h"
#include "Tallik/Chat/Messages/DropBoxSignMessage.h"
#include "Tallik/Chat/Messages/EmailMessage.h"
#include "Tallik/Chat/Messages/MeetingInfoMessage.h"
#include "Tallik/Chat/Messages/NdaMessage.h"
#include "Tallik/Chat/Messages/PodcastMessage.h"
#include "Tallik/Chat/Messages/RecordingMessage.h"
#include "Tallik/Chat/Messages/SmsInviteMessage.h"
#include "Tallik/Chat/Messages/UserAvatarElement.h"

#include "TallikUtils/DateTimeUtils.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace ChatKinds;
using namespace ChatItems;
using namespace Tallik::Chat::Messages;
using Tallik::Chat::Elements::Icon;
using TKD::Zaz::ZazNdaInfo;

namespace {

bool hasIcon(Element& root, const QString& name)
{
    for (auto* i : all<Icon>(root))
        if (i->name() == name) return true;
    return false;
}

// The first element of the tree with an interaction that has a click.
Element* clickable(Element& root)
{
    Element* found = nullptr;
    // The walk goes on after a hit, so the check of found is what keeps the first match. Text
    // spans with onTap are not seen here; tests reach those through spanNamed.
    walk(root, [&](Element& e) {
        if (!found && e.interaction() && e.interaction()->onClick) found = &e;
    });
    return found;
}

// Signers are keyed by the user id as text, each with a personal signing address and whether that
// user has signed. The defaults give a pending document without an address of its own.
ZazNdaInfo nda(std::map<QString, TKD::Zaz::ZazNdaSigner> signers, QString documentUrl = {}, QString status = "pending")
{
    ZazNdaInfo info;
    info.templateName = "Supplier NDA";
    info.templateUrl = "https://sign.example/template";
    info.documentUrl = std::move(documentUrl);
    info.status = std::move(status);
    info.signers = std::move(signers);
    return info;
}

} // namespace

class KindsTest : public KindsFixture {
protected:
    // Builds an item from a message of 5 March 2026, 9:41, the time the SMS invitation test
    // repeats. The drawing is not made yet, so a test can still change the message before its
    // first getWidget4Render.
    std::unique_ptr<UIMessage> item(ZazMsgType type, TKD::Zaz::ZazMessageMetaValue meta, uint64_t from = 2,
                                    QString text = "Please have a look.")
    {
        auto m = msg(type, at(2026, 3, 5, 9, 41, 0), from, std::move(text));
        m->meta = std::move(meta);
        if (!m_chat) m_chat = makeChat();
        return UIMessage::create(m, chatContext(m_chat));
    }
    // Shared by all items of a test and null until the first call of item(); code that uses it
    // directly has to come after one.
    std::shared_ptr<ZazChat> m_chat;
};

// The title counts signed against all signers: with 7 unsigned and 8 signed it ends in (1/2). The
// link leads to the user's own signing address until the user has signed, then to the document, or
// to the template when there is no document. A user who is not a signer gets the text with an
// empty address, and an empty signer list gives no text either.
TEST_F(KindsTest, ADocumentCountsItsSignersAndItsLinkFollowsTheUsersSignature)
{
    const uint64_t me = 7;
    struct Case {
        const char* name;
        ZazNdaInfo info;
        const char* title;
        const char* link;
        const char* url;
    } cases[] = {
        {"one of two signed, the user not yet",
         nda({{"7", {"https://sign.example/me", false}}, {"8", {"https://sign.example/8", true}}}),
         "Supplier NDA (1/2)", "Review and sign", "https://sign.example/me"},
        {"the user signed, a document", nda({{"7", {"https://sign.example/me", true}}}, "https://sign.example/doc"),
         "Supplier NDA (1/1)", "View doc", "https://sign.example/doc"},
        {"the user signed, no document", nda({{"7", {"https://sign.example/me", true}}}), "Supplier NDA (1/1)",
         "View doc", "https://sign.example/template"},
        {"not among the signers", nda({{"8", {"https://sign.example/8", false}}}), "Supplier NDA (0/1)",
         "Review and sign", ""},
        {"no signers", nda({}), "Supplier NDA (0/0)", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NdaItem::title(c.info), c.title) << c.name;
        EXPECT_EQ(NdaItem::linkText(c.info, me), c.link) << c.name;
        EXPECT_EQ(NdaItem::linkUrl(c.info, me), c.url) << c.name;
    }
    ZazNdaInfo untitled = nda({});
    untitled.templateName.clear();
    EXPECT_EQ(NdaItem::title(untitled), "Untitled (0/0)");
}

TEST_F(KindsTest, ADocumentRowShowsItsBadgeByStatusAndOpensItsLinkThroughTheCheck)
{
    // Without a persona the user is id 0.
    auto completed = item(ZazMsgType::nda, nda({{"0", {"https://sign.example/me", false}}}, {}, "completed"));
    Element& row = completed->getWidget4Render();
    EXPECT_TRUE(hasIcon(row, "assets/img/check.svg")) << "completed whatever the signers say";
    EXPECT_FALSE(hasIcon(row, "assets/img/clock.svg"));
    EXPECT_TRUE(hasText(row, "Supplier NDA (0/1)"));
    const auto* link = spanNamed(row, "Review and sign");
    ASSERT_NE(link, nullptr);
    // The tap ends in the recording opener that KindsFixture installs, so the address lands in
    // opened and nothing reaches the native side.
    link->onTap();
    EXPECT_EQ(opened, std::vector<QString>{"https://sign.example/me"});
    EXPECT_FALSE(hasText(row, "Please have a look.")) << "no text flag";

    // No signers means neither link text, and the pending status shows the clock; textProvided
    // alone decides whether the message's text appears.
    ZazNdaInfo withText = nda({});
    withText.textProvided = true;
    auto pending = item(ZazMsgType::nda, withText);
    Element& second = pending->getWidget4Render();
    EXPECT_TRUE(hasIcon(second, "assets/img/clock.svg"));
    EXPECT_EQ(spanNamed(second, "View doc"), nullptr);
    EXPECT_EQ(spanNamed(second, "Review and sign"), nullptr);
    EXPECT_TRUE(hasText(second, "Please have a look."));

    // Without the chat screen's opener an address of another scheme is refused.
    ctx().single<MessageActions>().openUrl = nullptr;
    // The row still draws the link for such an address; the refusal happens at the tap.
    auto hostile = item(ZazMsgType::nda, nda({{"0", {"javascript:alert(1)", false}}}));
    spanNamed(hostile->getWidget4Render(), "Review and sign")->onTap();
    // The earlier tap went to the recording opener, so a count of zero holds for the whole test.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 0u);
}

TEST_F(KindsTest, APodcastReadsItsDurationInMinutesAndTwoDigitSeconds)
{
    // 125 seconds are 2 minutes and 5 seconds, "2:05 min". The seconds are padded to two digits,
    // the minutes are not, and a negative duration reads as zero.
    const std::pair<int64_t, const char*> cases[] = {{59, "0:59 min"},  {61, "1:01 min"},   {0, "0:00 min"},
                                                     {125, "2:05 min"}, {600, "10:00 min"}, {-5, "0:00 min"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PodcastMessage::durationText(seconds), text) << seconds;

    TKD::Zaz::ZazPodcastEpisodeInfo info;
    info.name = "Build Notes";
    info.title = "Episode 12: flaky sockets";
    info.duration = 125;
    info.player = "https://pod.example/play/12";
    auto podcast = item(ZazMsgType::podcast, info);
    Element& row = podcast->getWidget4Render();
    row.layout(700);
    for (const char* t : {"Build Notes", "Episode 12: flaky sockets", "2:05 min", "Please have a look."})
        EXPECT_TRUE(hasText(row, t)) << t;
    Element* play = clickable(row);
    ASSERT_NE(play, nullptr);
    play->interaction()->onClick();
    EXPECT_EQ(opened, std::vector<QString>{"https://pod.example/play/12"});
}

TEST_F(KindsTest, ARecordingNamesItsKindAndOpensOrCopiesItsAddress)
{
    TKD::Zaz::ZazRecording rec;
    rec.sid = "r-42";
    auto call = item(ZazMsgType::spcRecording, rec);
    auto conf = item(ZazMsgType::confRecording, rec);
    EXPECT_FALSE(call->hasFlag(Tallik::Chat::History::groupItem));
    Element& row = call->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Call recording"));
    EXPECT_TRUE(hasText(row, " is ready!"));
    EXPECT_TRUE(hasText(conf->getWidget4Render(), "Conference recording"));
    const QString url = "https://rec.example/r?v=r-42";
    EXPECT_TRUE(hasText(row, url));
    Element* link = clickable(row);
    ASSERT_NE(link, nullptr);
    // Only the presence of the context menu handler is checked; the menu's entries are taken from
    // menuItems below, without opening a menu.
    EXPECT_TRUE(bool(link->interaction()->onContextMenu));
    link->interaction()->onClick();
    EXPECT_EQ(opened, std::vector<QString>{url});

    // UIMessage::create picks the class by the message's type, and spcRecording gives a
    // RecordingMessage, so the cast holds.
    auto& recording = static_cast<RecordingMessage&>(*call);
    const auto items = recording.menuItems(url);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Open");
    EXPECT_EQ(items[1].text, "Copy");
    items[1].action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), url);
    items[0].action();
    // The first entry came from the click on the link, the second from the menu's Open.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(KindsTest, AnEmailShowsWhatItHasAndOpensOnlyAPlainMailtoAddress)
{
    const std::pair<const char*, const char*> addresses[] = {
        {"ann@mail.example", "mailto:ann@mail.example"},
        {" ann@mail.example ", "mailto:ann@mail.example"},
        {"ann@mail.example?cc=eve@x.example", ""},
        {"ann@mail.example&body=x", ""},
        {"ann lee@mail.example", ""},
        {"javascript:ann@mail.example", ""},
        {"ann@b@mail.example", ""},
        {"", ""},
    };
    for (const auto& [from, url] : addresses) EXPECT_EQ(EmailMessage::mailtoUrl(from), url) << from;

    // Both fields are empty, so neither label is drawn and the message's text stands alone.
    TKD::Zaz::ZazEmailInfo none;
    auto plain = item(ZazMsgType::email, none);
    Element& bare = plain->getWidget4Render();
    EXPECT_TRUE(hasText(bare, "Please have a look."));
    EXPECT_FALSE(hasText(bare, "From: "));
    EXPECT_FALSE(hasText(bare, "Subject: "));

    TKD::Zaz::ZazEmailInfo info;
    info.from = "ann@mail.example";
    info.subject = "Quarterly numbers";
    auto mail = item(ZazMsgType::email, info);
    Element& row = mail->getWidget4Render();
    for (const char* t : {"From: ", "Subject: ", "Quarterly numbers", "Please have a look."})
        EXPECT_TRUE(hasText(row, t)) << t;
    const auto* from = spanNamed(row, "ann@mail.example");
    ASSERT_NE(from, nullptr);
    ASSERT_TRUE(from->isLink());
    // KindsFixture's opener is still installed, yet this tap arrives at tkd_openUrl: the mail link
    // does not go through MessageActions::openUrl.
    from->onTap();
    const auto& calls = TKDFake::Core::instance().calls();
    ASSERT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 1u);
    // The address is looked for inside the recorded argument, as the fake core stores strings with
    // quotes around them.
    bool seen = false;
    for (const auto& c : calls)
        if (c.name == "tkd_openUrl" && !c.args.empty() &&
            c.args[0].find("mailto:ann@mail.example") != std::string::npos)
            seen = true;
    EXPECT_TRUE(seen);

    // In search results the address is no link.
    auto found = UIMessage::create(mail->message, std::make_shared<SearchMessageContext>(m_chat));
    found->initAsSearchResponse();
    const auto* inSearch = spanNamed(found->getWidget4Render(), "ann@mail.example");
    ASSERT_NE(inSearch, nullptr);
    EXPECT_FALSE(inSearch->isLink());
}

// The icon is missing only for the status "sent" with a code below 400: 399 shows none, 400 does.
// Any other status in the table, the empty one included, shows it even with code 0.
TEST_F(KindsTest, AChatInvitationShowsTheFailureIconUnlessSentWithoutAnErrorCode)
{
    struct Case {
        const char* status;
        int32_t code;
        bool icon;
    } cases[] = {{"sent", 0, false}, {"sent", 399, false}, {"sent", 400, true}, {"failed", 0, true}, {"", 0, true}};
    for (const Case& c : cases) {
        auto invite = item(ZazMsgType::chatInvite, QString(c.status), 1);
        // The code has to be set before getWidget4Render, because the drawing is built there and
        // then kept.
        invite->message->errorCode = c.code;
        Element& row = invite->getWidget4Render();
        EXPECT_EQ(hasIcon(row, "assets/img/info.svg"), c.icon) << c.status << " " << c.code;
        EXPECT_TRUE(hasText(row, " invited to the chat"));
        // The click belongs to the failure sign: an invitation without the icon has nothing to
        // click.
        EXPECT_EQ(clickable(row) != nullptr, c.icon);
    }
}

TEST_F(KindsTest, AnSmsInvitationNamesTheTimeOfItsMessage)
{
    auto invite = item(ZazMsgType::smsInvite, {}, 1);
    // This has to be the same time as in item(). It is formatted with the application's own
    // function, so the test does not depend on the machine's time zone or time format.
    const QString when =
        TallikUtils::DateTimeUtils::formatTime(QDateTime::fromSecsSinceEpoch(at(2026, 3, 5, 9, 41, 0)));
    EXPECT_EQ(static_cast<SmsInviteMessage&>(*invite).text(), "Invitation to Tallik was sent " + when);
    EXPECT_TRUE(hasText(invite->getWidget4Render(), "Invitation to Tallik was sent " + when));
}

TEST_F(KindsTest, AMeetingNoticeOfAnUnknownMeetingOpensItsInvitation)
{
    TKD::Zaz::ZazMeetingInfo info;
    info.meetingId = 4242;
    info.meetingTitle = "Design review";
    info.meetingStartTime = at(2026, 3, 9, 15, 0, 0);
    // The notice's sender comes from the meeting info, here 3, and differs from the message's
    // sender, which item() sets to 2.
    info.from = 3;
    auto notice = item(ZazMsgType::meetingInfo, info);
    EXPECT_TRUE(notice->hasFlag(Tallik::Chat::History::groupItem));
    Element& row = notice->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Design review"));
    EXPECT_TRUE(hasText(row, TallikUtils::DateTimeUtils::formatDateAndTimeSec(info.meetingStartTime)));
    EXPECT_FALSE(hasText(row, "Please have a look.")) << "no text flag";
    // The sender's avatar is the user's tile (its picture once the users list knows one), without border.
    const auto avatars = all<Tallik::Chat::Messages::UserAvatarElement>(row);
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars.front()->style().border, Tallik::Widgets::AvatarBorderType::none);
    // Even with no width offered the avatar keeps its 40 x 40.
    EXPECT_EQ(avatars.front()->layout(0), QSizeF(40, 40));
    std::vector<uint64_t> invites;
    // The hook stands in for the invitation dialog and receives the meeting's id. It refers to a
    // local vector, so it must not be called after the test's body ends.
    ctx().single<MeetingInfoMessage::Dialogs>().showInvite = [&](uint64_t id) { invites.push_back(id); };
    Element* link = clickable(row);
    ASSERT_NE(link, nullptr);
    link->interaction()->onClick();
    EXPECT_EQ(invites, std::vector<uint64_t>{4242});
}

// A press on a notice's link, a rebuild of the item's drawing, then the release over the rebuilt
// link: still one click, as the item keeps its link's press state; a drag in between clicks nothing.
TEST_F(KindsTest, ALinkPressedBeforeItsItemRebuildsClicksOnTheRebuiltDrawing)
{
    TKD::Zaz::ZazRecording rec;
    rec.sid = "r-7";
    TKD::Zaz::ZazMeetingInfo meeting;
    meeting.meetingId = 77;
    meeting.meetingTitle = "Sync";
    meeting.from = 3;
    std::vector<uint64_t> invites;
    ctx().single<MeetingInfoMessage::Dialogs>().showInvite = [&](uint64_t id) { invites.push_back(id); };
    // The asserts inside leave this lambda and not the test; the counts checked after each call
    // then show the missing click.
    const auto pressRebuildRelease = [](UIMessage& m, bool drag) {
        // Holding the old tree keeps it alive through the rebuild. The comparison with the new one
        // relies on this, since a freed tree's address could be used again.
        const std::shared_ptr<Element> before = m.renderTree();
        // The link's position is known only after a layout. Both trees get the same width, so the
        // point taken from the old link also lies on the new one.
        before->layout(900);
        Element* link = clickable(*before);
        ASSERT_NE(link, nullptr);
        const QPointF at = link->rootPos() + QPointF(4, 4);
        Tallik::Chat::Elements::PointerDispatcher d;
        d.setRoot(before.get());
        d.move(at, false);
        d.press(at, Qt::LeftButton, at);
        // The rebuild falls between press and release, so a press remembered only by the old
        // element would be lost with it.
        m.requestWidgetRebuild();
        const std::shared_ptr<Element> after = m.renderTree();
        ASSERT_NE(after, before);
        after->layout(900);
        d.setRoot(after.get());
        // The pointer moves 31 pixels away and comes back to the pressed point, so the release is
        // over the link again and only the drag itself can rule out the click.
        if (drag) {
            d.move(at + QPointF(31, 0), true);
            d.move(at, true);
        }
        d.release(at, Qt::LeftButton);
    };
    auto recording = item(ZazMsgType::spcRecording, rec);
    auto notice = item(ZazMsgType::meetingInfo, meeting);
    // The expected counts add up over the cases: the recording's click makes opened 1, its drag
    // leaves it at 1, then the notice's click makes invites 1 and its drag changes nothing. Each
    // item is used twice, so a press state left over from the first run would show in the second.
    struct Case {
        UIMessage* item;
        bool drag;
        size_t opened, invites;
    } cases[] = {{recording.get(), false, 1, 0},
                 {recording.get(), true, 1, 0},
                 {notice.get(), false, 1, 1},
                 {notice.get(), true, 1, 1}};
    for (const Case& c : cases) {
        pressRebuildRelease(*c.item, c.drag);
        EXPECT_EQ(opened.size(), c.opened) << c.drag;
        EXPECT_EQ(invites.size(), c.invites) << c.drag;
    }
    EXPECT_EQ(opened, std::vector<QString>{"https://rec.example/r?v=r-7"});
}

TEST_F(KindsTest, ADropboxSignRequestAddsItsTextOnlyWhenTheRecordCarriesIt)
{
    TKD::Zaz::ZazDropBoxSignInfo info;
    info.documentName = "Lease.pdf";
    info.status = "completed";
    // The item gets its own copy of info, so setting textProvided below affects the later items
    // and not this one.
    auto bare = item(ZazMsgType::dropBoxSign, info);
    Element& row = bare->getWidget4Render();
    EXPECT_TRUE(hasText(row, "Lease.pdf"));
    EXPECT_TRUE(hasIcon(row, "assets/img/check.svg"));
    EXPECT_FALSE(hasText(row, "Please have a look."));
    info.textProvided = true;
    EXPECT_TRUE(hasText(item(ZazMsgType::dropBoxSign, info)->getWidget4Render(), "Please have a look."));
    // The flag is set but the text is empty, and the default text of item() must not appear in its
    // place.
    EXPECT_FALSE(hasText(item(ZazMsgType::dropBoxSign, info, 2, "")->getWidget4Render(), "Please have a look."));
}

TEST_F(KindsTest, GalleryOfEveryKindOwnAndPeer)
{
    TKD::Zaz::ZazPodcastEpisodeInfo podcast;
    podcast.name = "Build Notes";
    podcast.title = "Episode 12: flaky sockets";
    podcast.duration = 61;
    TKD::Zaz::ZazRecording rec;
    rec.sid = "r-42";
    TKD::Zaz::ZazEmailInfo mail;
    mail.from = "ann@mail.example";
    mail.subject = "Quarterly numbers";
    TKD::Zaz::ZazMeetingInfo meeting;
    meeting.meetingId = 1;
    meeting.meetingTitle = "Design review";
    meeting.meetingStartTime = at(2026, 3, 9, 15, 0, 0);
    meeting.from = 3;
    meeting.textProvided = true;
    TKD::Zaz::ZazDropBoxSignInfo dbs;
    dbs.documentName = "Lease.pdf";
    dbs.textProvided = true;
    TKD::Zaz::ZazGiphyMeta gif;
    gif.id = "tk07";
    // Without a persona the user is id 0, so this row reads (1/2) and still offers "Review and
    // sign".
    ZazNdaInfo doc = nda({{"0", {"https://sign.example/me", false}}, {"8", {"https://sign.example/8", true}}});
    doc.textProvided = true;

    std::vector<std::unique_ptr<UIMessage>> items;
    // Six kinds from each of two senders make 12 items; with the two recordings, the two chat
    // invitations and the SMS invitation below the gallery has 17.
    for (uint64_t from : {uint64_t(2), uint64_t(1)}) {
        items.push_back(item(ZazMsgType::nda, doc, from));
        items.push_back(item(ZazMsgType::podcast, podcast, from, "New episode is out."));
        items.push_back(item(ZazMsgType::email, mail, from, "See the attached numbers."));
        items.push_back(item(ZazMsgType::meetingInfo, meeting, from, "Agenda in the doc."));
        items.push_back(item(ZazMsgType::dropBoxSign, dbs, from, "Sign by Friday."));
        items.push_back(item(ZazMsgType::giphy, gif, from, "Giphy"));
    }
    items.push_back(item(ZazMsgType::spcRecording, rec, 1));
    items.push_back(item(ZazMsgType::confRecording, rec, 2));
    items.push_back(item(ZazMsgType::chatInvite, QString("sent"), 1));
    auto failed = item(ZazMsgType::chatInvite, QString("sent"), 1);
    // A code of 403 is above the limit of 399, so this invitation shows the failure icon next to
    // the plain one before it.
    failed->message->errorCode = 403;
    items.push_back(std::move(failed));
    items.push_back(item(ZazMsgType::smsInvite, {}, 1));
    // The host gets plain pointers while items keeps ownership. As items is declared before the
    // host, it is also destroyed after it.
    std::vector<UIMessage*> raw;
    for (auto& i : items) {
        i->init(nullptr, nullptr);
        raw.push_back(i.get());
    }
    RowHost host(720);
    UiSupport::UiFixture::onWhite(host);
    host.setItems(raw);
    // Both GIF items start as spinners of 100 x 100. Their record and picture are served first,
    // and the relayout then gives the rows their final heights before the grab.
    serveAll();
    host.relayout();
    host.show();
    // A rough check that the rows really take up space; how they look is left to the saved
    // picture.
    EXPECT_GT(host.height(), 1000);
    UiSupport::UiFixture::grab(host, "kinds-gallery");
}
