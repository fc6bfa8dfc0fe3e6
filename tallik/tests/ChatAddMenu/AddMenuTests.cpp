/*
 * Exercises the editor's add menu and the strip of attachments it fills. A test opens the menu
 * through the add button or puts elements straight into the AttachmentsList, then reads the
 * outcome from the editor's draft or from the calls the faked native side recorded. Menu, dialogs
 * and sending work over the event loop, so turn() stands between an action and the look at its
 * result. AddMenuActions is one object per context: a handler put there stays until it is taken
 * out.
 */
#include "ChatEditor/EditorFixture.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Chat/MsgAddMenu.h"
#include "Tallik/Chat/AddMenuActions.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Chat/MEAContact.h"
#include "Tallik/Chat/MEARegularFile.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Chat/EditorStdAttachmentTile.h"
#include "Tallik/Chat/MEAPoll.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "TKD/Zaz/ZazPollInfo.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QTest>

#include <algorithm>

namespace {

using namespace Tallik::Chat;
using TKD::Zaz::ZazContact;

class AddMenuTest : public ChatEditor::EditorFixture {
protected:
    // Address-book contacts (uid 0) are told apart by their numbers.
    std::shared_ptr<ZazContact> contact(const QString& name, uint64_t uid = 0)
    {
        ZazContact::SyntheticFields f;
        f.displayName = name;
        f.userId = uid;
        // Padded to seven digits: the first contact of a test gets +15550000001, the second
        // +15550000002. Two contacts made with uid 0 therefore differ even under the same name.
        f.defaultNumber = QString("+1555%1").arg(++m_numbers, 7, 10, QChar('0'));
        return ZazContact::synthetic(ctx(), std::move(f));
    }
    // Goes through the button's own handler and gives the event loop a turn before it asks for the
    // menu of this context. The result is null if no menu came up.
    MsgAddMenu* openMenu()
    {
        editor->_onAddBtnClick();
        turn();
        return MsgAddMenu::shown(ctx());
    }
    AttachmentsList& list() { return editor->attachmentsList(); }
    // Counts by dynamic_cast, so an attachment of a class derived from T counts as well.
    template <class T>
    size_t countOf() const
    {
        size_t n = 0;
        for (const auto& a : editor->draft()->attachments) n += dynamic_cast<T*>(a.get()) != nullptr;
        return n;
    }
    // Null when no such dialog is visible, which is how the tests see that it has closed.
    QWidget* shownDialog() { return shownChild<QWidget>(root(), "ChooseContactDialog"); }

private:
    int m_numbers = 0;
};

TEST_F(AddMenuTest, EntriesFollowTheChatKindAndRunTheWindowsActions)
{
    struct Case {
        const char* name;
        int32_t sms;
        std::vector<QString> entries;
    };
    const std::vector<Case> cases = {
        {"chat", 0, {"Poll", "Dropbox", "Dropbox Sign", "Meeting request", "Contact", "File"}},
        {"SMS chat", 1, {"Dropbox Sign"}},
    };
    for (const Case& c : cases) {
        // Needs this->, because the new variable hides the fixture's method of the same name
        // already within its own initializer.
        auto chat = this->chat({{7, "Bob"}}, c.sms);
        make(chat);
        // Unset stand-ins close the menu and add nothing.
        for (const QString& label : c.entries) {
            // Contact opens a dialog, which the next test covers. The check that a tap closes the
            // menu and adds nothing is made with the other labels.
            if (label == "File" || label == "Contact") continue;
            MsgAddMenu* menu = openMenu();
            ASSERT_NE(menu, nullptr) << c.name;
            std::vector<QString> got;
            for (const auto& e : menu->entries()) got.push_back(e.label);
            // Whole lists are compared, so the order of the entries counts as much as their
            // presence.
            EXPECT_EQ(got, c.entries) << c.name;
            if (label == "Dropbox Sign") grab(c.sms ? "add-menu-sms" : "add-menu-chat");
            EXPECT_TRUE(menu->tap(label)) << c.name << " " << label.toStdString();
            EXPECT_EQ(MsgAddMenu::shown(ctx()), nullptr);
            EXPECT_TRUE(editor->draft()->attachments.empty());
        }
        // A set action gets the strip and the menu's chat.
        TKD::Zaz::ZazChat* ran = nullptr;
        ctx().single<AddMenuActions>().dropboxSign = [&](AttachmentsList& l, TKD::Zaz::ZazChat& ch) {
            EXPECT_EQ(&l, &list());
            ran = &ch;
        };
        ASSERT_NE(openMenu(), nullptr);
        MsgAddMenu::shown(ctx())->tap("Dropbox Sign");
        EXPECT_EQ(ran, chat.get()) << c.name;
        // The handler refers to `ran`, a local of this round, so it has to go before the round
        // ends.
        ctx().single<AddMenuActions>().dropboxSign = nullptr;
        turn();
        // The next case makes an editor for its own chat. The pointer is cleared so that nothing
        // reaches the deleted one.
        delete editor;
        editor = nullptr;
    }
}

TEST_F(AddMenuTest, ContactsPickedInTheDialogJoinTheDraftInSelectionOrder)
{
    make(a);
    for (int i = 0; i < 7; ++i) list().tryAddElement(contact(QString("C%1").arg(i)));
    ASSERT_TRUE(openMenu()->tap("Contact"));
    turn();
    QWidget* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    auto* picker = shownChild<Tallik::Contacts::ContactsPickerWidget>(dialog, "contactsPickerWidget");
    ASSERT_NE(picker, nullptr);
    grab("add-menu-contact-dialog");
    // Held across the closing of the dialog: the strip keeps this one model, as the last line of
    // the test confirms.
    auto selector = list().contactsSelector();
    ASSERT_NE(selector, nullptr);
    // Seven in the draft: the picker takes three more, the fourth is refused.
    auto ann = contact("Ann"), bob = contact("Bob", 42), cid = contact("Cid");
    // Bob is tapped before Ann although he was made after her, so the order found in the draft is
    // that of the taps.
    picker->tapContact(bob);
    picker->tapContact(ann);
    picker->tapContact(cid);
    picker->tapContact(contact("Dora"));
    EXPECT_EQ(selector->selection().size(), 3u);
    turn();
    EXPECT_NE(shownChild<QWidget>(root(), "warningDialog"), nullptr);
    // A second tap on a chosen contact takes it out again. Two remain, and 7 + 2 gives the 9
    // attachments expected below.
    picker->tapContact(cid);
    auto* next = shownChild<NewChatNextButton>(root(), "ChooseContactNext");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->enabled());
    QTest::mouseClick(next->button(), Qt::LeftButton, {}, next->button()->rect().center());
    turn();
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(selector->isEmpty()) << "the selection is cleared when the dialog goes";
    ASSERT_EQ(editor->draft()->attachments.size(), 9u);
    // Positions 0 to 6 are the contacts put in at the start, so the picked ones begin at 7.
    EXPECT_EQ(dynamic_cast<MEAContact*>(editor->draft()->attachments[7].get())->contact, bob);
    EXPECT_EQ(dynamic_cast<MEAContact*>(editor->draft()->attachments[8].get())->contact, ann);

