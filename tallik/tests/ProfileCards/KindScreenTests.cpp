/*
 * Drives the edit screens for links, memos, documents, pictures and pay-me labels, both through
 * their widgets and through their own handlers, with the native calls, the file dialog and the
 * HTTP answers under the test's control. A test opens a screen on a card, changes something, and
 * then reads the screen's state, the visible widgets or the outcome that the screen reports when
 * it ends. Redrawing is partly deferred, so settle(), and in places a step of the test clock,
 * stands between an action and a check of the widgets.
 */
#include "ChatPages/ChatPagesFixture.h"
#include "Tallik/ProfileCards/UgcFilePicker.h"
#include "Tallik/ProfileCards/UserGeneratedContentCommonWidgets.h"
#include "Tallik/ProfileCards/UserGeneratedContentDocumentsEditScreen.h"
#include "ProfileCards/CaptionProbe.h"
#include "Tallik/ProfileCards/UserGeneratedContentLinksEditScreen.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/ProfileCards/UserGeneratedContentMemoEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPayMeEditScreen.h"
#include "Tallik/ProfileCards/UserGeneratedContentPicturesEditScreen.h"
#include "Tallik/Utils/LinkFaviconLoader.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

using namespace Tallik::ProfileCards;
using A = UserGeneratedContentAlignment;
using Outcome = UserGeneratedContentEditScreen::Outcome;
using File = UserGeneratedContentStorageFile;

namespace {

// The fakes set up here read the fixture's members at the time of the call. A test can therefore
// change finderState, icons or chosen at any point, and the next call sees the new value.
class KindScreens : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        // Static because the fake hands out a pointer into this string: it has to outlive the
        // call, and the lambda can use it without a capture.
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        // The address of finder serves merely as a non-null handle. The fakes below ignore the
        // pointer they get back and answer from the fixture.
        TKD_FAKE_ON(tkd_fav_create, [this] { return static_cast<void*>(&finder); });
        TKD_FAKE_ON(tkd_fav_getState, [this](void*) { return finderState; });
        TKD_FAKE_ON(tkd_fav_getImagesSize, [this](void*) { return int32_t(icons.size()); });
        // The result points into icons, so the vector must not be changed while a caller still
        // uses the address.
        TKD_FAKE_ON(tkd_fav_getImageUrlByIndex, [this](void*, uint32_t i) {
            return tkd_EString{icons[i].data(), int32_t(icons[i].size()), 0};
        });
        // The file dialog answers what the test chose.
        ctx().single<UgcFilePicker>().picker = [this](bool images, UgcFilePicker::Done done) {
            // Remembers whether pictures or other files were asked for. done runs before the
            // picker returns, so no turn of the event loop separates the choice from its handling,
            // and tests can check files() right after the add.
            askedImages = images;
            done(chosen);
        };
        ASSERT_TRUE(dir.isValid());
    }
    // Puts the screen on the page stack and lets it lay itself out. The callback refers to the
    // fixture, which therefore has to outlive the screen. The returned pointer is a second owner
    // next to the stack, so a test that wants the screen destroyed must also drop its own.
    template <class S>
    std::shared_ptr<S> open(UserGeneratedContent::Ptr card, bool isNew)
    {
        auto s = std::make_shared<S>(ctx(), std::move(card), isNew, [this](Outcome o) { outcomes.push_back(o); });
        stack().pushPage(s);
        settle();
        return s;
    }
    // The tests using this care about name and size, not contents. A second call with the same
    // name starts afresh, since WriteOnly truncates the file before the resize.
    QString file(const QString& name, qint64 size = 4)
    {
        const QString path = dir.path() + '/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size); // sparse past a few bytes
        return path;
    }
    // A real image, because the pictures screen has to decode it. QImage::save takes the format
    // from the extension, so the name needs one it knows, such as .png.
    QString picture(const QString& name, Qt::GlobalColor color)
    {
        const QString path = dir.path() + '/' + name;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A file as it is after an upload, with an id and a web address. A file just picked has an
    // empty id and a local path in the address field until the save uploads it.
    static File stored(const QString& id) { return {id, "https://files.test/" + id, id + ".pdf", 10}; }
    // isVisibleTo asks whether the widget would show if the page area did, so the count does not
    // depend on the window being on screen, and it skips widgets that are hidden within the area.
    int shown(const char* name)
    {
        int n = 0;
        for (QWidget* w : area().findChildren<QWidget*>(name))
            if (w->isVisibleTo(&area())) ++n;
        return n;
    }
    // The shown widget of that type and name (a page being replaced may still hold one).
    template <class W>
    W* shownChild(const char* name)
    {
        for (W* w : area().findChildren<W*>(name))
            if (w->isVisibleTo(&area())) return w;
        return nullptr;
    }
    // Advancing by zero lets work that is already due run, and the grab forces layout and painting
    // in between, so that the label has broken its text into lines. Joining them with spaces makes
    // the result independent of where the text wraps. Without a warning the result is empty.
    QString warning()
    {
        clock().advance(0);
        root()->grab();
        clock().advance(0);
        auto* label = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(root(), "warningMessage");
        return label ? label->shownLines().join(" ") : QString();
    }

    // An outcome is unwrapped in two steps: it is empty when the screen closed without a decision,
    // and otherwise its content must be tested too before the saved card is reached. That is why
    // tests assert both levels before they write **outcomes[0].
    std::vector<Outcome> outcomes;
    QStringList chosen;
    bool askedImages = false;
    QTemporaryDir dir;
    int finder = 0;
    int32_t finderState = 3; // done
    std::vector<std::string> icons;
};

} // namespace

