// The GIF picker: trending and search in pages of 25 as the grid's end nears, a choice reporting
// the record, closing; and the editor's GIF flow from the picker to the sent message.
#include "ChatEditor/EditorFixture.h"
#include "KindsFixture.h"

#include "Tallik/Chat/GifPicker.h"
#include "Tallik/Chat/GifPickerGrid.h"
#include "Tallik/Chat/GiphyPreview.h"
#include "Tallik/Chat/Messages/GiphyWidget.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace ChatKinds;
using Tallik::Chat::GifPicker;

namespace {

// A missing parameter reads as an empty string, so comparing with a non-empty value also proves
// that the parameter was sent.
QString param(const QUrl& u, const char* name)
{
    return QUrlQuery(u).queryItemValue(name);
}

} // namespace

class GifPickerTest : public KindsFixture {
protected:
    // The base goes first: it creates the GifHost that sets the service's address and key, and the
    // picker asks for its first trending page before SetUp ends.
    void SetUp() override
    {
        KindsFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(520, 400);
        // The host widget owns the picker as its parent; the member is a plain pointer that must
        // not be used once the host is gone.
        picker = new GifPicker(
            ctx(), GifHost::kKey, [this](const TKL::Giphy::GiphyRecord& r) { chosen.push_back(r); },
            [this] { ++closed; }, host.get());
        picker->setGeometry(0, 0, 520, 400);
        UiSupport::UiFixture::onWhite(*host);
        host->show();
        QCoreApplication::processEvents();
    }
    // The widgets go before the base is torn down, because the picker was built on the base's
    // context.
    void TearDown() override
    {
        host.reset();
        KindsFixture::TearDown();
    }
    // The maximum is read at each call, since the bar's range grows with the loaded pages; the
    // turn afterwards lets a request for the next page go out.
    void toEnd()
    {
        QScrollBar* bar = picker->scrollArea().verticalScrollBar();
        bar->setValue(bar->maximum());
        turns();
    }

    std::unique_ptr<QWidget> host;
    GifPicker* picker = nullptr;
    std::vector<TKL::Giphy::GiphyRecord> chosen;
    int closed = 0;
};

// With 30 records the pages are offset 0 with 25 and offset 25 with the last 5. After that the
// picker knows there is no more, and another scroll to the end leaves the count at 2 requests.
TEST_F(GifPickerTest, TrendingComesInPagesOf25AsTheGridsEndNears)
{
    // This request was sent during SetUp and is still unanswered. The list is a copy of the
    // requests so far, so it has to be read again after each step.
    auto trending = gifs->to("/v1/gifs/trending");
    ASSERT_EQ(trending.size(), 1u);
    EXPECT_EQ(param(trending[0], "limit"), "25");
    EXPECT_EQ(param(trending[0], "offset"), "0");
    EXPECT_EQ(param(trending[0], "api_key"), GifHost::kKey);
    serveAll();
    EXPECT_EQ(picker->grid().count(), 25u);
    EXPECT_EQ(gifs->to("/v1/gifs/trending").size(), 1u) << "the first page fills more than the panel";
    UiSupport::UiFixture::grab(*host, "kinds-gif-picker");
    toEnd();
    trending = gifs->to("/v1/gifs/trending");
    ASSERT_EQ(trending.size(), 2u);
    EXPECT_EQ(param(trending[1], "offset"), "25");
    serveAll();
    EXPECT_EQ(picker->grid().count(), 30u);
    EXPECT_FALSE(picker->hasMore()) << "the service has 30";
    toEnd();
    EXPECT_EQ(gifs->to("/v1/gifs/trending").size(), 2u);
}

// The "t" restarts the pause: at the first check "ca" is 100 + kTypingMs - 1 ms old, so a timer
// still running from it would already have sent a search. One more millisecond sends a single one,
// for "cat".
TEST_F(GifPickerTest, TypingSearchesAfterAPauseAndStartsOver)
{
    serveAll();
    auto* field = picker->searchInput().field();
    QTest::keyClicks(field, "ca");
    turns(100);
    QTest::keyClicks(field, "t");
    turns(GifPicker::kTypingMs - 1);
    EXPECT_TRUE(gifs->to("/v1/gifs/search").empty());
    turns(1);
    const auto search = gifs->to("/v1/gifs/search");
    ASSERT_EQ(search.size(), 1u);
    EXPECT_EQ(param(search[0], "q"), "cat");
    EXPECT_EQ(param(search[0], "offset"), "0");
    // The trending cells are gone as soon as the search is sent, before its answer arrives.
    EXPECT_EQ(picker->grid().count(), 0u);
    serveAll();
    EXPECT_EQ(picker->query(), "cat");
    EXPECT_EQ(picker->grid().count(), 5u) << "five fixtures are cats";
    for (size_t i = 0; i < picker->grid().count(); ++i)
        EXPECT_TRUE(picker->grid().cell(i).gif()->title.startsWith("cat"));
    UiSupport::UiFixture::grab(*host, "kinds-gif-picker-search");
    // Back to trending with an empty field.
    for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_Backspace);
    // Emptying the field waits for the same pause. The count of 2 is the request from SetUp plus
    // this one.
    turns(GifPicker::kTypingMs);
    EXPECT_EQ(gifs->to("/v1/gifs/trending").size(), 2u);
}

