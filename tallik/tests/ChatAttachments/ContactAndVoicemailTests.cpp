/*
 * Builds contact-card and voicemail rows over faked library calls and checks what they show, which
 * calls they make and how they take the pointer. A test makes a message, turns it into an item,
 * builds or lays out the row, and then reads the cards or the view through the message. Contact
 * tests steer by the contacts map, voicemail tests by info, transcript and removed, which the
 * player fakes read anew on each call. Positions count only after a layout, and after a rebuild
 * the pointer dispatcher needs the new row as its root.
 */
#include "AttachmentsFixture.h"

#include "Tallik/Chat/Elements/PointerDispatcher.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Chat/Messages/SharedContactMessage.h"
#include "Tallik/Chat/Messages/SharedContactWidget.h"
#include "Tallik/Chat/Messages/VoicemailMessage.h"
#include "Tallik/Chat/Messages/VoicemailWidget.h"
#include "TallikUtils/DateTimeUtils.h"

#include "TKD/TkdVMPlayer.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"

#include "Tallik/Widgets/Avatars/Avatar2.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>

using namespace ChatAttachments;
using namespace Tallik::Chat::Messages;

namespace {
// Fills in the user id alone and leaves the other texts empty, so the name and photo a card shows
// must come from the fake contact with that id.
TKD::Zaz::ZazContactsInfo cardsOf(bool shared, bool textProvided, std::vector<uint64_t> uids)
{
    TKD::Zaz::ZazContactsInfo info(shared, textProvided);
    for (uint64_t uid : uids) info.contacts.push_back({"", uid, "", ""});
    return info;
}

// A press at a point of the row, then the history inits the row again (as it does when a newer
// message arrives) and the release comes on the row built anew; gives that row.
Element& releasedAcrossARowRebuild(UIMessage& item, Tallik::Chat::Elements::PointerDispatcher& pointer, QPointF at)
{
    // The press has to be taken by something in the old row, or the release later would prove
    // nothing.
    EXPECT_TRUE(pointer.press(at, Qt::LeftButton, at));
    // Drops the built row; the next getWidget4Render call makes a new one. Pointers a caller took
    // into the old row must not be used after this, which is why the press point is passed in as
    // plain coordinates.
    item.init(nullptr, nullptr);
    EXPECT_FALSE(item.cachedWidget) << "the row is built anew";
    Element& again = item.getWidget4Render();
    // The callers laid the old row out at 600 too, so the same point falls on the same element of
    // the new row.
    again.layout(600);
    // The dispatcher must know the new row before the release, since the release is resolved
    // against the current root.
    pointer.setRoot(&again);
    pointer.release(at, Qt::LeftButton);
    return again;
}
} // namespace

class ContactCards : public AttachmentsFixture {
protected:
    // The default text is what the tests search the row for, to tell whether the message's text is
    // shown.
    std::shared_ptr<ZazMessage> contactsMsg(std::optional<TKD::Zaz::ZazContactsInfo> info, QString text = "Two people")
    {
        auto m = msg(ZazMsgType::contacts, at(2026, 3, 5, 11, 0, 0), 2, std::move(text));
        m->contactsInfo = std::move(info);
        return m;
    }
    void SetUp() override
    {
        AttachmentsFixture::SetUp();
        // One contact with a photo and one without, so a test can cover both kinds of card in one
        // message.
        contacts[3] = {3, "Ann Lee", "https://img.example.org/ann.png"};
        contacts[4] = {4, "Bob Stone", ""};
    }
};

// Contact 3 is known to the list, so the missing card follows from the message not being shared
// and not from a failed lookup.
TEST_F(ContactCards, ANotSharedMessageWithoutContactFilesShowsRemoved)
{
    auto i = item(contactsMsg(cardsOf(false, false, {3})));
    EXPECT_TRUE(hasText(i->getWidget4Render(), "Removed"));
    EXPECT_TRUE(static_cast<SharedContactMessage&>(*i).cards().empty());
}

