/*
 * Tests the dialogs that choose whom to call, transfer to or invite, over a faked contact list and
 * phone history. A chosen recent or contact becomes the call record that the add-call dialog hands
 * to its callbacks, while the invite dialog adds its chosen contacts to the call. Many tests hold
 * QPointers across a change of choice, tab or page to see which widgets are kept and which are
 * made anew, so deferred deletes are flushed before each such check.
 */
#include "CallsFixture.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Calls/AddCallDialog.h"
#include "Tallik/Calls/InviteDialog.h"
#include "Tallik/Calls/RecentPicker.h"
#include "Tallik/Calls/UpgradeCallPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "UiSupport/FakeInviteInfo.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

using Tallik::Calls::AddCallDialog;
using Tallik::Calls::InviteDialog;

namespace CallsTest {

// Each test starts with three history entries and a contact list that can produce a contact for
// whatever user id is asked for.
class CallDialogs : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        history.push_back({11, 1, "Ann Lee", "15550101", {}});
        history.push_back({12, 2, "Bob Stone", "15550202", {}});
        history.push_back({13, 3, "Cy Park", "15550303", {}});
        // One native contact per user id, named after it.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* { return &people[uid]; });
        // A handle is the address of a slot in people, so finding the slot with that address gives
        // back the user id: id 40 yields the name "User 40". The text is kept in names because the
        // returned string only points to it. An unknown handle gets an empty record.
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* h, void*) {
            tkd_zaz_ShortContactInfo s{};
            for (auto& [uid, slot] : people)
                if (h == &slot) {
                    s.userId = uid;
                    names[uid] = "User " + std::to_string(uid);
                    s.name = tkd_EString{names[uid].data(), int32_t(names[uid].size()), 0};
                }
            return s;
        });
        // Read when a dialog asks for it, so a test sets storedTab before it makes the dialog.
        TKD_FAKE_ON(tkd_cfg_ui_getInviteTab, [this](void*) { return storedTab; });
    }
    // Takes the way through the selected persona's contact list and so ends in the faked lookup
    // from SetUp.
    std::shared_ptr<TKD::Zaz::ZazContact> contact(uint64_t uid)
    {
        return TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->contactsList()->needForUser(uid);
    }
    // Unlike the helper of the button tests, this one leaves the session's phone list alone; the
    // call is simply handed to the dialog under test.
    std::shared_ptr<TKD::TkdCallSessionImpl> call(uint32_t id, uint32_t phoneFlags)
    {
        TKDFake::CallBridge::FakeCall& c = world->make(id, id, phoneFlags);
        c.state.sessionFlags = 0x400;
        return TKD::TkdCallSessionImpl::fromPtr(*ctx, c.handle());
    }
    // Must come before a check that a widget has gone or stayed, as deleteLater takes effect only
    // here.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The add-call dialog the overlay shows.
    static AddCallDialog* shownAddCallDialog()
    {
        // Returns the first dialog of this type among all widgets, so it is dependable only while
        // a single one exists.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* dialog = dynamic_cast<AddCallDialog*>(w)) return dialog;
        return nullptr;
    }

    // Only the addresses of the values matter, as contact handles. A std::map never moves its
    // nodes, so a handle stays valid while more users are added.
    std::map<uint64_t, int> people;
    // Keeps the names alive that the native records point to.
    std::map<uint64_t, std::string> names;
    // Tab number the faked setting answers with: 1 opens the invite dialog on Contacts, 2 on
    // Recents.
    uint32_t storedTab = 0;
};