TEST_F(GifPickerTest, CellsAnimateOnlyNearTheShownPart)
{
    serveAll();
    // Painting is what starts a cell's animation, so having the pictures is not enough; repaint()
    // paints at once.
    host->repaint();
    auto& grid = picker->grid();
    ASSERT_EQ(grid.count(), 25u);
    EXPECT_TRUE(grid.cell(0).isPlaying());
    EXPECT_FALSE(grid.cell(24).isPlaying()) << "far below: never painted";
    toEnd();
    host->repaint();
    // A cell stops at its next frame's time (no frame is longer than a second).
    turns(1000);
    EXPECT_FALSE(grid.cell(0).isPlaying()) << "scrolled out of the shown part";
    EXPECT_TRUE(grid.cell(24).isPlaying());
}

TEST_F(GifPickerTest, AClickReportsTheRecordAndTheCloseButtonClosing)
{
    serveAll();
    // The rectangle is in the grid's own coordinates, which is why the click goes to the grid and
    // not to the picker.
    const QRectF cell = picker->grid().cellRect(1);
    QTest::mouseClick(&picker->grid(), Qt::LeftButton, {}, cell.center().toPoint());
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].id, "tk02");
    EXPECT_EQ(chosen[0].width, "200");
    auto* close = picker->findChild<QWidget*>("GifPickerClose");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

class EditorGifTest : public ChatEditor::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // This fixture does not derive from KindsFixture, so it makes its own GifHost, after the
        // base has set up the context and transport it needs.
        gifs = std::make_unique<GifHost>(ctx(), http());
    }
    std::unique_ptr<GifHost> gifs;
};

TEST_F(EditorGifTest, AChosenGifShowsItsPreviewAndSendsGiphyWithItsMetadata)
{
    make(a);
    type("kept");
    editor->_onEmojiClicked();
    ASSERT_TRUE(editor->isGifPickerOpen());
    auto* picker = shownChild<GifPicker>(editor, "GifPickerPanel");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->height(), Tallik::Chat::MessageEditor::kGifPanelHeight);
    EXPECT_FALSE(visible("MsgEditorGif")) << "the panel alone";
    gifs->serveAll(clock());
    ASSERT_GE(picker->grid().count(), 3u);
    grab("kinds-editor-gif-picker");
    // A copy, because the click below closes the picker that holds the record.
    const auto record = *picker->grid().cell(2).gif();
    QTest::mouseClick(&picker->grid(), Qt::LeftButton, {}, picker->grid().cellRect(2).center().toPoint());
    EXPECT_FALSE(editor->isGifPickerOpen());
    auto* preview = shownChild<Tallik::Chat::GiphyPreview>(editor, "GiphyPreview");
    ASSERT_NE(preview, nullptr);
    gifs->serveAll(clock());
    EXPECT_EQ(preview->size(), QSize(200, record.height.toInt())) << "the record at hand, no spinner";
    EXPECT_TRUE(preview->gif().hasPicture());
    grab("kinds-editor-gif-preview");
    // The metadata is compared as text, so the order of the keys and the sizes written as strings
    // matter too.
    const std::string json = R"({"type":"giphy","giphy":{"id":")" + record.id.toStdString() +
                             R"(","width":"200","height":")" + record.height.toStdString() + R"("}})";
    QTest::mouseClick(shownChild<QWidget>(editor, "MsgEditorSend"), Qt::LeftButton);
    // The typed "kept" is not what goes out: the message's text is the fixed word "Giphy".
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"Giphy\""});
    ASSERT_EQ(callsOf("tkd_zaz_smr_setAppMeta").size(), 1u);
    // The fake core records a string argument with quotes around it, hence the added pair.
    EXPECT_EQ(callsOf("tkd_zaz_smr_setAppMeta")[0], "\"" + json + "\"");
    EXPECT_EQ(allLogs().find("gifs.example"), std::string::npos) << allLogs();
}

TEST_F(EditorGifTest, ThePreviewsCloseButtonDropsTheGif)
{
    make(a);
    // Nothing is served in this test, so the record never comes and the preview keeps the
    // spinner's 100 x 100 instead of the 200 x 100 passed here.
    editor->onGifChosen("tk01", "200", "100");
    auto* preview = shownChild<Tallik::Chat::GiphyPreview>(editor, "GiphyPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), QSize(100, 100)) << "the spinner until the record comes";
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    // Closing has to clear the draft as well as hide the preview, or the GIF would still belong to
    // the message being written.
    EXPECT_FALSE(editor->draft()->gif.has_value());
    EXPECT_FALSE(visible("GiphyPreview"));
}