TEST(LinkCheck, TheUrlPatternIsTriedWithHttpBeforeATextWithoutScheme)
{
    // The rows differ in one respect at a time: example.com passes without a scheme, localhost
    // fails with or without a port, ftp fails although the same host passes elsewhere, and
    // example.toolongtld fails on its last part alone.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"example.com", true},         {"www.example.co.uk/path?q=1", true},
        {"HTTPS://Example.com", true}, {"https://example.com:8080/x", true},
        {"localhost", false},          {"localhost:8080", false},
        {"ftp://example.com", false},  {"   ", false},
        {"example.toolongtld", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UserGeneratedContentLinksEditScreen::isValidLink(c.text), c.valid) << c.text;
}

TEST_F(KindScreens, LinksAreMarkedOnLeavingKeptAsTypedAndReuseTheCardsPreviews)
{
    UserGeneratedContentLinksValue v;
    v.links = {"https://kept.example.com"};
    // Previews are keyed by the position of their link, so key 0 belongs to the single link here.
    // The link added below gets key 1 when the card is saved.
    v.previews = {{0, "https://kept.example.com/icon.png"}};
    v.displayPreview = true;
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
    EXPECT_FALSE(s->saveCondition());
    s->_addLink();
    EXPECT_FALSE(s->saveCondition()) << "an added empty field is no change";
    s->setLink(1, "localhost");
    // Called directly in place of the field losing its focus, which is what starts the check when
    // a user types.
    s->_validateLink(1);
    settle();
    EXPECT_TRUE(s->isInvalid(1));
    EXPECT_EQ(shown("ugcInvalidUrl"), 1);
    // The links now differ from the card's, yet saving stays blocked: a change is not enough while
    // a link is marked.
    EXPECT_FALSE(s->saveCondition());
    grabArea("ugc-links-edit");
    s->focusGained(1);
    EXPECT_FALSE(s->isInvalid(1)) << "the mark goes while the field is edited";
    s->setLink(1, "shop.example.org");
    s->_validateLink(1);
    ASSERT_TRUE(s->saveCondition());
    // Has to be in place before the save. finderState already says done, so the lookup takes its
    // answer during _onSaveAction and the outcome is there without a clock step.
    icons = {"http://shop.example.org/favicon.png"};
    s->_onSaveAction();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    const auto& saved = (**outcomes[0])->linksValue();
    EXPECT_EQ(saved.links, (std::vector<QString>{"https://kept.example.com", "shop.example.org"})) << "as typed";
    EXPECT_EQ(saved.previews, (std::map<int, QString>{{0, "https://kept.example.com/icon.png"},
                                                      {1, "http://shop.example.org/favicon.png"}}));
    EXPECT_EQ(argsOf("tkd_fav_start").size(), 1u) << "the kept link's preview needs no lookup";
}

// The progress dialog of a save that outlasts a second goes when the favicon lookups end, also
// when the screen was closed while they ran.
TEST_F(KindScreens, ALinksSavesProgressDialogGoesWithItsLookupsAfterTheScreenClosed)
{
    using Tallik::Widgets::TallikProgressDialog;
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, {}), true);
    s->setLink(0, "shop.example.org");
    finderState = 1; // still looking
    s->_onSaveAction();
    // State 1 keeps the save pending, and a step of exactly the delay is enough to bring up the
    // dialog.
    clock().advance(UserGeneratedContentLinksEditScreen::kProgressDelayMs);
    ASSERT_TRUE(TallikProgressDialog::isShown(ctx()));
    s->escape();
    // Once the page is closed, the test's own pointer would still keep the screen alive. Dropping
    // it lets the screen go while the lookup is still polling, so removing the dialog must not
    // depend on the screen.
    s.reset();
    settle();
    finderState = 3;
    // The loader notices the changed state at its next poll, so one interval has to pass before
    // the dialog can go.
    clock().advance(Tallik::Utils::LinkFaviconLoader::kPollMs);
    settle();
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0]) << "closed without a decision";
}

// Save takes the focus from every field before it checks them, so the field being typed in keeps
// its mark after the rebuild instead of losing it to the focus it would get back.
TEST_F(KindScreens, ASaveWithAnInvalidLinkStaysOpenWithTheFieldBeingTypedInMarked)
{
    auto s = open<UserGeneratedContentLinksEditScreen>(
        UserGeneratedContent::links(A::fullWidth, {"Web", {"https://a.test"}, {}, false}), false);
    // hasFocus() is true only for a widget in the active window, so the window is activated by
    // hand before the focus is set or checked.
    QApplication::setActiveWindow(root());
    s->_addLink();
    settle();
    QList<QLineEdit*> fields;
    for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
        if (f->isVisibleTo(&area())) fields << f;
    ASSERT_EQ(fields.size(), 2);
    fields[1]->setFocus();
    settle();
    ASSERT_TRUE(fields[1]->hasFocus());
    s->setLink(1, "localhost");
    // Link 0 is valid and link 1 is not. The refused save must report no outcome and must also
    // leave the busy state, or the user could not correct the field and save again.
    s->_onSaveAction();
    settle();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(s->isInvalid(1));
    EXPECT_EQ(shown("ugcInvalidUrl"), 1);
    EXPECT_FALSE(s->busy());
}

TEST_F(KindScreens, RemovingEveryLinkDisablesSaveAndAddBringsAFieldBack)
{
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::halfWidth, {}), true);
    EXPECT_EQ(s->links().size(), 1u) << "a card without links starts with one empty field";
    // Removes the blank field the screen started with. An empty list is a state of its own:
    // nothing is drawn for it, until _addLink puts a new blank field in place.
    s->_removeLink(0);
    settle();
    EXPECT_EQ(shown("ugcLinkField"), 0);
    EXPECT_FALSE(s->saveCondition());
    s->_addLink();
    settle();
    EXPECT_EQ(shown("ugcLinkField"), 1);
}