// Both messages carry the text "Two people"; the second argument of cardsOf alone decides whether
// the row shows it.
TEST_F(ContactCards, SharedCardsStandAloneUnlessTheMessageProvidesText)
{
    auto only = item(contactsMsg(cardsOf(true, false, {3, 4})));
    Element& row = only->getWidget4Render();
    EXPECT_EQ(static_cast<SharedContactMessage&>(*only).cards().size(), 2u);
    EXPECT_FALSE(hasText(row, "Two people"));

    auto withText = item(contactsMsg(cardsOf(true, true, {3})));
    EXPECT_TRUE(hasText(withText->getWidget4Render(), "Two people"));
}

// Cards keep the order of the ids in the message: card 0 is Ann with her photo, card 1 is Bob,
// whose empty avatar gives an empty source and the initials "BS" from "Bob Stone".
TEST_F(ContactCards, ACardShowsTheContactsPhotoOrItsInitials)
{
    auto i = item(contactsMsg(cardsOf(true, false, {3, 4})));
    i->getWidget4Render();
    const auto& cards = static_cast<SharedContactMessage&>(*i).cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->shownName(), "Ann Lee");
    EXPECT_EQ(cards[0]->avatarSource(), "https://img.example.org/ann.png");
    EXPECT_EQ(cards[1]->avatarSource(), "");
    EXPECT_EQ(cards[1]->initials(), "BS");
}

// A card without a photo takes its default picture from the contact's user id, as every other
// avatar of that user does.
TEST_F(ContactCards, ACardsDefaultPictureIsTheOneOfTheContactsUserId)
{
    contacts[1000003] = {1000003, "Cy Moss", ""};
    auto i = item(contactsMsg(cardsOf(true, false, {1000003})));
    i->getWidget4Render();
    SharedContactWidget& card = *static_cast<SharedContactMessage&>(*i).cards().front();
    // A card that still waits for its contact would not yet show that contact's picture, so the
    // comparison needs a loaded one.
    ASSERT_FALSE(card.isLoading());
    card.layout(SharedContactWidget::kSize.width());
    QImage shown(card.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
    shown.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&shown);
        card.paint(p);
    }
    TKD::TkdAvatarInfo info;
    info.isTallik = true;
    // The card is the first in its message, so a picture chosen by its place would ask for index 0
    // and not for the user id 1000003.
    info.defaultIndex = 1000003;
    Tallik::Widgets::Avatar2Style style;
    style.borderRadius = 8;
    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        Tallik::Widgets::Avatar2::paintDefault(ctx(), p, QPointF(), info, shown.height(), shown.width(), style);
    }
    // Above the initials and the name: the ground colour only.
    for (const QPoint at : {QPoint(shown.width() / 2, 12), QPoint(20, shown.height() / 2)})
        EXPECT_EQ(shown.pixel(at), expected.pixel(at)) << at.x() << "," << at.y();
}

// Id 0 is not in the contacts map and the message brings no contact file, so nothing can fill the
// card. It still takes its place in the row.
TEST_F(ContactCards, ACardWithoutUserOrContactStaysLoading)
{
    auto i = item(contactsMsg(cardsOf(true, false, {0})));
    i->getWidget4Render();
    EXPECT_TRUE(static_cast<SharedContactMessage&>(*i).cards().front()->isLoading());
}

// A message of type attachment whose files are all .vcf becomes a shared contact message, which
// the dynamic_cast checks. Nothing is in the file cache and no turn has run, so the first card is
// still loading. The paragraph for the text is there although the text is empty.
TEST_F(ContactCards, ContactFilesGiveOneCardEachWithTheTextBelowEvenWhenEmpty)
{
    auto m = attachmentMsg({file("ann.vcf", 300, "https://files.example.org/c/1.vcf"),
                            file("bob.vcf", 300, "https://files.example.org/c/2.vcf")},
                           2, "");
    auto i = item(m);
    auto* shared = dynamic_cast<SharedContactMessage*>(i.get());
    ASSERT_NE(shared, nullptr);
    Element& row = i->getWidget4Render();
    EXPECT_EQ(shared->cards().size(), 2u);
    EXPECT_TRUE(shared->cards()[0]->isLoading());
    EXPECT_FALSE(all<ChatRenderParagraph>(row).empty());
}