TEST_F(CallDialogs, AddCallPicksARecentOrAContactAndHandsTheRecordOver)
{
    std::vector<TKD::TkdStartCallInfo> started, transferred;
    AddCallDialog::show(
        *ctx, "Transfer call", [&](const TKD::TkdStartCallInfo& i) { started.push_back(i); },
        [&](const TKD::TkdStartCallInfo& i) { transferred.push_back(i); });
    AddCallDialog* dialog = Tallik::Widgets::childOf<AddCallDialog>(root, "addCallDialog");
    if (!dialog)
        for (QWidget* w : QApplication::allWidgets())
            if ((dialog = dynamic_cast<AddCallDialog*>(w))) break;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tab(), AddCallDialog::kContacts);
    // With nobody chosen there is no call record, and doTransfer() must then do nothing.
    EXPECT_FALSE(dialog->startCallInfo());
    dialog->doTransfer();
    EXPECT_TRUE(transferred.empty());

    dialog->setTab(AddCallDialog::kRecents);
    settle();
    // Rows are numbered from 0, so this is the second history entry and its number must come back
    // from selectedRecent().
    QWidget* row = dialog->findChild<QWidget*>("addCallRecent1");
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    ASSERT_TRUE(dialog->selectedRecent());
    EXPECT_EQ(dialog->selectedRecent()->callNumber(), "15550202");
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "add-call-recents");

    // A chosen contact clears the chosen recent, and the other way round.
    dialog->selection()->addContact(contact(40), 40);
    EXPECT_FALSE(dialog->selectedRecent());
    const auto byContact = dialog->startCallInfo();
    ASSERT_TRUE(byContact);
    EXPECT_EQ(byContact->toUID, 40u);
    EXPECT_EQ(byContact->toName, "User 40");
    // The caller's own number is filled in by the dialog, not taken from the chosen contact.
    EXPECT_FALSE(byContact->fromNumberValue.isEmpty());
    // The choice runs the other way now: the recent must empty the contact selection.
    dialog->selectRecent(TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->phoneHistory()->group(0));
    EXPECT_TRUE(dialog->selection()->isEmpty());

    dialog->doTransfer();
    ASSERT_EQ(transferred.size(), 1u);
    EXPECT_EQ(transferred[0].toNumberValue, "15550101");
    EXPECT_EQ(transferred[0].toName, "Ann Lee");
    // The recent picker reads user id 11 from this same history entry, but the record handed over
    // for a transfer has no user id, only number and name.
    EXPECT_EQ(transferred[0].toUID, 0u) << "not marked as a service user";
    EXPECT_TRUE(started.empty());
    settle();
    // A completed transfer closes the dialog without further help.
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
}

TEST_F(CallDialogs, WithoutAnOwnNumberCallLogsAndKeepsTheDialogOpen)
{
    std::vector<TKD::TkdStartCallInfo> started;
    // A null transfer callback leaves the dialog without a transfer button.
    auto* dialog = new AddCallDialog(
        *ctx, "Add call", [&](const TKD::TkdStartCallInfo& i) { started.push_back(i); }, nullptr);
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
    EXPECT_EQ(dialog->transferButton(), nullptr);
    dialog->selectRecent(TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->phoneHistory()->group(2));
    // The own number is taken away after the recent was chosen, so the missing number is the only
    // reason for doStart() to fail. It must log, call nobody back and leave the dialog open.
    session->selectPersonaWithNumber(100, std::nullopt);
    dialog->doStart();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(logged("panic AddCallDialog unable generate start call info"));
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::isShown(*ctx, dialog));
}

TEST_F(CallDialogs, TheInviteDialogClosesFromItsOwnCloseButton)
{
    // Opens on Recents, whose list holds just the three entries from SetUp and so leaves empty
    // space below them.
    storedTab = 2;
    auto* dialog = new InviteDialog(*ctx, call(60, kActive));
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
    settle();
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    auto* close = dialog->findChild<QAbstractButton*>("inviteClose");
    ASSERT_NE(close, nullptr) << "the dialog frame's round close button";
    EXPECT_EQ(close->size(), QSize(Tallik::Widgets::Button::kRoundSize, Tallik::Widgets::Button::kRoundSize));
    // The pickers draw on the dialog's white, the list's empty part too.
    const QImage drawn = dialog->grab().toImage();
    // The sampled point is in the middle, 60 pixels above the lower edge, where the short list has
    // no row left to paint over the background.
    EXPECT_EQ(QColor(drawn.pixel(dialog->width() / 2, dialog->height() - 60)), QColor(Qt::white));
    grab(*root, "invite-dialog-close");
    close->click();
    settle();
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
}