TEST_F(KindScreens, AMemoOfSpacesCountsAndTheMemoStopsAtItsLimit)
{
    auto s = open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {}), true);
    // The caption comes first, then the memo. Three blanks count as content and an empty caption
    // is no obstacle, so the new card may be saved.
    s->setTexts("", "   ");
    EXPECT_TRUE(s->saveCondition());
    // Both texts exceed their limits when set from code rather than typed: the caption is cut from
    // 200 to 128 characters and the memo from 3100 to 3000 by the time the card is saved.
    s->setTexts(QString(200, 'c'), QString(3100, 'm'));
    s->_onSaveAction();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    EXPECT_EQ((**outcomes[0])->memoValue().memo.size(), 3000);
    EXPECT_EQ((**outcomes[0])->memoValue().caption.size(), 128);
}

// The caption and link fields are filled light grey without an outline; a link marked invalid
// gets the red outline.
TEST_F(KindScreens, TheCaptionAndLinkFieldsAreFilledWithoutAnOutline)
{
    open<UserGeneratedContentLinksEditScreen>(
        UserGeneratedContent::links(A::halfWidth, {"Web", {"https://a.test"}, {}, false}), false);
    auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
    auto* link = area().findChild<QLineEdit*>("ugcLinkField");
    ASSERT_TRUE(caption && link);
    grabArea("ugc-links-edit-fields");
    const QRgb fill = UserGeneratedContentCommonWidgets::kFieldFill;
    // The samples lie halfway along an edge, clear of the corners, and near the top they stay
    // above the text. The mask drops the alpha byte, so just the colours are compared.
    for (QLineEdit* field : {caption, link}) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QImage img = field->grab().toImage();
        const int y = img.height() / 2;
        EXPECT_EQ(img.pixel(2, y) & 0xFFFFFF, fill & 0xFFFFFF) << "no outline at the left edge";
        EXPECT_EQ(img.pixel(img.width() / 2, 1) & 0xFFFFFF, fill & 0xFFFFFF) << "no outline at the top";
        EXPECT_EQ(img.pixel(img.width() / 2, 3) & 0xFFFFFF, fill & 0xFFFFFF) << "filled";
    }
    // Both links on the screen are valid, so a marked field is built separately, with true as its
    // last argument. It has no parent and no layout: it needs an explicit size before the grab,
    // which also renders a widget that was never shown, and it is deleted by hand.
    const QImage marked = [] {
        QLineEdit* f = UserGeneratedContentCommonWidgets::buildTextField("x", "hint", 10, nullptr, true);
        f->resize(200, 40);
        QImage i = f->grab().toImage();
        delete f;
        return i;
    }();
    // Row 0 is the outermost line of pixels, where the outline is drawn. The unmarked fields above
    // are sampled from row 1 downwards.
    EXPECT_EQ(marked.pixel(marked.width() / 2, 0) & 0xFFFFFF,
              UserGeneratedContentCommonWidgets::kErrorOutline & 0xFFFFFF);
}

TEST_F(KindScreens, ALongHeadingAndSwitchTextStayOneLineInTheirPlace)
{
    // Six repeats of 29 characters make 174, far more than fits in 300 pixels, so both widgets
    // have to shorten what they show.
    const QString longText = QString("Display the pictures stacked ").repeated(6);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    QWidget* heading = UserGeneratedContentCommonWidgets::buildLabel(longText);
    QWidget* toggle = UserGeneratedContentCommonWidgets::buildSwitch(longText, nullptr, true);
    column->addWidget(heading);
    column->addWidget(toggle);
    box->setFixedWidth(300);
    box->show();
    settle();
    // Neither widens the column past its width; the heading ends with an ellipsis, the switch's text fades.
    EXPECT_LE(heading->width(), 300);
    EXPECT_LE(toggle->width(), 300);
    // The heading's own text() is the shortened one, ending in the ellipsis character. The
    // switch's FadeText keeps the whole string and limits just its width, so the two are checked
    // differently.
    auto* label = qobject_cast<QLabel*>(heading);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // A wrapped text would need at least two font heights, so anything below that proves a single
    // line while leaving room for padding.
    EXPECT_LT(label->height(), 2 * label->fontMetrics().height()) << "one line";
    auto* text = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(toggle, "ugcSwitchText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), longText);
    EXPECT_LT(text->width(), 300);
    auto* sw = toggle->findChild<QWidget*>("ugcSwitch");
    ASSERT_TRUE(sw);
    EXPECT_LE(sw->geometry().right(), toggle->width()) << "the switch stays inside the row";
    grab(*box, "ugc-heading-switch-long");
    delete box;
}

// The cards' Show more / Hide link runs its action when tapped; without one it does nothing.
TEST_F(KindScreens, TheExpandCollapseLinkIsInertWithoutAnAction)
{
    for (const bool withAction : {true, false}) {
        int taps = 0;
        std::function<void()> action;
        if (withAction) action = [&taps] { ++taps; };
        // Declared after taps, so the widget is destroyed before the counter its action refers to.
        // In the second pass action is an empty std::function, and calling that would throw, so
        // the click must leave it alone.
        std::unique_ptr<QWidget> link(UserGeneratedContentCommonWidgets::buildExpandCollapseButton(action, "Show more"));
        link->show();
        settle();
        EXPECT_EQ(link->objectName(), "ugcExpand");
        QTest::mouseClick(link.get(), Qt::LeftButton, {}, link->rect().center());
        settle();
        EXPECT_EQ(taps, withAction ? 1 : 0) << withAction;
    }
}

TEST_F(KindScreens, TheMemoCaptionHasTheClearIconAndEnterMovesToTheMemo)
{
    open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {"Hours", "Mon-Fri"}), false);
    auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
    auto* memo = area().findChild<QPlainTextEdit*>("ugcMemoField");
    ASSERT_TRUE(caption && memo);
    EXPECT_EQ(memo->font().family(), caption->font().family()) << "the memo in the kit's face, as the caption";
    auto* clear = caption->findChild<QAction*>("ugcClearButton");
    ASSERT_TRUE(clear) << "the caption field of every screen";
    EXPECT_TRUE(clear->isVisible());
    grabArea("ugc-memo-edit");
    QApplication::setActiveWindow(root());
    caption->setFocus();
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
}