TEST_F(ContactCards, AnImportedContactFileShowsItsPhotoOrInitialsNeverTheFileAddress)
{
    // Declared before the item, so the directory is removed only after the item that reads from it
    // is gone.
    QTemporaryDir dir;
    const QString path = dir.filePath("ann.vcf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Ann Lee;;;;\r\nTEL;TYPE=CELL:+15551230001\r\nEND:VCARD\r\n");
    // Closing flushes the card to disk; the import reads it by path.
    f.close();
    const QString url = "https://files.example.org/c/1.vcf";
    // With the file in the cache under its address before the item exists, the card is filled from
    // disk and no download is needed.
    AttachmentFileCache::of(ctx()).put(url, path, TKD_URL_VCARD);
    auto i = item(attachmentMsg({file("ann.vcf", 300, url)}));
    i->getWidget4Render();
    // Lets the work queued while the row was built run, after which the card has its contact.
    turn();
    auto* card = static_cast<SharedContactMessage&>(*i).cards().front();
    ASSERT_FALSE(card->isLoading());
    EXPECT_EQ(card->shownName(), "Ann Lee");
    // The contact has no photo, and the address of the .vcf file must not be taken for one.
    EXPECT_NE(card->avatarSource(), url);
    EXPECT_EQ(card->initials(), "AL");
}

TEST_F(ContactCards, AContactFileIsFetchedAsAContactCard)
{
    // Only the address is used, as the downloader's handle. It is static so that the handle stays
    // good for anything that outlives the test body.
    static int downloader = 0;
    TKD_FAKE_ON(tkd_dnl_create, [](void*) -> void* { return &downloader; });
    auto i = item(attachmentMsg({file("bob.vcf", 300, "https://files.example.org/c/2.vcf")}));
    i->getWidget4Render();
    turn();
    const auto* kind = fake().last("tkd_dnl_setKind");
    ASSERT_NE(kind, nullptr);
    // The fake core records arguments as text, so the kind is compared as a string; it is the last
    // argument of the call.
    EXPECT_EQ(kind->args.back(), std::to_string(TKD_URL_VCARD));
    ASSERT_NE(fake().last("tkd_dnl_start"), nullptr);
}

TEST_F(ContactCards, ServiceCardsOpenTheContactPageOnlyOutsideSearch)
{
    std::vector<uint64_t> opened;
    // The callback refers to the local vector, so it may be called only while this test runs.
    ctx().single<MessageActions>().showContactPage = [&](const auto& c) { opened.push_back(c->userId()); };
    auto inChat = item(contactsMsg(cardsOf(true, false, {3})));
    inChat->getWidget4Render();
    static_cast<SharedContactMessage&>(*inChat).cards().front()->interaction()->onClick();
    EXPECT_EQ(opened, (std::vector<uint64_t>{3}));

    auto found = item(contactsMsg(cardsOf(true, false, {3})), true);
    found->getWidget4Render();
    static_cast<SharedContactMessage&>(*found).cards().front()->interaction()->onClick();
    // Still one entry, the one from the chat: the click in the search result added none.
    EXPECT_EQ(opened.size(), 1u);
}

// A change of the shown contact reloads and rebuilds the card: a press on it across that is still
// a click.
TEST_F(ContactCards, APressOnACardOutlastsAChangeOfItsContact)
{
    std::vector<uint64_t> opened;
    ctx().single<MessageActions>().showContactPage = [&](const auto& c) { opened.push_back(c->userId()); };
    auto i = item(contactsMsg(cardsOf(true, false, {3})));
    Element& row = laidOut(*i, 600);
    SharedContactWidget* card = static_cast<SharedContactMessage&>(*i).cards().front();
    ASSERT_TRUE(card->contact());
    // The centre of the card in the row's coordinates, taken before the change because the rebuild
    // may replace the elements under it.
    const QPointF at = card->rootPos() + QPointF(card->size().width() / 2, card->size().height() / 2);
    Tallik::Chat::Elements::PointerDispatcher pointer;
    pointer.setRoot(&row);
    ASSERT_TRUE(pointer.press(at, Qt::LeftButton, at));
    // Calls the listener directly, as the contacts list would do, between the press and the
    // release.
    card->onContactChanged(card->contact()->handle());
    // The card's host lets go of what it held of the rebuilt row.
    pointer.setRoot(&laidOut(*i, 600));
    pointer.release(at, Qt::LeftButton);
    // Exactly one entry, so the click is neither lost nor given twice.
    EXPECT_EQ(opened, (std::vector<uint64_t>{3}));
}

