/*
 * Drives a profile editor page through real mouse and key events in a fixture window, then checks
 * the widgets, the editor's state and the models handed to the page's save hook. A test fills a
 * ProfileEditModel, shows a recording page with a chosen set of sections, edits fields or rows,
 * presses save and compares what was recorded. The native upload calls are replaced by fakes, so a
 * test ends an upload itself. Changes reach the widgets through deferred updates, so settle() has
 * to run between an action and the checks on it. The two plain tests near the end cover model
 * conversions and need no window.
 */
#include "ProfileFixture.h"
#include "Tallik/Utils/ImagePicker.h"
#include "Tallik/Contacts/ContactProfileModel.h"
#include "Tallik/Contacts/ProfileEditorMixin.h"
#include "Tallik/Utils/SocialMediaPopup.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Controls/KnobControl.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

using namespace Tallik::Utils;
using Tallik::Contacts::ProfileEditorPage;
using Tallik::Contacts::ProfileEditor;
using Tallik::Widgets::TextController;
using Tallik::Utils::ProfileEditModel;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;
using TKD::Zaz::ZazPhoneNumberInfo;
using TKD::Zaz::ZazSocialIdInfo;

namespace {

// A profile page that records its saves, deletes and name changes.
class EditorPage : public ProfileEditorPage {
public:
    // The section set and the name rule are fixed here, before the page is shown, so the first
    // build of the body already follows them.
    EditorPage(TKD::UiContext& ctx, int sections, bool strict) : ProfileEditorPage(ctx)
    {
        editor.sections = sections;
        editor.strictNameCheck = strict;
    }
    QString title() const override { return "Edit profile"; }
    // Keeps a copy of the model for each save, so the size of the list tells how often a save got
    // through and an entry stays comparable after later edits.
    void doSaveProfile(const ProfileEditModel& model) override { saves.push_back(model); }
    QString deleteText() const override { return deleteLabel; }
    void onDelete() override { ++deletes; }
    QString appearInSearchResultHint() const override { return searchHint; }
    void handleNameChanged() override { ++nameChanges; }

    std::vector<ProfileEditModel> saves;
    // While this is empty the page shows no delete button. It has to be set before showPage for
    // the first build to include the button.
    QString deleteLabel;
    // While this is empty no hint label is made, and like the delete label it is set before the
    // page is shown.
    QString searchHint;
    int deletes = 0;
    int nameChanges = 0;
};

// Builds a number whose forms are all derived from raw: number("5550001", 1) has e164 "15550001"
// and international "+1 5550001". The id is 7 for each of them, so it can't tell two numbers
// apart; the rows get ids of their own from the editor.
ZazPhoneNumberInfo number(const QString& raw, uint32_t kind)
{
    ZazPhoneNumberInfo n;
    n.id = 7;
    n.kind = kind;
    n.raw = raw;
    n.e164 = "1" + raw;
    n.international = "+1 " + raw;
    n.label = "label";
    return n;
}

// Adds typing, clicking and lookup helpers to the shared fixture. Most lookups go by object name
// and are made anew at each call, so they find the widgets that exist now and not those of an
// earlier build.
class ProfileEditorTest : public ProfileSupport::ProfileFixture {
protected:
    // Makes a fresh page, gives it the model and only then shows it, because the fields take their
    // first text from the model. The new page replaces the one held in the page member, so a test
    // may call this several times.
    std::shared_ptr<EditorPage> open(int sections, bool strict, ProfileEditModel model = {}, QString deleteLabel = {})
    {
        page = std::make_shared<EditorPage>(ctx(), sections, strict);
        page->editor.model = std::move(model);
        page->deleteLabel = std::move(deleteLabel);
        showPage(page);
        settle(); // the name rule's deferred update
        settle();
        return page;
    }
    // Types text into the line field (replacing what it holds), as the user would.
    void type(QLineEdit* field, const QString& text)
    {
        // Selecting everything first makes the delete key empty the field, whatever the cursor
        // position was. With an empty text the method stops there, which is how a test clears a
        // field.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        if (!text.isEmpty()) QTest::keyClicks(field, text);
        settle();
    }
    // Types into the name field key by key; a rebuild between keys gives a new field.
    void typeName(const QString& text, bool clear = true)
    {
        // Without clearing, the keys go in at the field's present cursor, so a test can add to
        // what an earlier call typed.
        if (clear) {
            nameField()->selectAll();
            QTest::keyClick(nameField(), Qt::Key_Delete);
            settle();
        }
        // Settling after each key lets the name rule answer every intermediate text, and
        // nameField() is looked up again because a pointer from before the last key might be
        // stale.
        for (QChar ch : text) {
            QTest::keyClicks(nameField(), QString(ch));
            settle();
        }
    }
    QLineEdit* nameField() const { return find<QLineEdit>("nameField"); }
    QAbstractButton* saveButton() const { return find<QAbstractButton>("roundApply"); }
    void click(QWidget* w)
    {
        // A failed ASSERT leaves only this helper, not the calling test. A missing widget is
        // therefore recorded as a failure without being clicked, and the test goes on.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    QStringList sectionTitles() const
    {
        QStringList out;
        for (QLabel* l : findAll<QLabel>("sectionTitle")) out << l->text();
        return out;
    }
    // The line fields under a phone or social row, in order.
    QList<QLineEdit*> rowFields(const QString& prefix) const
    {
        QList<QLineEdit*> out;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->objectName().startsWith(prefix))
                if (auto* f = w->findChild<QLineEdit*>()) out << f;
        return out;
    }

    // Shares ownership of the shown page, so a test can still read its saves and its disposed
    // state after the widgets are gone.
    std::shared_ptr<EditorPage> page;
};

} // namespace