TEST_F(KindScreens, TheMemoFieldShowsThreeLinesAndGrowsWithItsTextToFive)
{
    open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {}), true);
    auto* memo = area().findChild<QPlainTextEdit*>("ugcMemoField");
    ASSERT_TRUE(memo);
    // The expected heights follow from the font in use. With a line spacing of 20 and a document
    // margin of 4, margins is 8: the empty field's viewport must measure from 68 to 87, and the
    // fully grown one at least 108.
    const int line = memo->fontMetrics().lineSpacing();
    const int margins = static_cast<int>(2 * memo->document()->documentMargin());
    const int empty = memo->height();
    EXPECT_GE(memo->viewport()->height(), 3 * line + margins) << "three whole lines";
    EXPECT_LT(memo->viewport()->height(), 4 * line + margins);
    // Four lines are one more than the field shows when empty, so it grows by one line. Eight
    // lines would need five more, but the growth ends at two.
    memo->setPlainText("1\n2\n3\n4");
    settle();
    EXPECT_EQ(memo->height(), empty + line);
    memo->setPlainText("1\n2\n3\n4\n5\n6\n7\n8");
    settle();
    EXPECT_EQ(memo->height(), empty + 2 * line) << "five lines; a longer text scrolls inside";
    EXPECT_GE(memo->viewport()->height(), 5 * line + margins);
    grabArea("ugc-memo-edit-grown");
    // The height follows the text downwards too: an emptied field returns to the height it started
    // with.
    memo->setPlainText("");
    settle();
    EXPECT_EQ(memo->height(), empty);
}