namespace {

// A page the invite dialog's link stack can hold above its home.
class PushedPage : public Tallik::Utils::ViewPage {
public:
    // An empty widget is enough, as the tests look only at the title row around the page. It
    // belongs to the parent it is given.
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    QString title() const override { return "Dial-in numbers"; }
};

} // namespace

// The title row stays while it shows the same: a change of the link tab's page or of the selection
// keeps the close button and the tabs (the pointer on them keeps its hover); a pushed page makes it anew.
TEST_F(CallDialogs, TheInviteDialogKeepsItsTitleRowWhileItShowsTheSame)
{
    storedTab = 0;
    auto* dialog = new InviteDialog(*ctx, call(63, kActive));
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
    settle();
    QPointer<QWidget> close = dialog->findChild<QWidget*>("inviteClose");
    QPointer<QWidget> title = dialog->findChild<QWidget*>("inviteTitle");
    ASSERT_TRUE(close && title);
    Tallik::Utils::ViewController* stack = dialog->linkStack();
    ASSERT_NE(stack, nullptr);
    // Announces the current page again. Nothing in the title row differs, so it must survive.
    stack->onPageChanged(stack->currentPage().get());
    settle();
    EXPECT_TRUE(close) << "the link page changed: the title row is kept, not made anew";
    EXPECT_TRUE(title);
    // A page above home: "Dial-in numbers" with the back button and no tabs; back again: "Invite".
    stack->pushPage(std::make_shared<PushedPage>());
    settle();
    // The QPointer goes null, which shows that the pushed page really got another title row and
    // not the old one with new text.
    EXPECT_FALSE(close) << "another title row";
    EXPECT_EQ(dialog->titleText(), "Dial-in numbers");
    ASSERT_NE(dialog->findChild<QWidget*>("inviteBack"), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget*>("textTabs"), nullptr);
    stack->popPage();
    settle();
    EXPECT_EQ(dialog->titleText(), "Invite");
    EXPECT_EQ(dialog->findChild<QWidget*>("inviteBack"), nullptr);
    dialog->setTab(InviteDialog::kContacts);
    settle();
    // The earlier close button went with its title row, so the pointer is taken anew before the
    // next change.
    close = dialog->findChild<QWidget*>("inviteClose");
    ASSERT_TRUE(close);
    // The first chosen contact brings up the Invite row below the picker, and the title row must
    // not be rebuilt for it.
    dialog->selection()->addContact(contact(41), 41);
    settle();
    EXPECT_TRUE(dialog->isInviteShown());
    EXPECT_NE(dialog->findChild<QWidget*>("inviteButton"), nullptr);
    EXPECT_TRUE(close) << "the Invite row came: the title row is kept";
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "invite-title-kept");
    Tallik::Widgets::OverlayLayer::closeDialog(*ctx, dialog);
    settle();
}