    // Closed without its next button: nothing is added, the selection is cleared, the model kept.
    QWidget* plus = shownChild<QWidget>(editor, "AttachmentsAddMore");
    ASSERT_NE(plus, nullptr);
    QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
    turn();
    ASSERT_NE(shownDialog(), nullptr);
    // Chosen through the model so that closing the dialog has a selection to drop.
    selector->addContact(contact("Dan"), 0);
    Tallik::Widgets::OverlayLayer::closeDialog(ctx());
    turn();
    EXPECT_EQ(editor->draft()->attachments.size(), 9u);
    EXPECT_TRUE(selector->isEmpty());
    EXPECT_EQ(list().contactsSelector(), selector);
}

TEST_F(AddMenuTest, SharedContactsGoWithTheSendTask)
{
    make(a);
    list().tryAddElement(contact("Bob Stone", 42));
    list().tryAddElement(contact("Ann Card"));
    grab("add-menu-contact-strip");
    key(Qt::Key_Return);
    turn();
    const auto meta = callsOf("tkd_zaz_smr_setAppMeta");
    ASSERT_EQ(meta.size(), 1u);
    // A contact with a user id travels in the metadata of the message; one without goes as a file.
    EXPECT_NE(meta[0].find("\"user_id\":42"), std::string::npos) << meta[0];
    std::vector<std::string> files = callsOf("tkd_zaz_smr_addAttachment");
    // The card may leave by either of the two native calls, so both lists are joined before
    // counting.
    for (const auto& f : callsOf("tkd_zaz_smr_addExternalFile")) files.push_back(f);
    ASSERT_EQ(files.size(), 1u) << "the address-book contact goes as a card file";
    EXPECT_NE(files[0].find(".vcf"), std::string::npos) << files[0];
    EXPECT_TRUE(editor->draft()->attachments.empty());
}