TEST_F(KindScreens, DocumentsFillUpToTenAndATooLargeFileIsRefused)
{
    UserGeneratedContentDocumentsValue v;
    // Nine of the ten places are taken, so a choice of several files has room for just one.
    for (int i = 0; i < 9; ++i) v.documentFiles.push_back(stored("d" + QString::number(i)));
    auto s = open<UserGeneratedContentDocumentsEditScreen>(UserGeneratedContent::documents(A::fullWidth, v), false);
    // The choice is cut to the free places before the files are examined. huge.bin, one byte over
    // the limit, uses up the last place and is refused, and small.txt does not move up to replace
    // it.
    chosen = {file("huge.bin", UserGeneratedContentDocumentsEditScreen::kMaxFileBytes + 1), file("small.txt")};
    s->_addDocuments();
    EXPECT_FALSE(askedImages);
    EXPECT_EQ(s->files().size(), 9u) << "only the first fits, and it is too large";
    EXPECT_EQ(warning(), "Some files you are trying to send are too large");

    // The same rule with a different reason for refusal: missing.txt takes the one place and
    // cannot be read, so plan.pdf is not added although it would be fine.
    chosen = {dir.path() + "/missing.txt", file("plan.pdf", 1234)};
    s->_addDocuments();
    ASSERT_EQ(s->files().size(), 9u) << "the unreadable first file is dropped without a message";
    // Now the first file is good and fills the tenth place, while more.pdf is cut off. With the
    // list full, the add button disappears.
    chosen = {file("plan.pdf", 1234), file("more.pdf")};
    s->_addDocuments();
    ASSERT_EQ(s->files().size(), 10u);
    EXPECT_EQ(s->files()[9], (File{"", dir.path() + "/plan.pdf", "plan.pdf", 1234}));
    settle();
    EXPECT_EQ(shown("ugcAddDocument"), 0);
    grabArea("ugc-documents-edit");

    s->_onSaveAction();
    ASSERT_FALSE(http().sent.empty());
    // One answer completes the save, because the nine stored files already have ids and plan.pdf
    // is the one left to upload.
    http().sent.back()->answer(200, R"({"retcode":0,"file":{"id":"p1","url":"https://files.test/p1"}})");
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    const auto& saved = (**outcomes[0])->documentsValue().documentFiles;
    ASSERT_EQ(saved.size(), 10u);
    // The id and address now come from the server's answer, while the name and the size of 1234
    // are kept from the picked file.
    EXPECT_EQ(saved[9], (File{"p1", "https://files.test/p1", "plan.pdf", 1234}));
}

// A picture added or removed leaves the others as they show: their files are not read again, so a
// picture whose file is gone meanwhile still shows, and no cell falls back to the grey box.
TEST_F(KindScreens, AnAddedOrRemovedPictureLeavesTheOthersAsTheyShow)
{
    auto s = open<UserGeneratedContentPicturesEditScreen>(UserGeneratedContent::pictures(A::fullWidth, {}), true);
    const QStringList paths = {picture("a.png", Qt::red), picture("b.png", Qt::blue), picture("c.png", Qt::green)};
    s->addPaths(paths);
    settle();
    ASSERT_EQ(shown("ugcPicture"), 3);
    // Deleting the files once they show makes a second read detectable: a cell that loaded its
    // path again would fail and turn into a placeholder.
    for (const QString& path : paths) ASSERT_TRUE(QFile::remove(path));
    s->addPaths({picture("d.png", Qt::yellow)});
    settle();
    EXPECT_EQ(shown("ugcPicture"), 4) << "the three that were there still show";
    s->removeFile(0);
    settle();
    EXPECT_EQ(shown("ugcPicture"), 3);
    EXPECT_EQ(shown("ugcPicturePlaceholder"), 0);
    grabArea("ugc-pictures-edit-after-remove");
}

TEST_F(KindScreens, PicturesAddOnlyWhatFitsBehindTheProgressDialogAndDropFailedUploads)
{
    UserGeneratedContentPicturesValue v;
    // Eight of ten places are taken, so of the three pictures chosen below the first two are added
    // and c.png is left out.
    for (int i = 0; i < 8; ++i) v.pictureFiles.push_back(stored("p" + QString::number(i)));
    auto s = open<UserGeneratedContentPicturesEditScreen>(UserGeneratedContent::pictures(A::fullWidth, v), false);
    chosen = {picture("a.png", Qt::red), picture("b.png", Qt::blue), picture("c.png", Qt::green)};
    s->_addPictures();
    EXPECT_TRUE(askedImages);
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_EQ(s->files().size(), 10u);
    // A picked picture is listed with size 0, unlike a picked document, which keeps its size in
    // bytes.
    EXPECT_EQ(s->files()[9].size, 0);
    settle();
    EXPECT_EQ(shown("ugcAddPicture"), 0);
    EXPECT_EQ(shown("ugcPicture"), 2) << "the local ones show from their files";
    // A loaded picture lies on a soft shadow; the grey box that stands in for one has none.
    for (QWidget* w : area().findChildren<QWidget*>("ugcPicture"))
        EXPECT_TRUE(qobject_cast<QGraphicsDropShadowEffect*>(w->graphicsEffect()));
    for (QWidget* w : area().findChildren<QWidget*>("ugcPicturePlaceholder")) EXPECT_FALSE(w->graphicsEffect());
    grabArea("ugc-pictures-edit");
    s->setDisplayStacked(true);
    s->_onSaveAction();
    auto& sent = http().sent;
    // The uploads are the last two requests. Counting from the end keeps the test independent of
    // requests sent earlier, and this assertion keeps the index from going below zero.
    ASSERT_GE(sent.size(), 2u);
    sent[sent.size() - 2]->answer(200, R"({"retcode":0,"file":{"id":"n1","url":"https://files.test/n1"}})");
    // One failed upload does not stop the save: the card keeps its eight stored pictures and the
    // one that succeeded, nine in all, and the user gets a warning.
    sent.back()->refuse();
    EXPECT_EQ(warning(), "Failed to upload some pictures. Please try again later.");
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    const auto& saved = (**outcomes[0])->picturesValue();
    EXPECT_EQ(saved.pictureFiles.size(), 9u) << "the failed one is left out";
    EXPECT_TRUE(saved.displayStacked);
}

TEST_F(KindScreens, EnterMovesFromTheCaptionThroughTheLinkFields)
{
    UserGeneratedContentLinksValue v;
    v.links = {"a.example.com", "b.example.com"};
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
    auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
    std::vector<QLineEdit*> fields;
    for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
        if (f->isVisibleTo(&area())) fields.push_back(f);
    ASSERT_TRUE(caption);
    ASSERT_EQ(fields.size(), 2u);
    QApplication::setActiveWindow(root());
    caption->setFocus();
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_TRUE(fields[0]->hasFocus());
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_TRUE(fields[1]->hasFocus());
}

// Leaving an invalid link for the caption marks it in place: the caption keeps the keys and its
// cursor, the field its mark until the user is back in it; a removed field leaves the caption as
// it was.
TEST_F(KindScreens, AMarkComesAndGoesInPlaceWhereverTheUserTypes)
{
    UserGeneratedContentLinksValue v;
    v.caption = "Shop";
    v.links = {"a.example.com", "b.example.com"};
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
    QApplication::setActiveWindow(root());
    // QPointer turns null when its widget is deleted, so the later assertions on these pointers
    // show that the same widgets lived on, not that similar ones were put in their place.
    QPointer<QLineEdit> caption = shownChild<QLineEdit>("ugcCaptionField");
    QList<QPointer<QLineEdit>> fields;
    for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
        if (f->isVisibleTo(&area())) fields << f;
    ASSERT_TRUE(caption);
    ASSERT_EQ(fields.size(), 2);
    fields[1]->setFocus(Qt::MouseFocusReason);
    // With everything selected, the typed keys replace b.example.com instead of being added to it.
    fields[1]->selectAll();
    QTest::keyClicks(fields[1], "localhost");
    ASSERT_EQ(s->links()[1], "localhost");
    caption->setFocus(Qt::MouseFocusReason);
    // A position inside "Shop", at neither end, so a caption that was rebuilt or focused anew
    // would be unlikely to have its cursor there by chance.
    caption->setCursorPosition(2);
    // The mark is not drawn within the focus change itself. The zero step runs what the change has
    // queued, and settle() then lets the layout follow.
    clock().advance(0);
    settle();
    EXPECT_TRUE(s->isInvalid(1)) << "checked as it lost the focus";
    EXPECT_EQ(shown("ugcInvalidUrl"), 1);
    ASSERT_TRUE(caption) << "the caption stays";
    EXPECT_TRUE(caption->hasFocus()) << "the keys stay where the user went";
    EXPECT_EQ(caption->cursorPosition(), 2);
    EXPECT_FALSE(s->frame()->saveButton()->isEnabled()) << "an invalid link blocks Save";
    grabArea("ugc-links-edit-marked-in-place");

    ASSERT_TRUE(fields[1]);
    fields[1]->setFocus(Qt::MouseFocusReason);
    fields[1]->setCursorPosition(3);
    clock().advance(0);
    settle();
    EXPECT_FALSE(s->isInvalid(1)) << "the mark goes as the user is back in the field";
    EXPECT_EQ(shown("ugcInvalidUrl"), 0);
    ASSERT_TRUE(fields[1]);
    EXPECT_TRUE(fields[1]->hasFocus());
    EXPECT_EQ(fields[1]->cursorPosition(), 3);

    caption->setFocus(Qt::MouseFocusReason);
    caption->setCursorPosition(1);
    clock().advance(0);
    settle();
    ASSERT_TRUE(s->isInvalid(1));
    // Link 1 moves to index 0 and its mark has to move with it. A mark left at index 1 would point
    // past the end of the remaining list.
    s->_removeLink(0);
    clock().advance(0);
    settle();
    ASSERT_EQ(s->links().size(), 1u);
    EXPECT_TRUE(s->isInvalid(0)) << "the mark moves with its field";
    EXPECT_EQ(shown("ugcInvalidUrl"), 1);
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->hasFocus());
    EXPECT_EQ(caption->cursorPosition(), 1);
    QTest::keyClick(caption, Qt::Key_Return);
    auto* field = shownChild<QLineEdit>("ugcLinkField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus()) << "Enter in the caption reaches the link field drawn anew";
}

TEST_F(KindScreens, TheCaptionsCloseIconShowsWithTextAndEmptiesItWithoutTakingTheFocus)
{
    UserGeneratedContentLinksValue v;
    v.caption = "Shop";
    v.links = {"a.example.com"};
    open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
    auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->isClearButtonEnabled()) << "the close icon, not the style's own button";
    auto* clear = caption->findChild<QAction*>("ugcClearButton");
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->icon().isNull());
    QWidget* button = nullptr;
    // The action is associated with the line edit as well as with the tool button that QLineEdit
    // makes for it, and the cast picks out the button.
    for (QObject* o : clear->associatedObjects())
        if (auto* w = qobject_cast<QToolButton*>(o)) button = w;
    ASSERT_TRUE(button) << "the action's button in the field";
    grabArea("ugc-caption-clear");
    EXPECT_TRUE(button->isVisibleTo(caption));
    QApplication::setActiveWindow(root());
    caption->setFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // The fields are looked up again rather than reused, so the checks apply to the caption on
    // display even if the click led to a rebuild.
    caption = area().findChild<QLineEdit*>("ugcCaptionField");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "");
    EXPECT_TRUE(caption->hasFocus());
    clear = caption->findChild<QAction*>("ugcClearButton");
    ASSERT_TRUE(clear);
    EXPECT_FALSE(clear->isVisible());
}