TEST_F(CallDialogs, InviteReopensOnTheStoredTabAndInvitesTheChosenContactsInOrder)
{
    // No tab has this number. The dialog keeps 7 as its tab and shows the Link content for it.
    storedTab = 7;
    auto twoParty = call(60, kActive);
    {
        InviteDialog link(*ctx, twoParty);
        EXPECT_EQ(link.tab(), 7);
        EXPECT_EQ(link.titleText(), "Invite");
        ASSERT_NE(link.linkStack(), nullptr);
        EXPECT_NE(dynamic_cast<Tallik::Calls::UpgradeCallPage*>(link.linkStack()->homePage().get()), nullptr);
        // Opening the Link tab on a two-party call asks for the upgrade to a group at once, and
        // only once.
        EXPECT_EQ(count("tkd_csb_upgradeToGroup"), 1u);
        link.selection()->addContact(contact(41), 41);
        // A contact is chosen, yet the Invite row stays away, because it belongs to the picker
        // tabs only.
        EXPECT_FALSE(link.isInviteShown()) << "never on the Link tab";
    }
    storedTab = 1;
    auto* dialog = new InviteDialog(*ctx, twoParty);
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
    EXPECT_EQ(dialog->tab(), InviteDialog::kContacts);
    // Opened on Contacts, the dialog has not made a link stack.
    EXPECT_EQ(dialog->linkStack(), nullptr);
    for (uint64_t uid : {43u, 41u, 42u}) dialog->selection()->addContact(contact(uid), uid);
    EXPECT_TRUE(dialog->isInviteShown());
    // Changing the tab stores its number and flushes the settings. The three contacts chosen on
    // the other tab stay chosen, as the size checked further down shows.
    dialog->setTab(InviteDialog::kRecents);
    EXPECT_EQ(fake().last("tkd_cfg_ui_setInviteTab")->args.at(1), "2");
    EXPECT_GE(count("tkd_cfg_ui_flush"), 1u);
    settle();
    auto* picker = dynamic_cast<Tallik::Calls::RecentPicker*>(dialog->findChild<QWidget*>("recentPicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->rowCount(), 3);
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "invite-recents");
    EXPECT_EQ(dialog->selection()->selection().size(), 3u);
    dialog->doInvite();
    // One call to the bridge for each chosen contact, after which the dialog closes itself.
    EXPECT_EQ(count("tkd_csb_addCall"), 3u);
    settle();
    EXPECT_FALSE(Tallik::Widgets::OverlayLayer::hasItem(*ctx));
}

TEST_F(CallDialogs, TheRecentPickerTogglesTheContactOfARow)
{
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(*ctx);
    int changes = 0;
    Tallik::Calls::RecentPicker picker(*ctx, model, [&] { ++changes; });
    // Row 1 adds user 12, row 0 adds user 11 and row 1 again drops 12, which leaves only 11. The
    // callback runs on each of the three toggles, whether adding or dropping.
    picker.toggle(1);
    ASSERT_EQ(model->selection().size(), 1u);
    EXPECT_EQ(model->selection()[0].userId, 12u);
    picker.toggle(0);
    picker.toggle(1);
    ASSERT_EQ(model->selection().size(), 1u);
    EXPECT_EQ(model->selection()[0].userId, 11u);
    EXPECT_EQ(changes, 3);
}

TEST_F(CallDialogs, TheRecentPickerKeepsItsRowsWhenAContactIsPickedOrDropped)
{
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(*ctx);
    // An empty change callback is allowed.
    Tallik::Calls::RecentPicker picker(*ctx, model, {});
    picker.resize(360, 400);
    picker.show();
    QCoreApplication::processEvents();
    // Held to check that picking changes the rows in place. A list built anew would lose the press
    // that is under way on row 0.
    QPointer<QWidget> row0 = picker.findChild<QWidget*>("recentPickerRow0");
    QPointer<QWidget> row1 = picker.findChild<QWidget*>("recentPickerRow1");
    ASSERT_TRUE(row0 && row1);
    const auto markOf = [](QWidget* row) { return Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(row); };
    // A press held on the first row while the second is picked still picks the first.
    QTest::mousePress(row0, Qt::LeftButton, {}, row0->rect().center());
    picker.toggle(1);
    settle();
    QCoreApplication::processEvents();
    ASSERT_TRUE(row0 && row1) << "the rows are kept";
    EXPECT_TRUE(markOf(row1)->checked());
    // The press alone does not pick; the mark comes only with the release below.
    EXPECT_FALSE(markOf(row0)->checked());
    QTest::mouseRelease(row0, Qt::LeftButton, {}, row0->rect().center());
    settle();
    QCoreApplication::processEvents();
    ASSERT_TRUE(row0 && row1);
    EXPECT_EQ(model->selection().size(), 2u);
    EXPECT_TRUE(markOf(row0)->checked());
    grab(picker, "recent-picker-two-picked");
    // Dropping one takes its mark off in the same row, and its chip away.
    picker.toggle(1);
    settle();
    ASSERT_TRUE(row1);
    EXPECT_FALSE(markOf(row1)->checked());
    EXPECT_EQ(model->selection().size(), 1u);
}

TEST_F(CallDialogs, TheRecentListsStayWhereTheyWereScrolledWhenARowIsPicked)
{
    // Adds 26 entries, ids 14 to 39, to the three from SetUp. The 29 rows make index 20 valid,
    // which is the entry with id 31.
    for (uint64_t uid = 14; uid < 40; ++uid)
        history.push_back({uid, 1, "Peer " + std::to_string(uid), "1555" + std::to_string(uid), {}});
    {
        SCOPED_TRACE("invite's recent picker");
        auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(*ctx);
        Tallik::Calls::RecentPicker picker(*ctx, model, {});
        picker.resize(360, 240);
        picker.show();
        QCoreApplication::processEvents();
        // A scroll bar limits setValue() to its maximum, so with a shorter list the 300 would
        // quietly become less and the test would prove nothing.
        ASSERT_GT(picker.scroll()->verticalScrollBar()->maximum(), 300);
        picker.scroll()->verticalScrollBar()->setValue(300);
        picker.toggle(20);

        settle();
        // Layout work posted by the pick is carried out here. It could move the scroll position,
        // so the value is read only afterwards.
        QCoreApplication::processEvents();
        EXPECT_EQ(picker.scroll()->verticalScrollBar()->value(), 300);
        EXPECT_EQ(model->selection().size(), 1u);
        grab(picker, "recent-picker-scrolled");
    }
    SCOPED_TRACE("add-call recents");
    AddCallDialog::show(
        *ctx, "Add call", [](const TKD::TkdStartCallInfo&) {}, nullptr);
    AddCallDialog* dialog = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if ((dialog = dynamic_cast<AddCallDialog*>(w))) break;
    ASSERT_NE(dialog, nullptr);
    dialog->setTab(AddCallDialog::kRecents);
    settle();
    QCoreApplication::processEvents();
    ASSERT_NE(dialog->recentsList(), nullptr);
    ASSERT_GT(dialog->recentsList()->verticalScrollBar()->maximum(), 300);
    dialog->recentsList()->verticalScrollBar()->setValue(300);
    dialog->selectRecent(TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->phoneHistory()->group(20));
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->recentsList()->verticalScrollBar()->value(), 300);
    // Both switches happen before events are processed, so the position must be carried across the
    // tabs.
    dialog->setTab(AddCallDialog::kContacts);
    dialog->setTab(AddCallDialog::kRecents);
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->recentsList()->verticalScrollBar()->value(), 300) << "kept across the tabs";
    grab(*root, "add-call-recents-scrolled");
}