TEST_F(AddMenuTest, AnInvoiceIsSentPastTheDraft)
{
    make(a);
    // Text and a file are in the draft first, so that the end of the test can show that the
    // invoice leaves both alone.
    type("keep me");
    list().tryAddElement(QString("/tmp/kept.txt"));
    AddMenuActions::InvoiceReport report;
    ctx().single<AddMenuActions>().sendInvoiceDialog = [&](AddMenuActions::InvoiceReport r) { report = std::move(r); };
    MsgAddMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Called directly, as this menu has no Invoice entry to tap here. The handler set above
    // receives the callback and keeps it.
    menu->_sendInvoice();
    MsgAddMenu::hide(ctx());
    turn();
    ASSERT_TRUE(report);
    // The menu is hidden by now, so the callback has to send without it.
    report(1250, "Consulting");
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"Invoice\""});
    // The fake records a text argument between quotes, which is why the JSON has an extra pair
    // around it. The amount goes through unchanged, 1250 in and 1250 out.
    EXPECT_EQ(
        callsOf("tkd_zaz_smr_setAppMeta"),
        std::vector<std::string>{
            R"("{"type":"ex:invoice","amount":1250,"currency":"USD","description":"Consulting","text_provided":false}")"});
    EXPECT_EQ(field()->text(), "keep me");
    EXPECT_EQ(editor->draft()->attachments.size(), 1u);
}

// The status of the main persona's payout account arrives while the menu is open: "Invoice" joins
// the top and the menu grows upward, its bottom still just above the add button.
TEST_F(AddMenuTest, AnInvoiceEntryArrivingWhileOpenKeepsTheMenuAboveTheButton)
{
    // Only the addresses of these two matter, as handles for the client and its persona.
    int clientHandle = 0, mainPersona = 0;
    TKD_FAKE_ON(tkd_zaz_cli_persona, [&](void*, uint64_t) -> void* { return &mainPersona; });
    TKD_FAKE_ON(tkd_zaz_per_uid, [&](void* p) -> uint64_t { return p == &mainPersona ? 5 : 0; });
    // Static, so the lambda reaches it without a capture and the bytes that the returned
    // tkd_EString points to stay alive.
    static const std::string api = "https://api.test/v4";
    TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    // Made after the fakes are in place, so its questions about the persona are answered by them.
    TKD::Zaz::ZazClient client(ctx(), TKDFake::Handle{&clientHandle});
    make(a);
    MsgAddMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isInvoiceEnabled());
    const QRect before = menu->geometry();
    const int buttonTop = editor->addButton()->mapTo(root(), QPoint(0, 0)).y();
    EXPECT_LE(before.bottom(), buttonTop);
    // Opening the menu has to have sent the status request already; the answer below goes to the
    // latest request.
    ASSERT_FALSE(http().sent.empty());
    http().sent.back()->answer(200, R"({"retcode":0,"status":"charges_enabled","active":true})");
    turn();
    // The same object as before: the open menu is extended, not closed and opened again.
    ASSERT_EQ(MsgAddMenu::shown(ctx()), menu);
    ASSERT_TRUE(menu->isInvoiceEnabled());
    EXPECT_EQ(menu->entries().front().label, "Invoice");
    // One row more with the bottom unmoved, so the top edge rises by kRowHeight.
    EXPECT_EQ(menu->height(), before.height() + MsgAddMenu::kRowHeight);
    EXPECT_EQ(menu->geometry().bottom(), before.bottom()) << "the menu grows upward";
    EXPECT_EQ(menu->geometry().left(), before.left());
    grab("add-menu-invoice-arrived");
}

TEST_F(AddMenuTest, TheLimitCountsEveryKindAndAPollStaysAlone)
{
    make(a);
    for (int i = 0; i < 6; ++i) list().tryAddElement(QString("/tmp/f%1.txt").arg(i));
    for (int i = 0; i < 5; ++i) list().tryAddElement(contact(QString("P%1").arg(i)));
    EXPECT_EQ(countOf<MEARegularFile>(), 6u);
    EXPECT_EQ(countOf<MEAContact>(), 4u) << "the fifth contact is the eleventh attachment";
    EXPECT_TRUE(list().isLimitErrorShown());
    // With 6 files and 4 contacts the ten places are taken, and the strip withdraws its button for
    // adding more.
    EXPECT_FALSE(visible("AttachmentsAddMore"));
    grab("add-menu-mixed-limit");

    TKD::Zaz::ZazPollInfo poll;
    poll.question = "Lunch?";
    // Refused, as other attachments are there. After the strip is emptied, the first poll gets in.
    list().addPoll(poll);
    EXPECT_EQ(editor->draft()->attachments.size(), 10u);
    while (list().count()) list().removeAt(0);
    list().addPoll(poll);
    // The poll is accepted into the empty strip and is its single element.
    EXPECT_EQ(list().count(), 1u);
}