// A file removed or added redraws the files alone: the caption keeps the keys and the cursor
// (the delete buttons never take the focus), and the grid of pictures is drawn anew.
// Removing another link field redraws the links: the field being typed in keeps the keys with its
// cursor or its selection where the user left them.
TEST_F(KindScreens, ARemovedLinkFieldLeavesTheTypedFieldsCursorAndSelection)
{
    // Cursor and selection are separate because a selection has a direction: the cursor sits at
    // its start if it was made leftwards and at its end if made rightwards. A selectFrom of -1 is
    // what selectionStart() returns without a selection.
    struct Case {
        const char* what;
        int cursor, selectFrom, selectLength;
    } cases[] = {{"a cursor", 4, -1, 0},
                 {"a selection made leftwards", 2, 2, 5},
                 {"a selection made rightwards", 9, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserGeneratedContentLinksValue v;
        v.links = {"a.example.com", "shop.example.com", "c.example.com"};
        auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
        QApplication::setActiveWindow(root());
        QList<QLineEdit*> fields;
        for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
            if (f->isVisibleTo(&area())) fields << f;
        ASSERT_EQ(fields.size(), 3);
        fields[1]->setFocus(Qt::MouseFocusReason);
        // A negative length leaves the cursor at the left end. The case 2, 2, 5 becomes
        // setSelection(7, -5), anchored at 7 with the cursor at 2, and the case 9, 4, 5 becomes
        // setSelection(4, 5) with the cursor at 9.
        if (c.selectFrom < 0)
            fields[1]->setCursorPosition(c.cursor);
        else if (c.cursor == c.selectFrom)
            fields[1]->setSelection(c.selectFrom + c.selectLength, -c.selectLength);
        else
            fields[1]->setSelection(c.selectFrom, c.selectLength);
        settle();
        s->_removeLink(0);
        clock().advance(0);
        settle();
        ASSERT_EQ(s->links().size(), 2u);
        QLineEdit* typed = nullptr;
        // Found by its text, because the removal has moved this link from index 1 to index 0.
        for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
            if (f->isVisibleTo(&area()) && f->text() == "shop.example.com") typed = f;
        ASSERT_NE(typed, nullptr);
        EXPECT_TRUE(typed->hasFocus()) << "the keys stay in the field";
        EXPECT_EQ(typed->cursorPosition(), c.cursor);
        EXPECT_EQ(typed->selectionStart(), c.selectFrom);
        EXPECT_EQ(typed->selectionLength(), c.selectLength);
        if (c.selectFrom >= 0) grabArea("ugc-links-edit-removed-keeps-selection");
        // Closes the screen before the next case, so that its fields are not counted among those
        // of the next one.
        s->escape();
        settle();
    }
}

// A link added or removed leaves the other fields as they are: what was typed in them can still be
// undone there, and the undone text is the link's again.
TEST_F(KindScreens, AnAddedOrRemovedLinkLeavesTheOtherFieldsUndoHistory)
{
    UserGeneratedContentLinksValue v;
    v.links = {"a.example.com", "b.example.com"};
    auto s = open<UserGeneratedContentLinksEditScreen>(UserGeneratedContent::links(A::fullWidth, v), false);
    QApplication::setActiveWindow(root());
    auto shownFields = [this] {
        QList<QLineEdit*> fields;
        for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
            if (f->isVisibleTo(&area())) fields << f;
        return fields;
    };
    QList<QLineEdit*> fields = shownFields();
    ASSERT_EQ(fields.size(), 2);
    fields[1]->setFocus(Qt::MouseFocusReason);
    // Moves the cursor to the end without selecting, so the keys below are appended to the
    // address.
    fields[1]->end(false);
    QTest::keyClicks(fields[1], "/x");
    settle();
    ASSERT_EQ(s->links()[1], "b.example.com/x");
    s->_addLink();
    clock().advance(0);
    settle();
    // After this, b.example.com/x is at index 0 and the blank link at index 1. The edited field
    // must write to its new index from now on, which the undo below checks through links().
    s->_removeLink(0);
    clock().advance(0);
    settle();
    fields = shownFields();
    ASSERT_EQ(fields.size(), 2);
    ASSERT_EQ(fields[0]->text(), "b.example.com/x");
    // QLineEdit drops its undo history on setText(), so a field that was rebuilt or refilled would
    // have nothing to undo here.
    EXPECT_TRUE(fields[0]->isUndoAvailable()) << "the typing can still be undone";
    fields[0]->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClick(fields[0], Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(fields[0]->text(), "b.example.com");
    EXPECT_EQ(s->links()[0], "b.example.com") << "the field edits the link now in its place";
    EXPECT_EQ(s->links()[1], "");
}

TEST_F(KindScreens, ARemovedOrAddedFileKeepsTheCaptionsFocusAndCursor)
{
    UserGeneratedContentDocumentsValue docs;
    docs.caption = "Plans";
    for (int i = 0; i < 3; ++i) docs.documentFiles.push_back(stored("d" + QString::number(i)));
    UserGeneratedContentPicturesValue pics;
    pics.caption = "Plans";
    for (int i = 0; i < 3; ++i) pics.pictureFiles.push_back(stored("p" + QString::number(i)));
    const std::pair<UserGeneratedContent::Ptr, const char*> cards[] = {
        {UserGeneratedContent::documents(A::fullWidth, docs), "documents"},
        {UserGeneratedContent::pictures(A::fullWidth, pics), "pictures"}};
    for (const auto& [card, kind] : cards) {
        SCOPED_TRACE(kind);
        // Both screens share this base class, so the checks on files, focus and Save are written
        // once for documents and pictures.
        std::shared_ptr<UgcFilesEditScreen> s;
        if (std::string(kind) == "documents")
            s = open<UserGeneratedContentDocumentsEditScreen>(card, false);
        else
            s = open<UserGeneratedContentPicturesEditScreen>(card, false);
        // The helper stands outside the fixture, so settle() is handed to it as a callback. It
        // removes one of the three files.
        ProfileCardsSupport::deleteWhileTypingInTheCaption(area(), [this] { settle(); });
        EXPECT_EQ(s->files().size(), 2u);
        EXPECT_EQ(ProfileCardsSupport::shownDeleteButtons(area()).size(), 2) << "the files are drawn anew";
        EXPECT_TRUE(s->frame()->saveButton()->isEnabled()) << "a removed file is a change";
        // Adds a file without going through the dialog and brings the count back to three.
        s->appendFiles({stored("added")});
        settle();
        EXPECT_EQ(s->files().size(), 3u);
        auto* caption = area().findChild<QLineEdit*>("ugcCaptionField");
        ASSERT_TRUE(caption);
        EXPECT_TRUE(caption->hasFocus()) << "an added file keeps it too";
        grabArea(std::string(kind) == "documents" ? "ugc-documents-edit-removed" : "ugc-pictures-edit-removed");
        s->escape();
        settle();
    }
}

// A flipped switch slides in place: the same switch, the screen's flag and Save follow.
TEST_F(KindScreens, AFlippedSwitchSlidesInPlaceAndSaveFollows)
{
    UserGeneratedContentPicturesValue pics;
    pics.caption = "Plans";
    pics.pictureFiles.push_back(stored("p0"));
    const std::pair<UserGeneratedContent::Ptr, const char*> cards[] = {
        {UserGeneratedContent::pictures(A::fullWidth, pics), "pictures"},
        {UserGeneratedContent::links(A::fullWidth, {"Web", {"https://a.test"}, {}, false}), "links"}};
    for (const auto& [card, kind] : cards) {
        SCOPED_TRACE(kind);
        std::shared_ptr<UserGeneratedContentEditScreen> s;
        if (std::string(kind) == "pictures")
            s = open<UserGeneratedContentPicturesEditScreen>(card, false);
        else
            s = open<UserGeneratedContentLinksEditScreen>(card, false);
        // A switch replaced during the redraw would leave this pointer null, so the check after
        // the click covers the very widget that was clicked.
        QPointer<Tallik::Widgets::TallikSwitch> sw;
        for (QWidget* w : area().findChildren<QWidget*>("ugcSwitch"))
            if (auto* t = dynamic_cast<Tallik::Widgets::TallikSwitch*>(w); t && t->isVisibleTo(&area())) sw = t;
        ASSERT_TRUE(sw);
        const bool before = sw->value();
        // Save starts disabled because nothing differs from the card yet, so the enabled button
        // further down can be put down to the flip.
        EXPECT_FALSE(s->frame()->saveButton()->isEnabled());
        QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
        settle();
        ASSERT_TRUE(sw) << "the switch stays";
        EXPECT_NE(sw->value(), before) << "and slides";
        EXPECT_TRUE(s->frame()->saveButton()->isEnabled()) << "a flipped flag is a change";
        grabArea(std::string(kind) == "pictures" ? "ugc-pictures-switch-flipped" : "ugc-links-switch-flipped");
        s->escape();
        settle();
    }
}

// A body rebuilt by an added file gives the caption the focus only while it had it: the start
// of a new card focuses it once, a later rebuild keeps the focus where the user left it.
TEST_F(KindScreens, ARebuildKeepsTheCaptionsFocusAndTakesItOnlyAtTheStartOfANewCard)
{
    QApplication::setActiveWindow(root());
    // The two mixed cases matter most: new but unfocused catches a rebuild that takes the focus a
    // second time, and existing but focused catches one that loses it.
    struct Case {
        bool isNew;
        bool focusedBefore;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isNew ? "new" : "existing") + (c.focusedBefore ? ", focused" : ", elsewhere"));
        UserGeneratedContentDocumentsValue v;
        // An existing card brings one document and a new one none, hence the counts of 2 and 1
        // after the add.
        if (!c.isNew) v.documentFiles.push_back(stored("d0"));
        auto s = open<UserGeneratedContentDocumentsEditScreen>(UserGeneratedContent::documents(A::fullWidth, v),
                                                               c.isNew);
        settle();
        auto* caption = shownChild<QLineEdit>("ugcCaptionField");
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->hasFocus(), c.isNew) << "a new card starts in its caption";
        if (c.focusedBefore)
            caption->setFocus();
        else
            caption->clearFocus();
        settle();
        chosen = {file("plan.pdf", 1234)};
        s->_addDocuments();
        settle();
        ASSERT_EQ(s->files().size(), c.isNew ? 1u : 2u);
        // Looked up again because adding the file rebuilds the body, and the earlier pointer may
        // no longer be the caption on display.
        caption = shownChild<QLineEdit>("ugcCaptionField");
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->hasFocus(), c.focusedBefore);
        s->escape();
        settle();
    }
}