TEST_F(CallDialogs, TheInviteDialogKeepsItsPickerWhenTheInviteButtonComesAndGoes)
{
    for (uint64_t uid = 14; uid < 40; ++uid)
        history.push_back({uid, 1, "Peer " + std::to_string(uid), "1555" + std::to_string(uid), {}});
    for (const int tab : {InviteDialog::kRecents, InviteDialog::kContacts}) {
        SCOPED_TRACE(tab);
        storedTab = uint32_t(tab);
        auto* dialog = new InviteDialog(*ctx, call(62, kActive));
        Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
        settle();
        QCoreApplication::processEvents();
        auto* recents = dynamic_cast<Tallik::Calls::RecentPicker*>(dialog->findChild<QWidget*>("recentPicker"));
        // One pointer stands for the picker of either tab. recents is null on the Contacts tab,
        // where no scroll position is checked.
        QPointer<QWidget> picker = recents ? static_cast<QWidget*>(recents)
                                           : dialog->findChild<QWidget*>("contactsPickerWidget");
        ASSERT_TRUE(picker);
        ASSERT_EQ(recents != nullptr, tab == InviteDialog::kRecents);
        // May be called only when recents is set, and only after the assertion that the picker
        // still exists, because recents is a plain pointer.
        const auto scrolled = [&] { return recents->scroll()->verticalScrollBar()->value(); };
        if (recents) {
            ASSERT_GT(recents->scroll()->verticalScrollBar()->maximum(), 300);
            recents->scroll()->verticalScrollBar()->setValue(300);
        }
        // The first chosen contact brings the Invite row, the last one unchosen takes it away.
        if (recents)
            recents->toggle(20);
        else
            dialog->selection()->addContact(contact(41), 41);
        settle();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isInviteShown());
        EXPECT_NE(dialog->findChild<QWidget*>("inviteButton"), nullptr);
        ASSERT_TRUE(picker) << "the picker is kept, not made anew";
        EXPECT_TRUE(picker->isVisibleTo(dialog));
        if (recents) {
            EXPECT_EQ(scrolled(), 300);
            static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
            grab(*root, "invite-recents-picked-scrolled");
        }
        // Emptying the selection must remove the Invite row and leave the picker in place and
        // scrolled as before.
        dialog->selection()->clear();
        settle();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isInviteShown());
        EXPECT_EQ(dialog->findChild<QWidget*>("inviteButton"), nullptr);
        ASSERT_TRUE(picker);
        if (recents) {
            EXPECT_EQ(scrolled(), 300);
        }
        // Closed before the next tab is tried, so that the following round meets only its own
        // dialog.
        Tallik::Widgets::OverlayLayer::closeDialog(*ctx, dialog);
        settle();
    }
}