TEST_F(AddMenuTest, AnAttachmentWithoutATileIsAnEmptyTileWithoutRemoveButton)
{
    make(a);
    // A kind of attachment that has no tile. Its send method can stay empty because this test
    // sends nothing.
    struct Bare : TKD::Zaz::ZazMsgEditorAttachment {
        void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask&, TKD::Zaz::ZazChat&, std::function<void(bool)>) override {}
    };
    list().tryAddAttachment(std::make_shared<Bare>());
    turn();
    auto* tile = shownChild<QWidget>(editor, "AttachmentTile");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->findChildren<QWidget*>().isEmpty()) << "nothing on it, no remove button either";
    const auto panics = TKDFake::Core::instance().logTexts("panic");
    // The failure to build a tile is logged at panic level, yet the attachment stays in the list,
    // so its count is still 1.
    EXPECT_NE(std::find(panics.begin(), panics.end(), "Can't build element - no required data"), panics.end());
    EXPECT_EQ(list().count(), 1u);
}

TEST_F(AddMenuTest, APollWaitsInTheStripAsItsTitleAndQuestionOnTheStandardTile)
{
    make(a);
    TKD::Zaz::ZazPollInfo info;
    info.question = "Tea or coffee?";
    info.options = {"Tea", "Coffee"};
    list().addPoll(info);
    turn();
    auto* tile = shownChild<QWidget>(editor, "AttachmentTile");
    ASSERT_NE(tile, nullptr);
    auto* content = Tallik::Widgets::childOf<EditorStdAttachmentTile>(tile);
    ASSERT_NE(content, nullptr) << "the poll's tile has content";
    EXPECT_EQ(content->title(), "Poll");
    EXPECT_EQ(content->subtitle(), "Tea or coffee?");
    // The content fills the tile from its corner, so the pixel positions below can be taken
    // relative to it.
    EXPECT_EQ(content->geometry(), QRect(0, 0, AttachmentsList::kTileWidth, AttachmentsList::kTileHeight));
    grab("add-menu-poll-tile");

    const QImage image = content->grab().toImage();
    // The light-blue ground, and the lead square (15 px in, 12 down) dark beside its icon.
    EXPECT_EQ(image.pixel(5 + 10, 105) | 0xFF000000, Tallik::Chat::Messages::MsgColors::ownBubble);
    // Four pixels inside the left edge of the lead square and 20 below its top. A grey value under
    // 100 of 255 counts as dark.
    const QRgb lead = image.pixel(5 + EditorStdAttachmentTile::kPadding + 4, EditorStdAttachmentTile::kTop + 20);
    EXPECT_LT(qGray(lead), 100) << std::hex << lead;
}

TEST_F(AddMenuTest, AStandardTileWithoutAnIconLeavesItsLeadPlaceOnTheGroundForTheAvatar)
{
    make(a);
    EditorStdAttachmentTile tile(ctx(), "Retro", "May 28, 10:00 AM", QString(), false);
    // Sized by hand, since no strip is there to lay this tile out.
    tile.resize(AttachmentsList::kTileWidth, AttachmentsList::kTileHeight);
    const QImage image = tile.grab().toImage();
    // No white icon square under the avatar: its corners and its middle show the light-blue ground.
    const int left = 5 + EditorStdAttachmentTile::kPadding, top = EditorStdAttachmentTile::kTop;
    const int lead = EditorStdAttachmentTile::kLead;
    // Near the upper left corner, in the middle and near the lower right corner of the lead place.
    // The alpha bits are set before the comparison, so only the colour decides.
    for (const QPoint at : {QPoint(left + 4, top + 4), QPoint(left + lead / 2, top + lead / 2),
                            QPoint(left + lead - 5, top + lead - 5)})
        EXPECT_EQ(image.pixel(at) | 0xFF000000, Tallik::Chat::Messages::MsgColors::ownBubble)
            << at.x() << "," << at.y() << " " << std::hex << image.pixel(at);
}

} // namespace