// The strict rule wants more than digits, blanks and phone punctuation: "123 (45) +6.7" fails it
// while "Ann 2" passes. The lenient rule refuses only a blank name, and it does so by disabling
// save without a message.
TEST_F(ProfileEditorTest, NameRulesOfTheStrictAndTheLenientPages)
{
    const struct Case {
        const char* name;
        bool strict;
        bool saveEnabled;
        bool message;
    } cases[] = {
        {"123 (45) +6.7", true, false, true},
        {"123 (45) +6.7", false, true, false},
        {"   ", true, false, true},
        {"   ", false, false, false},
        {"", false, false, false},
        {"Ann 2", true, true, false},
        {"Ann 2", false, true, false},
        {"\xc3\x89mile", true, true, false},
    };
    for (const Case& c : cases) {
        ProfileEditModel model;
        // The literals hold UTF-8 bytes, so "\xc3\x89mile" has to be decoded this way to become
        // "Émile".
        model.name = QString::fromUtf8(c.name);
        open(ProfileEditor::kDefaultSections, c.strict, model);
        // The cases share the same checks, so each failure carries the name and the rule to tell
        // which row of the table it came from.
        const std::string what = std::string("\"") + c.name + (c.strict ? "\" strict" : "\" lenient");
        EXPECT_EQ(page->editor.nameValid(), c.saveEnabled) << what;
        ASSERT_NE(saveButton(), nullptr) << what;
        EXPECT_EQ(saveButton()->isEnabled(), c.saveEnabled) << what;
        EXPECT_EQ(find<QLabel>("invalidName") != nullptr, c.message) << what;
        // The click is sent for disabled buttons as well: a name that fails must not reach
        // doSaveProfile even when the person presses save.
        click(saveButton());
        EXPECT_EQ(page->saves.size(), c.saveEnabled ? 1u : 0u) << what;
        area->dispose();
        area.reset();
        settle();
    }
}

// "12 34" fails the strict rule and one more key, "b", makes it pass, so the switch in both
// directions can be seen on a single field.
TEST_F(ProfileEditorTest, TypingANameSwitchesSaveAtOnceAndTellsThePageEachTime)
{
    ProfileEditModel model;
    model.name = "Ann";
    open(ProfileEditor::kDefaultSections, true, model);
    EXPECT_TRUE(saveButton()->isEnabled());
    typeName("12 34");
    EXPECT_FALSE(page->editor.nameValid());
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_NE(find<QLabel>("invalidName"), nullptr);
    // The number of calls made while clearing and typing is not fixed by the test. It is taken as
    // a baseline, and the next single key must add exactly one.
    const int changes = page->nameChanges;
    EXPECT_GT(changes, 0);
    typeName("b", false);
    EXPECT_EQ(page->nameChanges, changes + 1);
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(nameField()->text(), "12 34b");
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    EXPECT_EQ(page->saves[0].name, "12 34b");
}