// The field a screen gives the keys has them once the page shows (the page takes the focus for
// itself unless one of its widgets holds it by then).
TEST_F(KindScreens, TheMemoStartsInItsCaptionOrItsMemoAndAnAddedLinkFieldTakesTheKeys)
{
    QApplication::setActiveWindow(root());
    auto memo = open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {}), true);
    settle();
    auto* caption = shownChild<QLineEdit>("ugcCaptionField");
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->hasFocus()) << "a new memo starts in its caption";
    memo->escape();
    settle();
    memo = open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {"Hours", "Mon-Fri"}),
                                                    false);
    settle();
    auto* field = shownChild<QPlainTextEdit>("ugcMemoField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus()) << "an existing memo starts in its memo";
    memo->escape();
    settle();

    auto s = open<UserGeneratedContentLinksEditScreen>(
        UserGeneratedContent::links(A::fullWidth, {"Web", {"https://a.test"}, {}, false}), false);
    s->_addLink();
    settle();
    QLineEdit* added = nullptr;
    // The loop has no early exit, so added ends up as the last visible link field, which is taken
    // to be the one just appended after the card's own.
    for (QLineEdit* f : area().findChildren<QLineEdit*>("ugcLinkField"))
        if (f->isVisibleTo(&area())) added = f;
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->hasFocus()) << "the added field takes the keys";
}

