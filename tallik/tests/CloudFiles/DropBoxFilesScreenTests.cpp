/*
 * Drives the cloud file screen through its listing, searching, picking, sharing, uploading,
 * deleting and paging, with a fake transport in place of the network. A test opens the screen
 * through the fixture, looks up the request it has sent, answers it by hand and then checks the
 * widgets, the next request or the result callback. Nothing moves on until a request is answered,
 * so the order of the answers is part of each scenario. Widgets are often released by deferred
 * deletion, which the tests flush before counting or looking them up.
 */
#include "TKDFake/Core.h"
#include "UiSupport/ApiUiFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/TklEnvironment.h"
#include "Tallik/CloudFiles/DropBoxFilesScreen.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/FlowLayout.h"
#include "TestSupport/TestPaths.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Controls/RadioBox.h"

#include <QTest>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

using Tallik::CloudFiles::DBFSMode;
using Tallik::CloudFiles::DropBoxFilesScreen;
using Tallik::Widgets::TallikConfirmDialog;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Ends in a slash so that a path can be appended directly. It must agree with the host set in
// SetUp, as api() compares whole addresses.
constexpr const char* kApi = "https://api.db.test/2/";

// Builds one file entry as the service sends it. The strings go in without JSON escaping, so names
// and paths must not hold quotes or backslashes. Size and time are fixed, and the first test
// relies on both: 2048 bytes must show as "2 KB".
std::string file(const std::string& id, const std::string& name, const std::string& path)
{
    return R"({".tag":"file","id":")" + id + R"(","name":")" + name + R"(","path_display":")" + path +
           R"(","server_modified":"2026-01-02T10:00:00Z","size":2048})";
}

// A folder entry carries no size or time, unlike a file's.
std::string folder(const std::string& id, const std::string& name, const std::string& path)
{
    return R"({".tag":"folder","id":")" + id + R"(","name":")" + name + R"(","path_display":")" + path + R"("})";
}

// Wraps the entries as one page. The cursor is "cur1" on every page, which the paging test looks
// for in the follow-up request.
std::string listing(const std::vector<std::string>& entries, bool hasMore = false)
{
    std::string body = R"({"cursor":"cur1","has_more":)" + std::string(hasMore ? "true" : "false") + R"(,"entries":[)";
    for (size_t i = 0; i < entries.size(); ++i) body += (i ? "," : "") + entries[i];
    return body + "]}";
}

class DropBoxFilesScreenTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            if (name == "TK_DROPBOX_CONTENT_HOST") return "https://content.db.test/";
            return std::nullopt;
        });
        // The token is put in place before a screen opens, so opening leads straight to a listing
        // request.
        TKL::Dropbox::DropBoxUtil::of(ctx()).dbAccessToken = TKL::Dropbox::DBAccessToken{"dbt"};
    }
    void TearDown() override
    {
        // The screen goes first, then the clock runs delayed work, then deferred deletions are
        // carried out. All of this needs ctx() and clock(), so the base is torn down last.
        DropBoxFilesScreen::hide(ctx());
        clock().advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApiUiFixture::TearDown();
    }
    // The last unanswered request to the cloud API's path.
    // The last unanswered request whose address ends with tail (any host).
    RestSupport::FakeTransport::Sent* sentTo(const std::string& tail)
    {
        // Goes from the newest request backwards and skips answered ones, since the same path is
        // often asked several times in a test. Matching just the end of the address finds a
        // request whichever host it went to.
        for (auto it = http().sent.rbegin(); it != http().sent.rend(); ++it)
            if ((*it)->request.url.toStdString().ends_with(tail) && !(*it)->done->done()) return it->get();
        return nullptr;
    }
    // Compares the whole address, so "files/list_folder" does not match
    // "files/list_folder/continue", and a request to the content host is not found. Returns null
    // when nothing is waiting, which tests also use to show that no request was made. The
    // transport keeps ownership of the result.
    RestSupport::FakeTransport::Sent* api(const std::string& tail)
    {
        for (auto it = http().sent.rbegin(); it != http().sent.rend(); ++it)
            if ((*it)->request.url.toStdString() == kApi + tail && !(*it)->done->done()) return it->get();
        return nullptr;
    }
    DropBoxFilesScreen* open(DBFSMode mode, std::optional<QString> query = std::nullopt)
    {
        // The callback records its arguments in the fixture and counts its calls, so a test can
        // tell "not called yet" from "called without files". The screen is fetched afterwards
        // through current(), which gives the existing one if a screen was already open.
        DropBoxFilesScreen::show(
            ctx(), mode,
            [this](const std::optional<std::vector<TKL::Dropbox::DBFile>>& files, const std::optional<bool>& unlinked) {
                ++results;
                shared = files;
                wasUnlinked = unlinked;
            },
            query);
        return DropBoxFilesScreen::current(ctx());
    }
    // The select mode on a root of a.pdf, b.pdf and c.pdf.
    DropBoxFilesScreen* openSelectOnThreeFiles()
    {
        DropBoxFilesScreen* s = open(DBFSMode::select);
        if (auto* asked = api("files/list_folder"))
            asked->answer(200, listing({file("id:a", "a.pdf", "/a.pdf"), file("id:b", "b.pdf", "/b.pdf"),
                                        file("id:c", "c.pdf", "/c.pdf")}));
        return s;
    }
    QString caption(DropBoxFilesScreen& s)
    {
        // A replaced caption lives on until its deferred deletion runs, and findChild could return
        // that old label.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* l = s.findChild<QLabel*>("dropBoxFilesCaption");
        return l ? l->text() : QString();
    }
    bool has(DropBoxFilesScreen& s, const char* name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Several widgets may share the name, so one that is not hidden is enough. isHidden() is
        // used instead of isVisible() because many tests never show the screen, and then no child
        // would count as visible.
        for (auto* w : s.findChildren<QWidget*>(name))
            if (!w->isHidden()) return true;
        return false;
    }
    std::optional<QString> warningTitle()
    {
        // The pair's first part is the title. No warning so far gives nullopt, which differs from
        // a warning with an empty title.
        const auto w = TallikWarningDialog::last(ctx());
        return w ? std::optional<QString>(w->first) : std::nullopt;
    }

    int results = 0;
    std::optional<std::vector<TKL::Dropbox::DBFile>> shared;
    std::optional<bool> wasUnlinked;
};

} // namespace

TEST_F(DropBoxFilesScreenTest, FoldersOpenAndBackReturnsToTheRootWithTheCloseButton)
{
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    // The second call asks for another mode but must return the screen already open.
    EXPECT_FALSE(open(DBFSMode::select) != s); // one screen at a time
    auto* root = api("files/list_folder");
    ASSERT_TRUE(root);
    // The root is written as an empty path, not as "/".
    EXPECT_NE(root->request.body.indexOf(R"("path":"")"), -1);
    root->answer(200, listing({folder("id:d", "Docs", "/Docs"), file("id:1", "report.PDF", "/report.PDF")}));
    EXPECT_EQ(caption(*s), "Dropbox files");
    EXPECT_TRUE(has(*s, "dropBoxFilesClose"));
    // One title row, the screen's own: the dialog frame adds no title bar and no second close.
    QWidget* frame = s;
    while (frame && frame->objectName() != "dialogWidget") frame = frame->parentWidget();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->findChild<QWidget*>("dialogTitleBar"), nullptr);
    EXPECT_EQ(frame->findChildren<QWidget*>("dropBoxFilesTitle").size(), 1);
    // A file's second line: its modification time as the service wrote it, " - " and its size.
    QStringList seconds;
    // Collects the matching labels instead of looking for one, so a folder row wrongly showing a
    // size would fail the comparison too.
    for (auto* l : s->findChildren<QLabel*>())
        if (l->text().endsWith(" - 2 KB")) seconds << l->text();
    EXPECT_EQ(seconds, QStringList{"2026-01-02T10:00:00Z - 2 KB"});
    s->resize(600, 560);
    s->show();
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(s->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-files.png"));

    // Row 0 is the folder "Docs". Tapping it requests its listing, and the caption follows once
    // that is answered.
    s->tapEntry(0);
    auto* docs = api("files/list_folder");
    ASSERT_TRUE(docs);
    EXPECT_NE(docs->request.body.indexOf(R"("path":"/Docs")"), -1);
    docs->answer(200, listing({folder("id:e", "Old", "/Docs/Old")}));
    EXPECT_EQ(caption(*s), "Docs");
    EXPECT_TRUE(has(*s, "dropBoxFilesBack"));
    s->tapEntry(0);
    // An empty folder is a valid answer and shows its own view.
    api("files/list_folder")->answer(200, listing({}));
    EXPECT_EQ(caption(*s), "Old");
    EXPECT_TRUE(has(*s, "dropBoxFilesNone"));

    // Going back lists the parent again with a new request: from "/Docs/Old" to "/Docs", then to
    // the empty root path. At the root the close button takes the place of the back button.
    s->listPrevFolder();
    auto* up = api("files/list_folder");
    ASSERT_TRUE(up);
    EXPECT_NE(up->request.body.indexOf(R"("path":"/Docs")"), -1);
    up->answer(200, listing({}));
    s->listPrevFolder();
    auto* top = api("files/list_folder");
    ASSERT_TRUE(top);
    EXPECT_NE(top->request.body.indexOf(R"("path":"")"), -1);
    top->answer(200, listing({}));
    EXPECT_EQ(caption(*s), "Dropbox files");
    EXPECT_TRUE(has(*s, "dropBoxFilesClose"));
}