// Save is the kit's round apply button: a white check on an accent disc, the disc faded while the
// name fails.
TEST_F(ProfileEditorTest, SaveIsTheRoundApplyButtonFadedWhileTheNameFails)
{
    ProfileEditModel model;
    model.name = "Ann";
    open(ProfileEditor::kDefaultSections, true, model);
    // Paints the button alone onto a transparent image. Without the window background flag, the
    // alpha of a pixel comes from the button's own painting, which is what makes the fading
    // measurable.
    auto drawn = [this] {
        QAbstractButton* save = saveButton();
        QImage image(save->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        save->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    grab(window.get(), "profile-editor-apply");
    QImage on = drawn();
    // Five pixels in from the left edge at half height is on the disc but outside the stretch
    // searched for the check, which starts at x = 10.
    const QPoint disc(5, on.height() / 2);
    // Building a QColor from a pixel drops its alpha, so the mask compares the colour bytes only
    // and the opacity is checked separately below.
    EXPECT_EQ(QColor(on.pixel(disc)).rgb() & 0xFFFFFF, Tallik::Widgets::KitColors::accent & 0xFFFFFF);
    EXPECT_EQ(qAlpha(on.pixel(disc)), 255);
    bool white = false;
    // Looks along the middle row for one nearly white pixel, leaving out ten pixels at each side.
    // Transparent pixels read as black here, so they can't pass for the check.
    for (int x = 10; x < on.width() - 10; ++x) white = white || QColor(on.pixel(x, on.height() / 2)).lightness() > 240;
    EXPECT_TRUE(white) << "the white check across the middle";
    typeName("12 34");
    ASSERT_FALSE(saveButton()->isEnabled());
    QImage off = drawn();
    EXPECT_GT(qAlpha(off.pixel(disc)), 0);
    // Alpha runs to 255, so a value under 80 means less than a third of full opacity, while the
    // check above makes sure that the disc is still drawn.
    EXPECT_LT(qAlpha(off.pixel(disc)), 80) << "the disc fades while there is no action";
}

// The page opens with an empty name under the strict rule. The message and the disabled button
// must be there from the first build, not only after an edit.
TEST_F(ProfileEditorTest, AStrictNameShowsItsRuleWhileItFailsEvenBeforeAnythingIsTyped)
{
    open(ProfileEditor::kDefaultSections, true);
    QLineEdit* field = nameField();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_NE(find<QLabel>("invalidName"), nullptr) << "an empty name fails the rule";
    typeName("12", false);
    EXPECT_NE(find<QLabel>("invalidName"), nullptr);
    // The text is now "12b": its first letter satisfies the rule, so the message goes and save is
    // enabled.
    typeName("b", false);
    EXPECT_EQ(find<QLabel>("invalidName"), nullptr);
    EXPECT_TRUE(saveButton()->isEnabled());
    typeName("", true);
    EXPECT_NE(find<QLabel>("invalidName"), nullptr) << "emptied by the person";
    // The message label comes and goes next to the field. If that replaced the field, a person
    // typing would lose the cursor at the moment the rule changes its answer.
    EXPECT_EQ(nameField(), field) << "the field stays the same widget throughout";
}

// Phone and social rows are cleaned differently on save. A phone text is trimmed, a social text is
// stored with its spaces, and a row of either kind that holds only blanks is left out. Three
// phones and two social ids go in; two phones and one social id come out.
TEST_F(ProfileEditorTest, SaveTrimsPhonesKeepsSocialSpacesAndDropsBlankRows)
{
    ProfileEditModel model;
    model.name = "Ann";
    model.avatarUrl = "https://cdn/a.png";
    model.phoneNumbers = {number("5550001", 1), number("5550002", 2), number("5550003", 3)};
    model.socialIds = {{2, "twitter", "tw", "@ann"}, {2, "facebook", "fb", "ann.fb"}};
    open(0x17, false, model);
    ASSERT_EQ(rowFields("phone_").size(), 3);
    // The blanks around the new number test the trimming: the saved entry must equal the loaded
    // one after apply("5550009", 2), with the kind unchanged.
    type(rowFields("phone_")[1], "  5550009  ");
    type(rowFields("phone_")[2], "   ");
    ASSERT_EQ(rowFields("social_").size(), 2);
    type(rowFields("social_")[0], "  @ann2 ");
    type(rowFields("social_")[1], " ");
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    const ProfileEditModel& saved = page->saves[0];
    EXPECT_EQ(saved.avatarUrl, "https://cdn/a.png");
    ASSERT_EQ(saved.phoneNumbers.size(), 2u);
    EXPECT_EQ(saved.phoneNumbers[0], model.phoneNumbers[0]) << "an unchanged number keeps its forms";
    EXPECT_EQ(saved.phoneNumbers[1], model.phoneNumbers[1].apply("5550009", 2));
    // The loaded e164 "15550002" belongs to the number that was replaced, so an edited entry must
    // not carry it on.
    EXPECT_TRUE(saved.phoneNumbers[1].e164.isEmpty());
    ASSERT_EQ(saved.socialIds.size(), 1u);
    EXPECT_EQ(saved.socialIds[0], (ZazSocialIdInfo{2, "twitter", "tw", "  @ann2 "}));
}

// Only the name is on screen, yet a save hands over the whole model. Bio, email, phones, social
// ids and the search choice must come through as loaded, or saving such a page would erase them.
TEST_F(ProfileEditorTest, APageWithoutASectionSavesTheLoadedValues)
{
    ProfileEditModel model;
    model.name = "Ann";
    model.bio = "bio";
    model.email = "a@b.c";
    model.appearInSearch = false;
    model.phoneNumbers = {number("5550001", 1)};
    model.socialIds = {{2, "twitter", "", " @ann "}};
    open(ProfileEditor::sectionName, true, model);
    typeName("Bea");
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    // Comparing with a copy that differs in the name alone checks all the compared fields at once,
    // including the blanks around " @ann ", which stay.
    ProfileEditModel expected = model;
    expected.name = "Bea";
    EXPECT_EQ(page->saves[0], expected);
}

// The place of the info section depends on the others: it follows the name when there is no phone
// section, and goes to the end when there is one. The search switch of the third page adds no
// title of its own.
TEST_F(ProfileEditorTest, SectionsShowInTheirOrderAndBioGoesLastWithPhones)
{
    open(0x2F, true);
    EXPECT_EQ(sectionTitles(), (QStringList{"Name", "Add some info", "Email", "Social media"}));
    open(0x17, false);
    EXPECT_EQ(sectionTitles(), (QStringList{"Name", "Phone number", "Social media", "Add some info"}));
    open(0x41, false);
    EXPECT_EQ(sectionTitles(), QStringList{"Name"});
    EXPECT_NE(find("searchSwitch"), nullptr);
}

// Four rows are the limit, so the link for adding is absent at the start and returns once a row is
// gone. Rows are removed by protocol and not by position, which shows when two rows share one.
TEST_F(ProfileEditorTest, TheSocialLinkGoesAtFourRowsAndRemovingTakesTheFirstOfAProtocol)
{
    ProfileEditModel model;
    model.name = "Ann";
    model.socialIds = {{2, "twitter", "", "a"},
                       {2, "twitter", "", "b"},
                       {2, "facebook", "", "c"},
                       {2, "linkedin", "", "d"}};
    open(ProfileEditor::kDefaultSections, true, model);
    EXPECT_EQ(find("addSocial"), nullptr);
    // The trash of the second twitter row removes the first one.
    click(findAll<QWidget>("social_twitter")[1]->findChild<QAbstractButton*>("trash"));
    ASSERT_EQ(page->editor.socialEditors()->size(), 3u);
    // The rows held "a" and "b" for twitter; after the click on the second trash the first
    // remaining row holds "b".
    EXPECT_EQ(page->editor.socialEditors()->front().controller->text(), "b");
    EXPECT_NE(find("addSocial"), nullptr);
}

// Networks that already have a row are not offered, and the chosen ones are appended in the order
// they were ticked, after the existing rows.
TEST_F(ProfileEditorTest, ThePickerOffersTheMissingNetworksAndAddsRowsInTickOrder)
{
    window->show();
    ProfileEditModel model;
    model.name = "Ann";
    model.socialIds = {{2, "instagram", "", "i"}};
    open(ProfileEditor::kDefaultSections, true, model);
    click(find("addSocial"));
    QWidget* popup = dialog();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->findChild<QWidget*>("row_instagram"), nullptr);
    // Clicks the first visible mark for the network and returns at once, so the search does not go
    // on over a list made before the click. Hidden marks of the same name are passed over.
    auto tick = [&](const char* key) {
        for (auto* m : Tallik::Widgets::childrenOf<Tallik::Widgets::RadioBox>(popup, QString("mark_") + key))
            if (m->isVisibleTo(popup)) return click(m);
    };
    tick("linkedin");
    tick("twitter");
    for (auto* b : popup->findChildren<QAbstractButton*>("add"))
        if (b->isVisibleTo(popup)) click(b);
    QStringList protocols;
    for (const SocialIdEdit& row : *page->editor.socialEditors()) protocols << row.info.protocol;
    // Instagram was loaded with the model; linkedin comes before twitter because it was ticked
    // first.
    EXPECT_EQ(protocols, (QStringList{"instagram", "linkedin", "twitter"}));
    EXPECT_EQ(page->editor.socialEditors()->back().info, (ZazSocialIdInfo{2, "twitter", "", ""}));
    // Networks that have a row add nothing.
    page->editor.addSocialRows({"instagram", "facebook"});
    settle();
    // Three rows were there. Instagram is skipped as already present and facebook is added, which
    // makes four and takes the link away again.
    EXPECT_EQ(page->editor.socialEditors()->size(), 4u);
    EXPECT_EQ(find("addSocial"), nullptr);
}

// Row ids count up from 1 and stay with their row: once phone_1 is removed, the row with id 2
// comes first and keeps its id. The kind is one more than the menu position, so the third entry,
// Work, gives kind 3.
TEST_F(ProfileEditorTest, PhoneRowsGetIdsKindsAndANewEmptyRow)
{
    window->show();
    ProfileEditModel model;
    model.name = "Ann";
    model.phoneNumbers = {number("5550001", 1), number("5550002", 2)};
    open(0x17, false, model);
    const auto& rows = *page->editor.phoneEditors();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[1].id, 2);
    click(find("phone_2")->findChild<QAbstractButton*>("phoneKind"));
    // The kit's context menu under the kind label: Mobile, Home, Work, the row's kind ticked.
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(find("phoneTypeMenu"));
    ASSERT_NE(menu, nullptr);
    const QWidget* kindLabel = find("phone_2")->findChild<QAbstractButton*>("phoneKind");
    EXPECT_GT(windowRect(menu).top(), windowRect(kindLabel).bottom()) << "under the kind label";
    std::vector<QString> texts;
    // textCell gives null past the last entry, which ends the loop, so the comparison also proves
    // that the menu has no further entries.
    for (int row = 0; menu->textCell(row); ++row) texts.push_back(static_cast<QLabel*>(menu->textCell(row))->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Mobile", "Home", "Work"}));
    const auto checks = menu->findChildren<QWidget*>("menuCheck");
    ASSERT_EQ(checks.size(), 1);
    // The tick and the text may differ by a pixel or so in height. Dividing by 4 compares them in
    // steps of four pixels: centres at 101 and 103 both give 25. Cell 1 is expected because the
    // row was loaded with kind 2.
    EXPECT_EQ(windowRect(checks[0]).center().y() / 4, windowRect(menu->textCell(1)).center().y() / 4) << "Home";
    grab(window.get(), "profile-editor-phone-kind-menu");
    click(menu->textCell(2));
    // A menu that is gone and one that is merely hidden both count as closed.
    EXPECT_TRUE(!find("phoneTypeMenu") || !find("phoneTypeMenu")->isVisible()) << "the menu closes";
    EXPECT_EQ(page->editor.phoneEditors()->at(1).type, 3u);
    EXPECT_TRUE(find("phone_2")->findChild<QAbstractButton*>("phoneKind")->text().startsWith("Work"));
    // The kind's label, then the chevron icon.
    EXPECT_EQ(find("phone_2")->findChild<QAbstractButton*>("phoneKind")->text(), "Work");
    EXPECT_FALSE(find("phone_2")->findChild<QAbstractButton*>("phoneKind")->icon().isNull());
    EXPECT_EQ(find("phone_2")->findChild<QAbstractButton*>("phoneKind")->geometry().left(), 0) << "left-aligned";
    click(find("addPhone"));
    ASSERT_EQ(page->editor.phoneEditors()->size(), 3u);
    EXPECT_EQ(page->editor.phoneEditors()->back().id, 3);
    EXPECT_EQ(page->editor.phoneEditors()->back().info, ZazPhoneNumberInfo::createNew());
    click(find("phone_1")->findChild<QAbstractButton*>("trash"));
    ASSERT_EQ(page->editor.phoneEditors()->size(), 2u);
    EXPECT_EQ(page->editor.phoneEditors()->front().id, 2);
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    // Of the three rows the first was removed and the added one never got a number, so only the
    // row whose kind was changed to 3 is saved.
    ASSERT_EQ(page->saves[0].phoneNumbers.size(), 1u) << "the new empty row is dropped";
    EXPECT_EQ(page->saves[0].phoneNumbers[0].kind, 3u);
}

// An address in the model gives an avatar widget that fills its box, and no address gives an icon
// in a box of another name. The second page is opened with the same model after only the address
// was cleared.
TEST_F(ProfileEditorTest, TheAvatarShowsTheProfilesPictureOrThePlaceholderIcon)
{
    ProfileEditModel model;
    model.name = "Ann";
    model.avatarUrl = "https://cdn.test/ann.png";
    open(ProfileEditor::kDefaultSections, true, model);
    QWidget* box = find("avatarUrl");
    ASSERT_NE(box, nullptr);
    auto* picture = Tallik::Widgets::childOf<Tallik::Widgets::Avatar>(box, "avatarPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pictureAddress(), "https://cdn.test/ann.png");
    EXPECT_TRUE(picture->options().noBorder);
    EXPECT_EQ(picture->options().borderRadius, 16);
    EXPECT_EQ(picture->size(), box->size());

    model.avatarUrl.clear();
    open(ProfileEditor::kDefaultSections, true, model);
    box = find("avatarPlaceholder");
    ASSERT_NE(box, nullptr);
    auto* icon = Tallik::Widgets::childOf<Tallik::Widgets::AssetIcon>(box, "avatarPlaceholderIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->asset(), "assets/img/image_placeholder.svg");
    // For a box of 200 x 200 the icon's side is 100 and its position is (50, 35): the 30 pixels at
    // the bottom are taken off before the height is halved.
    const int side = std::min(box->width(), box->height()) / 2;
    EXPECT_EQ(icon->size(), QSize(side, side));
    EXPECT_EQ(icon->pos(), QPoint((box->width() - side) / 2, (box->height() - 30 - side) / 2))
        << "centred above a 30-pixel inset";
}

// Save is pressed four times with one picked file: the upload is cancelled, fails, completes
// without a URL and at last completes with one. Only the fourth may reach doSaveProfile. The
// picked file has to outlast the first three, since each new save uploads it again.
TEST_F(ProfileEditorTest, ACancelledUploadSavesNothingKeepsThePictureAndSaveUploadsAgain)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("me.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    // Stands in for the system's file dialog and answers at once with the prepared picture.
    ctx().single<ImagePicker>().picker = [picture](auto done) { done(picture); };
    // Native uploads as twins: each create gives a handle whose link the test ends.
    std::deque<int> handles;
    std::map<void*, tkd_rest_Link> links;
    std::string fileURL;
    TKD_FAKE_ON(tkd_rest_fu_create, [&handles](void*) -> void* {
        handles.push_back(0);
        return &handles.back();
    });
    // Stores a copy of the callbacks the upload registers, under its handle, so the test can call
    // them later as the native side would.
    TKD_FAKE_ON(tkd_rest_setLink, [&links](void* h, const tkd_rest_Link* link) { links[h] = *link; });
    TKD_FAKE_ON(tkd_rest_getRefId, [&links](void* h) { return static_cast<int32_t>(links[h].refId); });
    // The returned view points into fileURL itself, so that string has to stay alive and unchanged
    // while the result is being read.
    TKD_FAKE_ON(tkd_rest_fu_fileURL, [&fileURL](void*) {
        return tkd_EString{fileURL.data(), static_cast<int32_t>(fileURL.size()), 0};
    });
    // Refers to the newest upload. It may be used only after that upload has set its link, as at()
    // throws for an unknown handle.
    const auto link = [&]() -> tkd_rest_Link& { return links.at(&handles.back()); };
    // The URL is put in place before the completion is reported, because the code that reacts to
    // it may ask for the file URL during the callback.
    const auto complete = [&](const std::string& url) {
        fileURL = url;
        link().onCompleted(static_cast<int32_t>(link().refId));
    };
    const auto warning = [this] { return Tallik::Widgets::childOf<TallikWarningDialog>(window, "warningDialog"); };
    const auto closeWarning = [&] {
        settle();
        ASSERT_NE(warning(), nullptr);
        click(warning()->actionButton());
        settle();
    };
    // The count covers the whole test and is not reset, hence the expected values 1, 2, 3 and 4
    // after the successive saves.
    const auto starts = [] { return TKDFake::Core::instance().count("tkd_rest_fu_start"); };

    ProfileEditModel model;
    model.name = "Ann";
    model.avatarUrl = "https://cdn/old.png";
    open(ProfileEditor::kDefaultSections, true, model);
    EXPECT_NE(find("avatarUrl"), nullptr);
    click(find<QWidget>("photoSelector"));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx())) << "the picker's progress dialog is closed";
    EXPECT_EQ(page->editor.avatarFile, picture);
    EXPECT_NE(find("avatarFile"), nullptr);

    click(saveButton());
    ASSERT_EQ(starts(), 1u);
    const TKDFake::Call* started = TKDFake::Core::instance().last("tkd_rest_fu_start");
    // The fake core records arguments as text, with strings in quotation marks, so the path is
    // compared in that form.
    EXPECT_EQ(started->args[1], "\"" + picture.toStdString() + "\"");
    EXPECT_EQ(started->args[2], "1");
    TallikProgressDialog* dialog = TallikProgressDialog::current(ctx());
    ASSERT_NE(dialog, nullptr);
    auto* caption = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(dialog, "progressCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->shownLines(), QStringList{"Upload photo"});
    ASSERT_NE(dialog->cancelButton(), nullptr) << "the upload offers to cancel";
    click(dialog->cancelButton());
    settle();
    // Cancelling has to destroy the native upload, not only close the dialog, or a late completion
    // could still bring about a save.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_destroy"), 1u) << "the upload is dropped";
    EXPECT_TRUE(page->saves.empty());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(warning(), nullptr) << "a cancel shows nothing";
    EXPECT_EQ(page->editor.avatarFile, picture);
    EXPECT_NE(find("avatarFile"), nullptr);

    click(saveButton());
    ASSERT_EQ(starts(), 2u);
    static const char text[] = "timeout";
    // The view carries its length instead of relying on a terminator: "timeout" has 7 characters.
    const tkd_EString view{text, 7, 0};
    link().onFailed(static_cast<int32_t>(link().refId), 1, 0, view, view);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(page->saves.empty());
    ASSERT_TRUE(TallikWarningDialog::last(ctx()));
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Upload failed");
    // The warning has to be closed before the next press, so that the click on save meets the page
    // and not the dialog.
    closeWarning();
    EXPECT_TRUE(page->saves.empty());

    click(saveButton());
    ASSERT_EQ(starts(), 3u);
    complete("");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    closeWarning();
    EXPECT_TRUE(page->saves.empty()) << "an upload without a URL saves nothing";

    click(saveButton());
    ASSERT_EQ(starts(), 4u);
    complete("https://cdn/new.png");
    ASSERT_EQ(page->saves.size(), 1u);
    // The uploaded address takes the place of the old one in the saved model, while the name typed
    // in the form goes along unchanged.
    EXPECT_EQ(page->saves[0].avatarUrl, "https://cdn/new.png");
    EXPECT_EQ(page->saves[0].name, "Ann");
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

// The delete button and the hint exist only if the page's hooks return a text. The first page
// returns none; the second returns both, and its button and switch are then used.
TEST_F(ProfileEditorTest, TheDeleteButtonAndTheSearchSwitchFollowTheHooks)
{
    open(0x47, true, {}, {});
    EXPECT_EQ(find("delete"), nullptr);
    EXPECT_EQ(find("searchHint"), nullptr);
    ProfileEditModel model;
    model.name = "Ann";
    model.appearInSearch = false;
    // Built by hand because open() has no parameter for the search hint, which must be set before
    // the page is shown.
    page = std::make_shared<EditorPage>(ctx(), 0x47, true);
    page->editor.model = model;
    page->deleteLabel = "Delete persona";
    page->searchHint = "Allows other users to find this persona by name";
    showPage(page);
    settle();
    settle();
    ASSERT_NE(find<QAbstractButton>("delete"), nullptr);
    EXPECT_EQ(find<QAbstractButton>("delete")->height(), ProfileEditor::kDeleteHeight);
    click(find("delete"));
    EXPECT_EQ(page->deletes, 1);
    EXPECT_EQ(find<QLabel>("searchHint")->text(), page->searchHint);
    click(find("switch"));
    EXPECT_EQ(page->editor.appearInSearch, true);
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    EXPECT_TRUE(page->saves[0].appearInSearch);
}

// Toggling the search switch and choosing a phone kind change only what shows them: the fields
// stay the same widgets, so the one being typed in keeps its text and cursor.
TEST_F(ProfileEditorTest, TheSearchSwitchAndAPhoneKindChangeInPlace)
{
    window->show();
    window->activateWindow();
    // Qt gives keyboard focus only within an active window, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ProfileEditModel model;
    model.name = "Ann";
    model.phoneNumbers = {number("5550001", 1)};
    open(0x51, false, model);
    // A QPointer turns null when its widget is deleted. That is how the test notices a field that
    // was rebuilt, where a plain pointer would dangle.
    QPointer<QLineEdit> name = nameField();
    // value(0) gives null for an empty list instead of reading past its end, so a missing row
    // fails at the assertion that follows.
    QPointer<QLineEdit> phone = rowFields("phone_").value(0);
    ASSERT_TRUE(name && phone);
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, " Lee");
    settle();
    ASSERT_TRUE(name->hasFocus());
    // Position 3 is in the middle of "Ann Lee". A field made anew or given its text again would
    // hardly have its cursor there, so the place serves as a mark of the untouched widget.
    name->setCursorPosition(3);

    QPointer<QWidget> knob = find("switch");
    ASSERT_TRUE(knob);
    // Three clicks in all take the choice from off to on, off and on. The later ones go to the
    // same knob, which shows that it still works after a change in place.
    click(knob);
    EXPECT_EQ(page->editor.appearInSearch, true);
    ASSERT_TRUE(knob) << "the switch was made anew";
    click(knob);
    EXPECT_EQ(page->editor.appearInSearch, false) << "a second tap turns it off again";
    click(knob);
    EXPECT_EQ(page->editor.appearInSearch, true);
    auto* control = dynamic_cast<Tallik::Widgets::KnobControl*>(knob.data());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->value()) << "the knob slides to the choice";
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_EQ(name->cursorPosition(), 3) << "the cursor stays where the user left it";

    click(find("phone_1")->findChild<QAbstractButton*>("phoneKind"));
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(find("phoneTypeMenu"));
    ASSERT_NE(menu, nullptr);
    click(menu->textCell(2));
    EXPECT_EQ(page->editor.phoneEditors()->at(0).type, 3u);
    EXPECT_EQ(find("phone_1")->findChild<QAbstractButton*>("phoneKind")->text(), "Work");
    EXPECT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(phone) << "the phone field was made anew";
    grab(window.get(), "profile-editor-switch-and-kind-in-place");

    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    EXPECT_EQ(page->saves[0].name, "Ann Lee");
    EXPECT_TRUE(page->saves[0].appearInSearch);
    ASSERT_EQ(page->saves[0].phoneNumbers.size(), 1u);
    EXPECT_EQ(page->saves[0].phoneNumbers[0].kind, 3u);
}

// Removing and adding rows and choosing a picture must touch only the widgets concerned. The test
// holds on to the name field and to rows that stay, and compares them after each change.
TEST_F(ProfileEditorTest, RowsAndThePictureChangeInPlaceSoTheFieldsKeepTheirStateAndFocus)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    askTopFirst = true; // as the tabs' areas do
    ProfileEditModel model;
    model.name = "Ann";
    model.phoneNumbers = {number("5550001", 1), number("5550002", 2)};
    model.socialIds = {{2, "twitter", "", "t"}, {2, "facebook", "", "f"}, {2, "linkedin", "", "l"}};
    open(0x17, false, model);
    QPointer<QLineEdit> name = nameField();
    QPointer<QWidget> second = find("phone_2");
    QPointer<QWidget> facebook = find("social_facebook");
    ASSERT_TRUE(name && second && facebook);
    name->setFocus();
    name->setCursorPosition(2);
    ASSERT_TRUE(name->hasFocus());

    click(find("phone_1")->findChild<QAbstractButton*>("trash"));
    EXPECT_EQ(find("phone_1"), nullptr);
    EXPECT_EQ(find("phone_2"), second.data()) << "the row that stays is the same row";
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_EQ(name->cursorPosition(), 2);
    // Focus is given back after the click on the trash. The row is then added by a direct call, so
    // no mouse click can move the focus and the check below speaks for the added row alone.
    name->setFocus();
    page->editor.addPhoneNumber();
    settle();
    // The new row is phone_3 although phone_1 is free again: an id is not given out twice, so a
    // name can't come to mean another row.
    ASSERT_NE(find("phone_3"), nullptr);
    EXPECT_EQ(rowFields("phone_").size(), 2);
    EXPECT_GT(windowRect(find("phone_3")).top(), windowRect(second).bottom()) << "the new row comes last";
    EXPECT_TRUE(name->hasFocus());

    // The picker's answer: a fourth network takes the link away; removing one brings it back.
    page->editor.addSocialRows({"instagram"});
    settle();
    EXPECT_EQ(find("addSocial"), nullptr);
    // Three loaded rows and the new one make four, the number at which the link goes.
    EXPECT_EQ(rowFields("social_").size(), 4);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasFocus());
    click(find("social_twitter")->findChild<QAbstractButton*>("trash"));
    ASSERT_NE(find("addSocial"), nullptr);
    EXPECT_TRUE(find("addSocial")->isVisible());
    EXPECT_EQ(rowFields("social_").size(), 3);
    EXPECT_EQ(find("social_facebook"), facebook.data());
    QCoreApplication::processEvents(); // the layouts take the rows' new sizes
    const auto socials = findAll<QWidget>("social_facebook") + findAll<QWidget>("social_linkedin");
    ASSERT_EQ(socials.size(), 2);
    EXPECT_GE(windowRect(socials[1]).top(), windowRect(socials[0]).bottom()) << "the rows do not overlap";
    EXPECT_GE(windowRect(find("addSocial")).top(), windowRect(find("social_instagram")).bottom());
    grab(window.get(), "profile-editor-rows-in-place");

    // A picked picture replaces the avatar alone.
    ASSERT_TRUE(name);
    name->setFocus();
    // No file exists at this path. The avatar box changes its name on the choice alone, without
    // needing a readable picture.
    page->editor.setAvatarFile("/nonexistent/picked.png");
    settle();
    EXPECT_NE(find("avatarFile"), nullptr);
    EXPECT_EQ(find("avatarPlaceholder"), nullptr);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->hasFocus());

    // Taking the picked file away lets save go straight to doSaveProfile; with it an upload would
    // come first.
    page->editor.avatarFile.reset();
    click(saveButton());
    ASSERT_EQ(page->saves.size(), 1u);
    ASSERT_EQ(page->saves[0].phoneNumbers.size(), 1u);
    EXPECT_EQ(page->saves[0].phoneNumbers[0].raw, "5550002");
    QStringList social;
    for (const ZazSocialIdInfo& id : page->saves[0].socialIds) social << id.protocol;
    EXPECT_EQ(social, (QStringList{"facebook", "linkedin"})) << "the new empty row is dropped";
}