// A card editor's limits count characters as a reader counts them (an emoji is one), in the
// field and in the saved card alike.
TEST_F(KindScreens, CaptionMemoAndPayMeLimitsCountCharactersNotTextUnits)
{
    // One character to a reader, but two units in a QString. 128 of them have a size() of 256, so
    // a limit that counted units would stop at 64.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    auto memo = open<UserGeneratedContentMemoEditScreen>(UserGeneratedContent::memo(A::halfWidth, {}), true);
    auto* caption = shownChild<QLineEdit>("ugcCaptionField");
    auto* field = shownChild<QPlainTextEdit>("ugcMemoField");
    ASSERT_TRUE(caption && field);
    // insert() puts the text in as a paste would, so the field itself must cut 130 characters to
    // 128. The memo field likewise cuts 3002 to 3000, which is 6000 units.
    caption->insert(smile.repeated(130));
    EXPECT_EQ(caption->text(), smile.repeated(128));
    field->insertPlainText(smile.repeated(3002));
    EXPECT_EQ(field->toPlainText(), smile.repeated(3000));
    memo->_onSaveAction();
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0] && *outcomes[0]);
    EXPECT_EQ((**outcomes[0])->memoValue().caption, smile.repeated(128));
    EXPECT_EQ((**outcomes[0])->memoValue().memo, smile.repeated(3000));
    settle();

    open<UserGeneratedContentPayMeEditScreen>(UserGeneratedContent::payMe(A::halfWidth, {}, nullptr), true);
    auto* label = shownChild<QLineEdit>("ugcPayMeLabel");
    ASSERT_TRUE(label);
    label->insert(QString(130, 'x'));
    EXPECT_EQ(label->text(), QString(128, 'x')) << "the pay-me label keeps its own limit of 128";
    // The field is full after the letters, so it is emptied first. Otherwise there would be no
    // room for the emoji and their limit would go untested.
    label->clear();
    label->insert(smile.repeated(130));
    EXPECT_EQ(label->text(), smile.repeated(128));
}