// The history inits a row again when a newer message arrives, which builds its cards anew: a press
// on a card across that is still a click.
TEST_F(ContactCards, APressOnACardOutlastsARebuildOfItsRow)
{
    std::vector<uint64_t> opened;
    ctx().single<MessageActions>().showContactPage = [&](const auto& c) { opened.push_back(c->userId()); };
    auto i = item(contactsMsg(cardsOf(true, false, {3, 4})));
    Element& row = laidOut(*i, 600);
    // The second card is pressed so that the result also shows that the release is matched to the
    // same card: a mix-up with the first would give 3 and not 4.
    SharedContactWidget* card = static_cast<SharedContactMessage&>(*i).cards().back();
    const QPointF at = card->rootPos() + QPointF(card->size().width() / 2, card->size().height() / 2);
    Tallik::Chat::Elements::PointerDispatcher pointer;
    pointer.setRoot(&row);
    releasedAcrossARowRebuild(*i, pointer, at);
    EXPECT_EQ(opened, (std::vector<uint64_t>{4}));
}

// A card leaves the contacts list it joined, also when another persona was chosen meanwhile: no
// event of that list reaches a card that is gone.
TEST_F(ContactCards, AGoneCardLeavesTheListItJoinedAfterAnotherPersonaWasChosen)
{
    static int otherPersona = 0;
    void* otherList = fake().make<TKDFake::Other>().handle();
    // Replaces the fixture's single persona: user id 2 leads to the other persona and any other id
    // to the usual one. The next fake gives each persona its own contacts list.
    TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t uid) -> void* {
        return uid == 2 ? static_cast<void*>(&otherPersona) : static_cast<void*>(&m_persona);
    });
    TKD_FAKE_ON(tkd_zaz_per_contacts, [this, otherList](void* p) -> void* {
        return p == &otherPersona ? otherList : m_contactsList;
    });
    auto i = item(contactsMsg(cardsOf(true, false, {3})));
    i->getWidget4Render();
    SharedContactWidget* card = static_cast<SharedContactMessage&>(*i).cards().front();
    auto* client = TKD::Zaz::ZazClient::single(ctx());
    ASSERT_NE(client, nullptr);
    // Keeps a hold on the list the card joined, so it can still be asked after the selected
    // persona has changed.
    const auto joined = client->selectedPersona()->contactsList();
    ASSERT_TRUE(joined && joined->hasListener(card));
    TKD::Zaz::ZazClient::__onPersonaAdded(ctx(), 1, 2);
    ASSERT_EQ(client->personas().size(), 2u);
    client->selectPersona(client->personas().back());
    // The two lists must differ, or leaving the selected persona's list would look the same as
    // leaving the joined one.
    ASSERT_NE(client->selectedPersona()->contactsList(), joined);
    i.reset();
    // The card was destroyed with the item, so its pointer serves only as a key here and must not
    // be followed.
    EXPECT_FALSE(joined->hasListener(card));
}