TEST_F(CallDialogs, TheAddCallDialogKeepsItsPickerWhenAContactIsChosen)
{
    AddCallDialog::show(
        *ctx, "Transfer call", [](const TKD::TkdStartCallInfo&) {}, [](const TKD::TkdStartCallInfo&) {});
    AddCallDialog* dialog = shownAddCallDialog();
    ASSERT_NE(dialog, nullptr);
    settle();
    QPointer<QWidget> picker = dialog->findChild<QWidget*>("contactsPickerWidget");
    ASSERT_TRUE(picker);
    // May still be null in the first round, as nobody has been chosen yet.
    QPointer<QWidget> talkFirst = dialog->startButton();
    for (const uint64_t uid : {40u, 41u}) {
        SCOPED_TRACE(uid);
        // Clearing first leaves nobody chosen for a moment, so the buttons are made anew. While a
        // party stays chosen they are kept instead, which a later test covers.
        dialog->selection()->clear();
        dialog->selection()->addContact(contact(uid), uid);
        settle();
        ASSERT_TRUE(picker) << "the picker is kept, not made anew";
        EXPECT_TRUE(picker->isVisibleTo(dialog));
        ASSERT_TRUE(dialog->startButton());
        EXPECT_FALSE(talkFirst) << "the buttons follow the choice";
        talkFirst = dialog->startButton();
        ASSERT_TRUE(dialog->startCallInfo());
        EXPECT_EQ(dialog->startCallInfo()->toUID, uid);
    }
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "add-call-contact-chosen");
}