// The text lives in the editor's controllers and not in the widgets, so it outlasts a rebuild of
// the body, and so does the scroll offset. The controllers are released when the page is disposed,
// which happens once the body goes.
TEST_F(ProfileEditorTest, EditorsSurviveRebuildsAndGoWithThePage)
{
    ProfileEditModel model;
    model.name = "Ann";
    model.bio = "old bio";
    // A low window leaves the body taller than its view, so that it can be scrolled to 120.
    window->resize(760, 500);
    window->show();
    open(0x0B, true, model);
    type(find<QLineEdit>("emailField"), "x@y.z");
    auto* scroll = find<Tallik::Widgets::CardLayoutWidget>("profileEditor")->scrollArea();
    scroll->verticalScrollBar()->setValue(120);
    EXPECT_EQ(page->editor.scrollOffset, 120);
    page->update();
    settle();
    EXPECT_EQ(find<QLineEdit>("emailField")->text(), "x@y.z");
    EXPECT_EQ(find<QPlainTextEdit>("bioField")->toPlainText(), "old bio");
    // The rebuild made a new scroll area, so it is looked up again before its position is read.
    scroll = find<Tallik::Widgets::CardLayoutWidget>("profileEditor")->scrollArea();
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 120) << "a rebuilt body starts where the last was scrolled";
    // A weak pointer watches the controller without keeping it alive, so it expires only if the
    // page really lets go of it.
    std::weak_ptr<TextController> name = page->editor.nameController();
    // The order matters: the area goes first to show that the body alone keeps the page from being
    // disposed, and deleting the body then ends it.
    area->dispose();
    area.reset();
    EXPECT_FALSE(page->isDisposed()) << "the body still shows it";
    EXPECT_TRUE(page->editor.emailController());
    delete body.data();
    EXPECT_TRUE(page->isDisposed());
    EXPECT_TRUE(name.expired());
    EXPECT_FALSE(page->editor.emailController());
}