class Voicemails : public AttachmentsFixture {
protected:
    void SetUp() override
    {
        AttachmentsFixture::SetUp();
        m_player = fake().make<TKDFake::Other>().handle();
        // Records the id each player is asked for, so a test can check which message it belongs
        // to.
        TKD_FAKE_ON(tkd_vmp_request, [this](uint64_t id) -> void* {
            requested.push_back(id);
            return m_player;
        });
        // Returns a copy of info as it stands at the call, so a test moves the player to another
        // state by changing the member before the next poll or build.
        TKD_FAKE_ON(tkd_vmp_info, [this](void*) { return info; });
        TKD_FAKE_ON(tkd_vmp_getTranscript, [this](void*) {
            return tkd_EString{transcript.c_str(), int32_t(transcript.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_chat_getVmTranscriptRemoved, [this](void*) { return removed; });
        // Sets one flag whatever message is passed, so a removal counts for every voicemail of the
        // test until it is set back to 0.
        TKD_FAKE_ON(tkd_zaz_chat_setVmTranscriptRemoved, [this](void*, void*) { removed = 1; });
    }
    std::shared_ptr<ZazMessage> voicemail(QString url, int status, int64_t duration = 42)
    {
        auto m = msg(ZazMsgType::voicemail, at(2026, 3, 5, 14, 5, 0), 2, "");
        TKD::Zaz::ZazVoicemailInfo v;
        v.url = std::move(url);
        v.transcriptUrl = "https://vm.example.org/t/1?sig=s3cret";
        v.transcriptStatus = status;
        v.duration = duration;
        m->meta = v;
        return m;
    }
    // The cast is unchecked, so this is for voicemail items only. Ask again after the row is
    // rebuilt, because the view is built anew with it.
    static VoicemailWidget* view(UIMessage& i) { return static_cast<VoicemailMessage&>(i).view(); }

    tkd_vmp_Info info{};
    std::string transcript = "Hi, this is Ann, call me back about the invoice.";
    int32_t removed = 0;
    std::vector<uint64_t> requested;
    void* m_player = nullptr;
};

class TranscriptStatusTable : public Voicemails, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(TranscriptStatusTable, ShowsTheStatusText)
{
    auto i = item(voicemail("https://vm.example.org/a.mp3", GetParam().first));
    i->getWidget4Render().layout(600);
    EXPECT_EQ(view(*i)->transcriptPart(), QString(GetParam().second));
}

// Status 2 stands for a ready transcript, yet it reads "Transcribing..." here as well:
// info.transcriptState stays 0, so the text itself has not been loaded.
INSTANTIATE_TEST_SUITE_P(Statuses, TranscriptStatusTable,
                         ::testing::Values(std::pair<int, const char*>{0, "Transcribing..."},
                                           std::pair<int, const char*>{1, "Transcribing..."},
                                           std::pair<int, const char*>{2, "Transcribing..."},
                                           std::pair<int, const char*>{3, "Unable to transcribe."}));

TEST_F(Voicemails, AReadyTranscriptLoadsByMessageIdEvenWithoutAnAudioAddress)
{
    auto m = voicemail("", 2);
    auto i = item(m);
    i->getWidget4Render().layout(600);
    // The player is requested by the message's ts, which works with an empty audio address too.
    EXPECT_EQ(requested, (std::vector<uint64_t>{m->ts}));
    EXPECT_EQ(fake().count("tkd_vmp_loadTranscript"), 1u);
    info.transcriptState = 2;
    // The new transcript state is seen only when the player polls, so the clock moves on by one
    // poll interval before the row is laid out again.
    clock().advance(TKD::TkdVMPlayer::kFastPollMs);
    i->getWidget4Render().layout(600);
    EXPECT_EQ(view(*i)->transcriptPart(), QString::fromStdString(transcript));
    EXPECT_TRUE(hasText(i->getWidget4Render(), QString::fromStdString(transcript)));
    // Without an address play does nothing.
    view(*i)->onPlay();
    EXPECT_EQ(fake().count("tkd_vmp_play"), 0u);
}

TEST_F(Voicemails, ALongTranscriptScrollsByTheWheelInItsBoxThenLetsTheHistoryScroll)
{
    transcript.clear();
    // Thirty lines make the text taller than its box, which the range check below confirms.
    for (int line = 1; line <= 30; ++line) transcript += "Line " + std::to_string(line) + " of the message.\n";
    info.transcriptState = 2;
    auto i = item(voicemail("https://vm.example.org/a.mp3", 2));
    Element& row = laidOut(*i, 600);
    ChatRenderParagraph* text = nullptr;
    for (auto* p : all<ChatRenderParagraph>(row))
        if (p->plainText().startsWith("Line 1 ")) text = p;
    ASSERT_NE(text, nullptr);
    Element* box = text->parent();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size().height(), VoicemailWidget::kTranscriptMaxHeight);
    // How far the text can move: its full height less the part the box shows.
    const double range = text->size().height() - VoicemailWidget::kTranscriptMaxHeight;
    // Leaves room for the whole step of 100 below, so that step is not cut short by the end of the
    // text.
    ASSERT_GT(range, 100);
    const double top = text->rootPos().y();

    Tallik::Chat::Elements::PointerDispatcher pointer;
    pointer.setRoot(&row);
    const QPointF inBox = box->rootPos() + QPointF(20, 20);
    // The return value tells whether the box used the wheel; false passes it on to the history.
    EXPECT_FALSE(pointer.wheel(inBox, 120)) << "at its top the box lets the history scroll up";
    EXPECT_TRUE(pointer.wheel(inBox, -100));
    EXPECT_DOUBLE_EQ(text->rootPos().y(), top - 100);
    // Far more than is left after the first 100, so the offset stops at range.
    EXPECT_TRUE(pointer.wheel(inBox, -10000));
    EXPECT_DOUBLE_EQ(text->rootPos().y(), top - range) << "no further than the text's end";
    EXPECT_FALSE(pointer.wheel(inBox, -120)) << "at its end the history scrolls";
    // A rebuild for the player's next report keeps the place.
    view(*i)->rebuild();
    // The rebuild replaced the paragraph and its box, so the text is looked up again in the new
    // layout.
    Element& again = laidOut(*i, 600);
    for (auto* p : all<ChatRenderParagraph>(again))
        if (p->plainText().startsWith("Line 1 ")) EXPECT_DOUBLE_EQ(p->rootPos().y(), top - range);
    // Outside the box the row does not take the wheel.
    pointer.setRoot(&again);
    EXPECT_FALSE(pointer.wheel(QPointF(5, 5), -120));
}

// Top to bottom: "Voicemail:", 8 px, the player bar, and the transcript part right under the bar.
TEST_F(Voicemails, TheTranscriptPartFollowsThePlayerBar)
{
    auto i = item(voicemail("https://vm.example.org/a.mp3", 1));
    Element& row = laidOut(*i, 600);
    Tallik::Chat::Elements::Label* title = nullptr;
    for (auto* l : all<Tallik::Chat::Elements::Label>(row))
        if (l->text() == "Voicemail:") title = l;
    ASSERT_NE(title, nullptr);
    // The title's parent holds the parts in order: child 0 is the title, child 1 the gap and child
    // 2 the player bar.
    Element* column = title->parent();
    ASSERT_NE(column, nullptr);
    ASSERT_GE(column->children().size(), 3u);
    const Element& gap = *column->children()[1];
    const Element& bar = *column->children()[2];
    EXPECT_DOUBLE_EQ(gap.size().height(), 8);
    EXPECT_DOUBLE_EQ(bar.pos().y(), title->size().height() + 8);
    ChatRenderParagraph* status = nullptr;
    for (auto* p : all<ChatRenderParagraph>(row))
        if (p->plainText() == "Transcribing...") status = p;
    ASSERT_NE(status, nullptr);
    // Compared in the row's coordinates, because the status text and the bar need not share a
    // parent.
    EXPECT_DOUBLE_EQ(status->rootPos().y(), bar.rootPos().y() + bar.size().height());
}

// The player reports while the audio loads or plays, and every report rebuilds the bar: a press on
// the play button or the timeline across such a rebuild is still a click.
TEST_F(Voicemails, APressOnThePlayerBarOutlastsThePlayersReport)
{
    info.duration = 40000;
    auto i = item(voicemail("https://vm.example.org/a.mp3", 1));
    // Finds the bar by its place, third in the column that holds the title. A change of that order
    // must be followed here and in the test of the row rebuild below.
    auto barOf = [](Element& row) -> Element* {
        for (auto* l : all<Tallik::Chat::Elements::Label>(row))
            if (l->text() == "Voicemail:") return l->parent()->children()[2].get();
        return nullptr;
    };
    Element& row = laidOut(*i, 600);
    Element* bar = barOf(row);
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->children().size(), 2u);
    const Element& button = *bar->children()[0];
    const Element& line = *bar->children()[1];
    // Both points are worked out now, since the references to the button and the timeline are no
    // longer good after the first rebuild.
    const QPointF onButton = button.rootPos() + QPointF(button.size().width() / 2, button.size().height() / 2);
    const QPointF onLine = line.rootPos() + QPointF(line.size().width() / 2, line.size().height() / 2);

    Tallik::Chat::Elements::PointerDispatcher pointer;
    const auto clickAcrossAReport = [&](QPointF at) {
        Element& before = laidOut(*i, 600);
        pointer.setRoot(&before);
        // A failed ASSERT leaves only this lambda, so the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(pointer.press(at, Qt::LeftButton, at));
        // The report rebuilds the bar; the view's host lets go of what it held of the old one.
        view(*i)->rebuild();
        pointer.setRoot(&laidOut(*i, 600));
        pointer.release(at, Qt::LeftButton);
    };
    ASSERT_NO_FATAL_FAILURE(clickAcrossAReport(onButton));
    EXPECT_EQ(fake().count("tkd_vmp_play"), 1u) << "the press on play plays";
    ASSERT_NO_FATAL_FAILURE(clickAcrossAReport(onLine));
    EXPECT_EQ(fake().count("tkd_vmp_seek"), 1u) << "the press on the timeline seeks";
}

// A newer message makes the history init the row again and build its view anew: a press on the
// play button across that is still a click, and the transcript stays where it was scrolled.
TEST_F(Voicemails, ThePlayButtonAndTheTranscriptOffsetOutlastARebuildOfTheRow)
{
    transcript.clear();
    for (int line = 1; line <= 30; ++line) transcript += "Line " + std::to_string(line) + " of the message.\n";
    info.transcriptState = 2;
    auto i = item(voicemail("https://vm.example.org/a.mp3", 2));
    const auto firstLine = [](Element& row) -> ChatRenderParagraph* {
        for (auto* p : all<ChatRenderParagraph>(row))
            if (p->plainText().startsWith("Line 1 ")) return p;
        return nullptr;
    };
    Element& row = laidOut(*i, 600);
    ChatRenderParagraph* text = firstLine(row);
    ASSERT_NE(text, nullptr);
    const double top = text->rootPos().y();
    Tallik::Chat::Elements::PointerDispatcher pointer;
    pointer.setRoot(&row);
    // Scrolls by 100 before the rebuild, while top holds the place before the scroll; the new row
    // must therefore show the text at top - 100.
    ASSERT_TRUE(pointer.wheel(text->parent()->rootPos() + QPointF(20, 20), -100));
    Element* bar = nullptr;
    for (auto* l : all<Tallik::Chat::Elements::Label>(row))
        if (l->text() == "Voicemail:") bar = l->parent()->children()[2].get();
    ASSERT_NE(bar, nullptr);
    const Element& button = *bar->children()[0];
    const QPointF onButton = button.rootPos() + QPointF(button.size().width() / 2, button.size().height() / 2);
    // The view itself is replaced here, so the scroll offset and the pressed button have to be
    // carried over from outside it.
    Element& again = releasedAcrossARowRebuild(*i, pointer, onButton);
    EXPECT_EQ(fake().count("tkd_vmp_play"), 1u) << "the press on play plays";
    ChatRenderParagraph* shown = firstLine(again);
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->rootPos().y(), top - 100);
}