TEST_F(CallDialogs, TheAddCallDialogKeepsItsRecentsListWhenARecentIsChosen)
{
    AddCallDialog::show(
        *ctx, "Add call", [](const TKD::TkdStartCallInfo&) {}, nullptr);
    AddCallDialog* dialog = shownAddCallDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setTab(AddCallDialog::kRecents);
    settle();
    QPointer<QScrollArea> list = dialog->recentsList();
    QPointer<QWidget> first = dialog->findChild<QWidget*>("addCallRecent0");
    QPointer<QWidget> second = dialog->findChild<QWidget*>("addCallRecent1");
    ASSERT_TRUE(list && first && second);
    const auto markOf = [](QWidget* row) { return Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(row); };
    // This local name hides the fixture's vector of entries; it is the history as the persona
    // reports it.
    const auto history = TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->phoneHistory();
    // Row 1 comes first and then row 0, so the second round checks that the mark leaves one row as
    // it appears on the other.
    for (const uint32_t chosen : {1u, 0u}) {
        SCOPED_TRACE(chosen);
        QTest::mouseClick(chosen ? second : first, Qt::LeftButton);
        settle();
        ASSERT_TRUE(list && first && second) << "the list and its rows are kept, not made anew";
        EXPECT_EQ(dialog->recentsList(), list.data());
        ASSERT_TRUE(dialog->selectedRecent());
        EXPECT_EQ(dialog->selectedRecent()->callNumber(), history->group(chosen).callNumber());
        EXPECT_EQ(markOf(first)->checked(), chosen == 0);
        EXPECT_EQ(markOf(second)->checked(), chosen == 1);
        EXPECT_TRUE(dialog->startCallInfo()) << "the buttons follow the choice";
    }
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "add-call-recent-kept");
}

// Another choice keeps the tabs, and the buttons while a party stays chosen: a press on "Call"
// begun before the choice changed ends in a call to the party chosen last.
TEST_F(CallDialogs, TheAddCallDialogKeepsItsTabsAndButtonsWhileAPartyStaysChosen)
{
    std::vector<TKD::TkdStartCallInfo> started;
    AddCallDialog::show(
        *ctx, "Add call", [&](const TKD::TkdStartCallInfo& i) { started.push_back(i); }, nullptr);
    AddCallDialog* dialog = shownAddCallDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setTab(AddCallDialog::kRecents);
    settle();
    // Relies on the tabs being the first item of the dialog's layout.
    const QPointer<QWidget> tabs = dialog->layout()->itemAt(0)->widget();
    ASSERT_TRUE(tabs);
    const auto history = TKD::Zaz::ZazClient::single(*ctx)->selectedPersona()->phoneHistory();
    // A party is chosen before the button is taken, since the button is kept only from one choice
    // to the next.
    dialog->selectRecent(history->group(1));
    settle();
    const QPointer<QWidget> call = dialog->startButton();
    ASSERT_TRUE(call);
    QTest::mousePress(call, Qt::LeftButton, {}, call->rect().center());

    // Three parties are chosen in turn while the button is held down: entry 1, then entry 0, then
    // contact 40. There is no moment without a party in between, so the button may not be
    // replaced.
    dialog->selectRecent(history->group(0));
    settle();
    EXPECT_TRUE(tabs) << "the tabs stay";
    ASSERT_TRUE(call) << "the Call button stays while a party is chosen";
    EXPECT_EQ(dialog->startButton(), call.data());
    dialog->selection()->addContact(contact(40), 40);
    settle();
    ASSERT_TRUE(call) << "a contact in place of the recent keeps it too";
    EXPECT_TRUE(tabs);
    for (const char* name : {"addCallRecent0", "addCallRecent1"}) {
        QWidget* row = dialog->findChild<QWidget*>(name);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(row)->checked()) << name << ": no recent is chosen";
    }
    static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
    grab(*root, "add-call-buttons-kept");

    QTest::mouseRelease(call, Qt::LeftButton, {}, call->rect().center());
    ASSERT_EQ(started.size(), 1u) << "the press started the call";
    // The call goes to contact 40 and not to the recent chosen when the press began, so the party
    // is read at release.
    EXPECT_EQ(started[0].toUID, 40u);
    settle();
}