TEST_F(DropBoxFilesScreenTest, AQueryOpensOnItsResultsAndAnEmptyFieldListsTheRoot)
{
    auto* s = open(DBFSMode::view, QString("Contract.pdf"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(api("files/search_v2")); // the root first
    api("files/list_folder")->answer(200, listing({folder("id:d", "Docs", "/Docs")}));
    // Nothing is called on the screen in between: the answer to the root listing is what sets off
    // the search.
    auto* search = api("files/search_v2");
    ASSERT_TRUE(search);
    EXPECT_NE(search->request.body.indexOf("Contract.pdf"), -1);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(s)->field()->text(), "Contract.pdf");
    // Search results nest the entry in two "metadata" levels, unlike a listing, where entries
    // stand directly in the array.
    search->answer(200, R"({"cursor":null,"has_more":false,"matches":[{"metadata":{"metadata":)" +
                            file("id:c", "Contract.pdf", "/Docs/Contract.pdf") + "}}]}");
    EXPECT_EQ(caption(*s), "Search results");
    ASSERT_EQ(s->entries().size(), 1u);
    EXPECT_EQ(s->entries()[0].name, "Contract.pdf");

    // Clearing the field ends the search and asks for the root again, without a separate call.
    s->setSearchText("");
    EXPECT_FALSE(s->searchInUse());
    auto* root = api("files/list_folder");
    ASSERT_TRUE(root);
    EXPECT_NE(root->request.body.indexOf(R"("path":"")"), -1);
}

TEST_F(DropBoxFilesScreenTest, SelectSignReturnsADocumentAtOnceAndRefusesOtherKinds)
{
    auto* s = open(DBFSMode::selectSign);
    ASSERT_TRUE(s);
    api("files/list_folder")
        ->answer(200, listing({file("id:t", "notes.txt", "/notes.txt"), file("id:r", "report.PDF", "/report.PDF")}));
    EXPECT_EQ(caption(*s), "Select document");
    EXPECT_FALSE(has(*s, "dropBoxFilesApply"));
    // A refused kind must leave the state as it was: no link request, no selection, the screen
    // still open and the callback not called.
    s->tapEntry(0); // "Wrong format", nothing picked
    EXPECT_FALSE(api("sharing/list_shared_links"));
    EXPECT_TRUE(s->selection().empty());
    EXPECT_EQ(DropBoxFilesScreen::current(ctx()), s);
    EXPECT_EQ(results, 0);

    // The suffix is in capitals, so the check on kinds must ignore case. In this mode one tap
    // already starts the sharing.
    s->tapEntry(1);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    auto* link = api("sharing/list_shared_links");
    ASSERT_TRUE(link);
    link->answer(200, R"({"links":[{"url":"https://www.db.test/s/r?dl=0"}]})");
    EXPECT_EQ(results, 1);
    ASSERT_TRUE(shared.has_value());
    ASSERT_EQ(shared->size(), 1u);
    EXPECT_EQ((*shared)[0].name, "report.PDF");
    // The shared link opens a page with "dl=0"; the download address is the same link with "dl=1".
    EXPECT_EQ((*shared)[0].downloadUrl(), std::optional<QString>("https://www.db.test/s/r?dl=1"));
    EXPECT_FALSE(DropBoxFilesScreen::current(ctx()));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(DropBoxFilesScreenTest, SharingThreeFilesOfWhichOneFailsClosesWithAllThreeAndOneError)
{
    auto* s = openSelectOnThreeFiles();
    ASSERT_TRUE(s);
    EXPECT_FALSE(has(*s, "dropBoxFilesApply"));
    s->tapEntry(0);
    EXPECT_TRUE(has(*s, "dropBoxFilesApply"));
    // A second tap on the same row takes the file out, and with nothing selected the apply button
    // goes away.
    s->tapEntry(0); // off again
    EXPECT_FALSE(has(*s, "dropBoxFilesApply"));
    // The picking order is c, a, b, and the selection keeps it. The link requests follow the same
    // order, so links[0] is for c.pdf, links[1] for a.pdf and links[2] for b.pdf.
    for (int i : {2, 0, 1}) s->tapEntry(i);
    ASSERT_EQ(s->selection().size(), 3u);
    EXPECT_EQ(s->selection()[0].name, "c.pdf");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxSelectedItem").size(), 3);
    auto* chips = s->findChild<QWidget*>("dropBoxFilesChips");
    ASSERT_TRUE(chips);
    EXPECT_TRUE(dynamic_cast<Tallik::Widgets::FlowLayout*>(chips->layout())) << "a wrapping row of chips";
    s->resize(600, 560);
    s->show();
    EXPECT_TRUE(s->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-files-select.png"));
    s->shareSelectedFiles();
    // Gathers every waiting link request in sending order, since api() would give just the newest.
    // The lambda runs at once, so the pointers are those of this moment.
    auto links = [this] {
        std::vector<RestSupport::FakeTransport::Sent*> r;
        for (auto& x : http().sent)
            if (x->request.url == QString(kApi) + "sharing/list_shared_links" && !x->done->done()) r.push_back(x.get());
        return r;
    }();
    ASSERT_EQ(links.size(), 3u);
    links[0]->answer(200, R"({"links":[{"url":"https://www.db.test/s/c?dl=0"}]})");
    links[1]->answer(409, "{}", {}, "Conflict"); // falls back to creating a link
    auto* create = api("sharing/create_shared_link_with_settings");
    ASSERT_TRUE(create);
    // This second failure is what makes a.pdf count as failed; the 409 before it only led to
    // another attempt. The callback still waits, because b.pdf has no answer yet.
    create->answer(500, "{}", {}, "Internal");
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(DropBoxFilesScreen::current(ctx()));
    links[2]->answer(200, R"({"links":[{"url":"https://www.db.test/s/b?dl=0"}]})");
    EXPECT_EQ(results, 1);
    ASSERT_TRUE(shared.has_value());
    // A failed file is not dropped from the result: all three come back, and the warning names the
    // one without a link.
    EXPECT_EQ(shared->size(), 3u);
    EXPECT_EQ(warningTitle(), std::optional<QString>("Failed to share file a.pdf"));
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(DropBoxFilesScreenTest, PickingAFileKeepsTheRowsTheListAndThePressOnAnotherRow)
{
    auto* s = openSelectOnThreeFiles();
    ASSERT_TRUE(s);
    s->resize(600, 560);
    s->show();
    // Lets the layout run, so that the rows have their real sizes before the mouse is aimed at
    // their centres.
    QCoreApplication::processEvents();
    // Flushes deletions before looking, so marks of rows that were replaced do not add to the
    // count of three.
    const auto marks = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Tallik::Widgets::childrenOf<Tallik::Widgets::RadioBox>(s, "dropBoxFileMark");
    };
    ASSERT_EQ(marks().size(), 3);
    // A QPointer turns null when its widget is destroyed. Checking these later proves that the
    // very same widgets are still there, which an equal number of rows would not.
    QPointer<Tallik::Widgets::RadioBox> markA = marks()[0], markC = marks()[2];
    // The mark sits two levels inside its row, and the row is what receives the press.
    QPointer<QWidget> rowC = markC->parentWidget()->parentWidget();
    QPointer<QScrollArea> list = s->findChild<QScrollArea*>("dropBoxFilesList");
    QPointer<QWidget> search = s->findChild<Tallik::Widgets::SearchInput*>();
    QPointer<QWidget> back = s->findChild<QWidget*>("dropBoxFilesClose");
    ASSERT_TRUE(rowC && list && back);
    // A press held on the third row while the first is picked and dropped again.
    QTest::mousePress(rowC, Qt::LeftButton, {}, rowC->rect().center());
    s->tapEntry(0);
    EXPECT_TRUE(has(*s, "dropBoxFilesApply"));
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxSelectedItem").size(), 1);
    // Three taps in all, on, off and on again, leave a.pdf selected.
    s->tapEntry(0);
    s->tapEntry(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(markA && markC && rowC && list && back) << "rows, list and close button are kept";
    EXPECT_TRUE(markA->checked());
    EXPECT_FALSE(markC->checked());
    // Press and release make a click only if the row that took the press still exists. The click
    // adds c.pdf as the second selected file after a.pdf.
    QTest::mouseRelease(rowC, Qt::LeftButton, {}, rowC->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(s->selection().size(), 2u);
    EXPECT_EQ(s->selection()[1].name, "c.pdf");
    ASSERT_TRUE(markC);
    EXPECT_TRUE(markC->checked());
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxSelectedItem").size(), 2);
    // A chip's close mark drops its file the same way.
    auto* close = s->findChildren<QWidget*>("dropBoxSelectedClose").at(0);
    // The first chip belongs to a.pdf, the first file picked. Closing it must also clear the mark
    // in the list, leaving one chip for c.pdf.
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(markA && list);
    EXPECT_FALSE(markA->checked());
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxSelectedItem").size(), 1);
    EXPECT_TRUE(s->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-files-picked-in-place.png"));
}

TEST_F(DropBoxFilesScreenTest, ADeletionIsConfirmedListsTheFolderAgainAndItsRequestIsDisposedOfEitherWay)
{
    // The log hook shares ownership of the list, so a line logged late never writes to a destroyed
    // object.
    auto info = std::make_shared<QStringList>();
    ctx().single<TKL::TklEnvironment>().info = [info](const QString& line) { *info << line; };
    const QString disposed = "[TSR] TSRDropBoxDeleteFile: DISPOSED";
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    api("files/list_folder")->answer(200, listing({folder("id:d", "Docs", "/Docs")}));
    // Enters a folder first, so that listing the open folder again can be told apart from falling
    // back to the root.
    s->tapEntry(0);
    api("files/list_folder")->answer(200, listing({file("id:1", "a.pdf", "/Docs/a.pdf")}));
    ASSERT_EQ(s->currentPath(), std::optional<QString>("/Docs"));

    // The success must run first: it expects no warning, and the last warning stays readable once
    // the failure has raised one.
    struct Case {
        int status;
        const char* body;
        bool relisted;
        const char* warning;
    } cases[] = {{200, R"({"metadata":{}})", true, nullptr}, {409, "{}", false, "File deletion failed"}}; // in order

    for (const Case& c : cases) {
        s->deleteFile(s->entries().at(0));
        const auto& asked = TallikConfirmDialog::pending(ctx());
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->title, "Are you sure?");
        EXPECT_EQ(asked->text, "Delete file a.pdf");
        TallikConfirmDialog::answer(ctx(), true);
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
        auto* del = api("files/delete_v2");
        ASSERT_TRUE(del) << c.status;
        // The file is addressed by its id, although the request calls the field "path".
        EXPECT_NE(del->request.body.indexOf(R"("path":"id:1")"), -1);
        del->answer(c.status, c.body);
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
        auto* again = api("files/list_folder");
        EXPECT_EQ(again != nullptr, c.relisted) << c.status;
        if (again) {
            EXPECT_NE(again->request.body.indexOf(R"("path":"/Docs")"), -1);
            // The answer does two things: it puts a.pdf back for the next round, and it leaves no
            // listing waiting, which the failure round would mistake for a new one.
            again->answer(200, listing({file("id:1", "a.pdf", "/Docs/a.pdf")}));
        }
        EXPECT_EQ(warningTitle(), c.warning ? std::optional<QString>(c.warning) : std::nullopt) << c.status;
        // Disposed of once its callback has returned.
        EXPECT_EQ(info->count(disposed), 0) << c.status;
        // The request may not be disposed of inside its own callback. The count is 0 right after
        // the answer and becomes 1 when the clock moves on.
        clock().advance(1);
        EXPECT_EQ(info->count(disposed), 1) << c.status;
        info->clear();
    }
    // The hook is removed, so the log lines of the teardown are not collected.
    ctx().single<TKL::TklEnvironment>().info = nullptr;
}

TEST_F(DropBoxFilesScreenTest, UploadsUpToTheLimitIntoTheOpenFolderAndShowsTheUploadAsASearch)
{
    QTemporaryDir dir;
    struct Case {
        // The limit itself is accepted and one byte more is not, which pins down both sides of the
        // boundary.
        int64_t size;
        bool sent;
    } cases[] = {{100000000, true}, {100000001, false}};
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    api("files/list_folder")->answer(200, listing({folder("id:d", "Docs", "/Docs")}));
    s->tapEntry(0);
    api("files/list_folder")->answer(200, listing({}));
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("plan-%1.pdf").arg(c.size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(c.size)); // sparse
        f.close();
        // Stands in for the file dialog and calls back at once, so uploadFile() has its path
        // before it returns.
        DropBoxFilesScreen::setPicker(ctx(), [path](std::function<void(std::optional<QString>)> done) { done(path); });
        // Counts all requests so far, so for the oversized file a request of any kind would be
        // noticed.
        const size_t before = http().sent.size();
        s->uploadFile();
        auto* upload = api("files/upload");
        if (!c.sent) {
            EXPECT_EQ(http().sent.size(), before);
            EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
            continue;
        }
        EXPECT_FALSE(upload); // the content host
        // The upload goes to the content host, which api() does not match, so it is looked up by
        // its full address.
        for (auto& x : http().sent)
            if (x->request.url == "https://content.db.test/2/files/upload" && !x->done->done()) upload = x.get();
        ASSERT_TRUE(upload);
        // The target joins the open folder and the local file's name; the local folder is left
        // out.
        EXPECT_NE(upload->header("Dropbox-API-Arg").indexOf("/Docs/plan-100000000.pdf"), -1);
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
        upload->answer(200, file("id:p", "plan-100000000.pdf", "/Docs/plan-100000000.pdf"));
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
        // The answer to the upload starts a search for the uploaded name, so the new file is what
        // the user sees next.
        auto* search = api("files/search_v2");
        ASSERT_TRUE(search);
        EXPECT_NE(search->request.body.indexOf("plan-100000000.pdf"), -1);
    }
}

TEST_F(DropBoxFilesScreenTest, ContinuationsOnlyWhenThereIsMoreAndAFailureShowsTheFailureView)
{
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    api("files/list_folder")->answer(200, listing({file("id:a", "a.pdf", "/a.pdf")}, false));
    // With "has_more" false, asking for more must send nothing, although the answer did carry a
    // cursor.
    s->fetchMore();
    EXPECT_FALSE(api("files/list_folder/continue"));
    s->listFolder(std::nullopt);
    api("files/list_folder")->answer(200, listing({file("id:a", "a.pdf", "/a.pdf")}, true));
    s->fetchMore();
    auto* next = api("files/list_folder/continue");
    ASSERT_TRUE(next);
    // The continuation is identified by the cursor of the page before, and its entries are
    // appended: a.pdf stays first and b.pdf becomes the second.
    EXPECT_NE(next->request.body.indexOf(R"("cursor":"cur1")"), -1);
    next->answer(200, listing({file("id:b", "b.pdf", "/b.pdf")}, false));
    ASSERT_EQ(s->entries().size(), 2u);
    EXPECT_EQ(s->entries()[1].name, "b.pdf");

    // A first page that fails replaces the list with the failure view and hides the search field.
    // isVisibleTo() asks whether the field would show if the screen did, as this test never shows
    // it.
    s->listFolder(std::nullopt);
    api("files/list_folder")->answer(500, "{}", {}, "Internal");
    EXPECT_EQ(warningTitle(), std::optional<QString>("Failed to list files"));
    EXPECT_TRUE(s->failed());
    EXPECT_TRUE(has(*s, "dropBoxFilesFailed"));
    EXPECT_FALSE(Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(s)->isVisibleTo(s));
}

TEST_F(DropBoxFilesScreenTest, TheUploadAsksForItsFileInADialogTitledChooseFileToUpload)
{
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    api("files/list_folder")->answer(200, listing({}));
    // No picker is set in this test, so the screen opens its own dialog. It does not block, and
    // the test goes on while the dialog is open.
    s->uploadFile();
    QFileDialog* asked = nullptr;
    // The dialog is found among the application's top-level windows, because the screen hands out
    // no pointer to it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) asked = d;
    ASSERT_TRUE(asked) << "the system's file-open dialog";
    EXPECT_EQ(asked->windowTitle(), "Choose file to upload");
    asked->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx())) << "a cancelled choice hides the progress";
}

TEST_F(DropBoxFilesScreenTest, AThumbnailOrANextPageArrivingKeepsTheShownRowsAndTheList)
{
    auto* s = open(DBFSMode::view);
    ASSERT_TRUE(s);
    s->resize(600, 560);
    s->show();
    std::vector<std::string> files;
    // Thirty rows are more than the window's height can hold, which gives the list a scroll bar.
    // The picture suffix makes the rows ask for thumbnails.
    for (int i = 0; i < 30; ++i)
        files.push_back(file("id:" + std::to_string(i), "p" + std::to_string(i) + ".png", "/p.png"));
    api("files/list_folder")->answer(200, listing(files, true));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QScrollArea> list = s->findChild<QScrollArea*>("dropBoxFilesList");
    ASSERT_TRUE(list);
    // value(0) gives null for an empty list, so a missing row fails the assertion below instead of
    // crashing.
    QPointer<QWidget> firstRow = s->findChildren<QWidget*>("dropBoxFileRow").value(0);
    ASSERT_TRUE(firstRow);

    // A row's thumbnail arrives: it takes the kind icon's place in that row, nothing else is remade
    // (a press held on a row, a drag of the list's bar go on).
    auto* thumb = sentTo("files/get_thumbnail_v2");
    ASSERT_TRUE(thumb);
    // The picture is larger than its place in the row: 64 by 64 pixels are expected in a label of
    // 32 by 32.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    thumb->answer(200, png.toStdString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list) << "the list is kept";
    EXPECT_TRUE(firstRow) << "the rows are kept";
    int pictures = 0;
    // One of the thumbnail requests is answered, so exactly one label of that size may hold a
    // picture; rows still waiting must not count.
    for (auto* l : s->findChildren<QLabel*>())
        if (!l->pixmap().isNull() && l->size() == QSize(32, 32)) ++pictures;
    EXPECT_EQ(pictures, 1) << "the thumbnail shows in its row";
    for (auto* row : s->findChildren<QWidget*>("dropBoxFileRow"))
        for (auto* l : row->findChildren<QLabel*>())
            if (!l->pixmap().isNull()) {
                QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
                EXPECT_TRUE(row->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-files-thumbnail-row.png"));
            }

    // The end of the list asks for the next page; its rows join the shown ones.
    QCoreApplication::sendPostedEvents();
    // Without room to scroll, setting the bar to its maximum would change nothing and emit no
    // signal, so the next page would not be asked for.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    auto* next = api("files/list_folder/continue");
    ASSERT_TRUE(next);
    // Deletions are flushed while the request is still waiting, as a rebuild at its start would
    // destroy the list only now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list) << "starting the next page keeps the list";
    next->answer(200, listing({file("id:z", "z.pdf", "/z.pdf")}, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(list) << "the next page's rows are added to the shown list";
    EXPECT_TRUE(firstRow);
    // 30 rows and the new one make 31. The same count under the whole screen shows that no row was
    // left or added outside the list.
    EXPECT_EQ(list->findChildren<QWidget*>("dropBoxFileRow").size(), 31u);
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxFileRow").size(), 31u);
    // The added row makes the list longer. Its layout events are delivered first, so the bar is
    // moved to the new end and not the former one.
    QCoreApplication::sendPostedEvents();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_FALSE(api("files/list_folder/continue")) << "the last page asks for no more";
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(s->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-files-kept.png"));
}