TEST_F(Voicemails, AFailedTranscriptLoadOffersTryAgain)
{
    // The message says the transcript is ready, but the player reports that loading it failed;
    // this pair is what brings up the link.
    info.transcriptState = 3;
    auto i = item(voicemail("https://vm.example.org/a.mp3", 2));
    Element& row = laidOut(*i, 600);
    ChatRenderParagraph* p = nullptr;
    const auto* link = spanNamed(row, "Try again.", &p);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(hasText(row, "Failed to load the transcription. "));
    ASSERT_TRUE(link->onTap);
    link->onTap();
    // The count covers the whole test, so building the row over a failed load must not start
    // another by itself.
    EXPECT_EQ(fake().count("tkd_vmp_loadTranscript"), 1u);
}

// Each row gives the player's state, then the bar's status, the loaded share and the error text
// expected for it.
class PlayerStateTable : public Voicemails,
                         public ::testing::WithParamInterface<std::tuple<uint32_t, int, double, const char*>> {};

TEST_P(PlayerStateTable, MapsToTheBarStatusDownloadAndError)
{
    const auto [state, status, loaded, error] = GetParam();
    info.state = state;
    // The sizes and times are the same for every state. The loaded share is 250 / 1000 = 0.25 but
    // is expected in state 2 alone, while the position is 10000 / 40000 = 0.25 in all of them.
    info.totalSize = 1000;
    info.downloaded = 250;
    info.duration = 40000;
    info.position = 10000;
    auto i = item(voicemail("https://vm.example.org/a.mp3", 0, 40));
    i->getWidget4Render().layout(600);
    const auto& s = view(*i)->playerState();
    EXPECT_EQ(s.status, status);
    EXPECT_DOUBLE_EQ(s.loaded, loaded);
    EXPECT_DOUBLE_EQ(s.position, 0.25);
    // The player counts in thousandths, so 40000 becomes 40, the same length as the message itself
    // gives.
    EXPECT_EQ(s.duration, 40);
    EXPECT_EQ(s.errorText.value_or(""), QString(error));
}