// Renders the editor in several states as image files. A file that can't be read back gives a null
// QImage, which fails the check; the avatar crop is also compared by colour.
TEST_F(ProfileEditorTest, PicturesOfTheEditor)
{
    window->show();
    ProfileEditModel model;
    model.name = "Ann Lee";
    model.bio = "Designer at the harbour office";
    model.email = "ann@example.com";
    model.socialIds = {{2, "twitter", "", "@annlee"}, {2, "linkedin", "", "ann-lee"}};
    page = std::make_shared<EditorPage>(ctx(), 0x2F, true);
    page->editor.model = model;
    page->deleteLabel = "Delete persona";
    showPage(page);
    settle();
    settle();
    std::string path = grab(window.get(), "profile_editor_persona");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());

    typeName("42");
    path = grab(window.get(), "profile_editor_invalid_name");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());

    open(ProfileEditor::kDefaultSections, true);
    path = grab(window.get(), "profile_editor_empty_strict_name");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());

    ProfileEditModel contact;
    contact.name = "Bo Chen";
    contact.phoneNumbers = {number("5550001", 1), number("5550002", 3)};
    contact.socialIds = {{2, "facebook", "", "bo.chen"}};
    open(0x17, false, contact);
    path = grab(window.get(), "profile_editor_contact");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());

    // A tall picked picture: bands top to bottom, the crop keeps a quarter of the overflow above.
    QTemporaryDir dir;
    QImage tall(100, 300, QImage::Format_RGB32);
    const QColor bands[] = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
    // Four bands of 75 rows fill the 300 rows, so the colour at a given height tells which part of
    // the picture is shown there.
    for (int i = 0; i < 4; ++i)
        for (int y = i * 75; y < (i + 1) * 75; ++y)
            for (int x = 0; x < 100; ++x) tall.setPixelColor(x, y, bands[i]);
    ASSERT_TRUE(tall.save(dir.filePath("tall.png")));
    page->editor.setAvatarFile(dir.filePath("tall.png"));
    settle();
    click(find("phone_2")->findChild<QAbstractButton*>("phoneKind"));
    QWidget* avatar = find("avatarFile");
    ASSERT_NE(avatar, nullptr);
    const QImage shown = avatar->grab().toImage();
    // 100 x 300 covers 200 x 200 as 200 x 600: 400 over, 100 cut above, so the top is the red band.
    EXPECT_EQ(shown.pixelColor(100, 20), QColor(Qt::red));
    // At twice the size each band is 150 high. With 100 cut off above, red covers the rows from 0
    // to 50 and yellow those from 50 to 200, so row 20 is red and row 100 yellow.
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::yellow));
    path = grab(window.get(), "profile_editor_contact_picture_and_kind_menu");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