TEST_F(CallDialogs, OnlyTheInvitePickerHidesTheModeSelectorAndNamesItsSearch)
{
    // The same picker serves both dialogs; what differs is the hint of its search field and
    // whether the mode selector exists.
    struct Case {
        const char* dialog;
        QString hint;
        bool modeSelector;
    };
    for (const Case& c : {Case{"invite", "Enter name or number", false}, Case{"add call", "Search", true}}) {
        SCOPED_TRACE(c.dialog);
        QWidget* shown = nullptr;
        if (QString(c.dialog) == "invite") {
            storedTab = InviteDialog::kContacts;
            auto* dialog = new InviteDialog(*ctx, call(61, kActive));
            Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
            shown = dialog;
        } else {
            AddCallDialog::show(
                *ctx, "Add call", [](const TKD::TkdStartCallInfo&) {}, nullptr);
            for (QWidget* w : QApplication::allWidgets())
                if ((shown = dynamic_cast<AddCallDialog*>(w))) break;
        }
        ASSERT_NE(shown, nullptr);
        settle();
        static_cast<TKD::ManualScheduler*>(&ctx->scheduler())->advance(0);
        // The search starts from the dialog of this round, so a dialog left from the round before
        // cannot answer for it.
        auto* search = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(shown, "pickerSearch");
        ASSERT_NE(search, nullptr);
        // Both sides become std::string, so a failure prints readable text.
        EXPECT_EQ(search->field()->hint().toStdString(), c.hint.toStdString());
        EXPECT_EQ(shown->findChild<QWidget*>("contactsModeSelector") != nullptr, c.modeSelector);
        grab(*root, QString("picker-of-") + QString(c.dialog).replace(' ', '-'));
    }
}

// The Link tab of a conference: a redraw of its page (the invite info fetched anew) leaves the
// invitation as it is; a change of the link stack while another tab shows leaves that tab's picker.
TEST_F(CallDialogs, TheInviteDialogKeepsItsTabsWidgetsWhenTheLinkPageRedraws)
{
    // Stands in for the invite service and answers only when the test says so. It is declared
    // before the dialog, so it is there for as long as the dialog may ask.
    UiSupport::FakeInviteInfo invite("https://meet.test/r/63");
    storedTab = InviteDialog::kLink;
    // With 0x20 the call is a conference and the tab shows an invitation; a call with kActive
    // alone gets the upgrade page instead.
    auto* dialog = new InviteDialog(*ctx, call(63, kActive | 0x20));
    Tallik::Widgets::OverlayLayer::showDialog(*ctx, dialog);
    settle();
    ASSERT_TRUE(invite.asked());
    invite.answer();
    settle();
    QPointer<QLabel> prompt = Tallik::Widgets::childOf<QLabel>(dialog, "invitePrompt");
    QPointer<QWidget> copyUrl = Tallik::Widgets::childOf<QWidget>(dialog, "inviteCopyUrl");
    ASSERT_TRUE(prompt && copyUrl);
    // Marks the first four letters of the prompt. A QLabel loses its selection when its text is
    // set again, so "Dial" still being selected proves that the label was not touched.
    prompt->setSelection(0, 4);
    // The reference is used again after the change to Contacts, so the stack made for the Link tab
    // has to live on while another tab shows.
    Tallik::Utils::ViewController& stack = *dialog->linkStack();
    stack.onPageChanged(stack.currentPage().get());
    settle();
    ASSERT_TRUE(prompt && copyUrl) << "the invitation stays";
    EXPECT_EQ(prompt->selectedText(), "Dial");
    grab(*root, "invite-dialog-link-kept");

    dialog->setTab(InviteDialog::kContacts);
    settle();
    // Item 1 of the layout is the content below the title row, here the contacts picker.
    QPointer<QWidget> content = dialog->layout()->itemAt(1)->widget();
    ASSERT_TRUE(content);
    stack.onPageChanged(stack.currentPage().get());
    settle();
    EXPECT_TRUE(content) << "the Contacts tab's picker stays";
    Tallik::Widgets::OverlayLayer::closeDialog(*ctx, dialog);
    settle();
}

} // namespace CallsTest