// The two numberings differ: state 1 maps to status 2 and state 2 to status 1. States 3 and 6
// share status 0 with the idle state 0, and only the error text tells them apart.
INSTANTIATE_TEST_SUITE_P(States, PlayerStateTable,
                         ::testing::Values(std::make_tuple(0u, 0, 0.0, ""), std::make_tuple(1u, 2, 0.0, ""),
                                           std::make_tuple(2u, 1, 0.25, ""),
                                           std::make_tuple(3u, 0, 0.0, "Download failed"),
                                           std::make_tuple(4u, 3, 0.0, ""), std::make_tuple(5u, 4, 0.0, ""),
                                           std::make_tuple(6u, 0, 0.0, "Play failed")));

TEST_F(Voicemails, RemoveTranscriptHidesItAndLeavesTheMenu)
{
    auto i = item(voicemail("https://vm.example.org/a.mp3", 1));
    auto& vm = static_cast<VoicemailMessage&>(*i);
    i->getWidget4Render().layout(600);
    auto entries = vm.contextMenuItems();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Save as ...");
    EXPECT_EQ(entries[1].text, "Remove transcript");
    // Runs the entry as a click in the menu would; through the fake it sets removed to 1, which
    // the next layout and the next menu read.
    entries[1].action();
    EXPECT_EQ(fake().count("tkd_zaz_chat_setVmTranscriptRemoved"), 1u);
    i->getWidget4Render().layout(600);
    EXPECT_EQ(view(*i)->transcriptPart(), "");
    for (const auto& e : vm.contextMenuItems()) EXPECT_NE(e.text, "Remove transcript");

    auto found = item(voicemail("https://vm.example.org/a.mp3", 1), true);
    // Undoes the removal above, so that the entry is missing from this menu because of the search
    // context and not because the transcript is gone.
    removed = 0;
    for (const auto& e : static_cast<VoicemailMessage&>(*found).contextMenuItems())
        EXPECT_NE(e.text, "Remove transcript");
}