// The ids come from the base, and the name, bio, avatar and lists come from the model. The name is
// trimmed before it is split, so the leading blanks of "  Ann\tB Lee " don't produce an empty
// first name.
TEST(ContactProfileModel, AContactInfoKeepsTheBaseIdsAndTakesTheModelsNameSplitAvatarAndLists)
{
    TKD::Zaz::ZazContactInfo base;
    base.userId = 7;
    base.groupId = 8;
    base.value = 9;
    base.firstName = "Old";
    base.avatarUrl = "https://old/avatar.png";
    base.bio = "old bio";
    ProfileEditModel model;
    model.name = "  Ann\tB Lee ";
    model.bio = "new bio";
    model.avatarUrl = "https://new/avatar.png";
    model.email = "ann@example.com";
    ZazPhoneNumberInfo phone;
    phone.raw = "+15550100";
    model.phoneNumbers = {phone};
    model.socialIds = {ZazSocialIdInfo{0, "x", "X", "ann"}};

    const TKD::Zaz::ZazContactInfo info = Tallik::Contacts::ContactProfileModel::toContactInfo(model, base);
    EXPECT_EQ(info.userId, 7u);
    EXPECT_EQ(info.groupId, 8u);
    EXPECT_EQ(info.value, 9u);
    EXPECT_EQ(info.firstName, "Ann"); // split at the first white space, a tab too
    EXPECT_EQ(info.lastName, "B Lee");
    EXPECT_EQ(info.bio, "new bio");
    EXPECT_EQ(info.avatarUrl, "https://new/avatar.png"); // an uploaded photo is kept
    ASSERT_EQ(info.phoneNumbers.size(), 1u);
    EXPECT_EQ(info.phoneNumbers[0].raw, "+15550100");
    EXPECT_EQ(info.socialIds, model.socialIds);

    // With an empty base there is nothing to take ids from, so they stay 0, while the model's
    // values are used as before.
    const auto fresh = Tallik::Contacts::ContactProfileModel::toContactInfo(model, {});
    EXPECT_EQ(fresh.userId, 0u);
    EXPECT_EQ(fresh.avatarUrl, "https://new/avatar.png");
}