TEST_F(Voicemails, SaveAsSuggestsADatedNameWithoutColonsOrBlanks)
{
    auto m = voicemail("https://vm.example.org/a.mp3", 0);
    auto i = item(m);
    auto& vm = static_cast<VoicemailMessage&>(*i);
    EXPECT_TRUE(vm.suggestedName().startsWith("voicemail_"));
    EXPECT_TRUE(vm.suggestedName().endsWith(".mp3"));
    // The fixture's picker answers at once, so both the suggested name and the save call can be
    // checked on the next lines.
    vm._saveAs();
    ASSERT_EQ(suggestedNames.size(), 1u);
    // The dialog gets the cleaned form of the name, not the raw one that suggestedName gives.
    EXPECT_EQ(suggestedNames[0], Tallik::Utils::OpenFileDialog::cleanName(vm.suggestedName()));
    EXPECT_FALSE(suggestedNames[0].contains(':'));
    EXPECT_FALSE(suggestedNames[0].contains(' '));
    // The numeric date's slashes do not cut the name.
    EXPECT_TRUE(suggestedNames[0].startsWith("voicemail_")) << suggestedNames[0].toStdString();
    EXPECT_FALSE(suggestedNames[0].contains('/'));
    const auto* call = fake().last("tkd_vmp_saveAs");
    ASSERT_NE(call, nullptr);
    // The save is asked for by the message's ts, the same id the player is requested with.
    EXPECT_EQ(call->args[0], std::to_string(m->ts));
}