// The model loads from a subscription (social ids appended, no phone numbers) and from a contact
// info (display name, numbers and social ids appended), and makes a contact info without ids when
// no base is given.
TEST(ProfileEditModelTest, LoadsFromASubscriptionAndAContactInfoAndMakesOne)
{
    TKD::TkdSubscription s;
    s.fullName = "Ann Lee";
    s.bio = "hello";
    s.avatar.url = "https://a/p.png";
    s.email = "ann@example.com";
    // The subscription stores the refusal and the model the consent, so true here must load as
    // false in appearInSearch.
    s.denySearch = true;
    s.socialIds = {ZazSocialIdInfo{0, "x", "X", "ann"}};
    ZazPhoneNumberInfo phone;
    phone.raw = "+15550100";
    // The subscription does carry a number, so the empty phone list checked below proves that
    // loading leaves it out.
    s.phoneNumbers = {phone};
    ProfileEditModel model;
    // An id present before loading tells appending from replacing: two entries afterwards, not
    // one.
    model.socialIds = {ZazSocialIdInfo{0, "y", "Y", "old"}};
    model.loadFromSubscription(s);
    EXPECT_EQ(model.name, "Ann Lee");
    EXPECT_EQ(model.bio, "hello");
    EXPECT_EQ(model.avatarUrl, "https://a/p.png");
    EXPECT_EQ(model.email, "ann@example.com");
    EXPECT_FALSE(model.appearInSearch);
    EXPECT_EQ(model.socialIds.size(), 2u) << "appended";
    EXPECT_TRUE(model.phoneNumbers.empty());

    TKD::Zaz::ZazContactInfo info;
    info.firstName = "Bo";
    info.lastName = "Ng";
    info.phoneNumbers = {phone};
    ProfileEditModel fromInfo;
    // The contact info brings no address here, so a value set beforehand must survive the load.
    fromInfo.email = "kept@example.com";
    fromInfo.loadFromContactInfo(info);
    EXPECT_EQ(fromInfo.name, "Bo Ng");
    EXPECT_EQ(fromInfo.email, "kept@example.com");
    EXPECT_EQ(fromInfo.phoneNumbers.size(), 1u);
    const TKD::Zaz::ZazContactInfo made = fromInfo.makeContactInfo();
    EXPECT_EQ(made.userId, 0u);
    EXPECT_EQ(made.firstName, "Bo");
    EXPECT_EQ(made.lastName, "Ng");
}

// The editor's limits count characters as a reader counts them: an emoji is one, not two.
TEST_F(ProfileEditorTest, TheLineAndBioLimitsCountCharactersNotTextUnits)
{
    ProfileEditModel model;
    model.name = "Ann";
    window->resize(760, 500);
    window->show();
    open(0x0B, true, model);
    // This emoji takes two UTF-16 units in a QString. A limit of 100 units would cut the text
    // after 50 of them, while 100 characters take up 200 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    auto* email = find<QLineEdit>("emailField");
    ASSERT_TRUE(email);
    email->setFocus();
    // The text arrives in one piece, as from a paste, with three characters too many. The field
    // must cut it to the limit rather than refuse it, and never in the middle of a pair.
    email->insert(smile.repeated(ProfileEditor::kMaxLength + 3));
    EXPECT_EQ(email->text(), smile.repeated(ProfileEditor::kMaxLength)) << "a line field takes 100 emoji";
    auto* bio = find<QPlainTextEdit>("bioField");
    ASSERT_TRUE(bio);
    bio->insertPlainText(smile.repeated(ProfileEditor::kMaxLength + 3));
    EXPECT_EQ(bio->toPlainText(), smile.repeated(ProfileEditor::kMaxLength)) << "the bio takes 100 emoji";
}
