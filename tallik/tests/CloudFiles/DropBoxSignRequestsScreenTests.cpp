/*
 * Tests the screen that lists signature requests: paging, status texts, opening a request in the
 * browser, downloading its document, and the layout of the cards. The fixture stores an access
 * token, so show() leads directly to the list request, which the test answers with JSON built
 * here. Calls to the system, such as opening an address or a file, end in the fake core and are
 * read back from its record. Cards are built and removed through the event loop, so deletions and
 * events are flushed before widgets are examined.
 */
#include "TKDFake/Core.h"
#include "UiSupport/ApiUiFixture.h"
#include "UiSupport/UiFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/ESign/DropBoxSignRequestsScreen.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "TestSupport/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using Tallik::ESign::DropBoxSignRequestsScreen;
using Tallik::Widgets::TallikWarningDialog;

namespace {

// Builds a page with one request, signed by Bo and still open for Cy. The id also goes into the
// title and the details address, so "r1" gives "NDA r1" and an address ending in /r1. flags is
// pasted into the object as it is and must be complete JSON members without a comma at either end.
std::string requestsPage(int page, int pages, const std::string& id, const std::string& flags)
{
    return R"({"signature_requests":[{"signature_request_id":")" + id + R"(","title":"NDA )" + id +
           R"(","requester_email_address":"a@x.test","created_at":1700000000,)" + flags +
           R"(,"details_url":"https://sign.test/details/)" + id +
           R"(","signatures":[{"signer_name":"Bo","status_code":"signed"},)"
           R"({"signer_name":"Cy","status_code":"awaiting_signature"}]}],"list_info":{"page":)" +
           std::to_string(page) + R"(,"num_pages":)" + std::to_string(pages) + "}}";
}

// With all three flags false, no other status applies and the request counts as unsigned.
constexpr const char* kOpen = R"("is_complete":false,"is_declined":false,"has_error":false)";

// Hides the screen and flushes its deletion before the base class takes the context down, since
// the widgets still depend on it.
class DropBoxSignRequestsScreenTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_SIGN_API_HOST") return "sign.test";
            return std::nullopt;
        });
        // With a token in place no sign-in comes first, which is why the list request is number
        // one in the counts below.
        TKL::Dropbox::DropBoxUtil::of(ctx()).dbsAccessToken = TKL::DropboxSign::DBSAccessToken{"dbst"};
    }
    void TearDown() override
    {
        DropBoxSignRequestsScreen::hide(ctx());
        clock().advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApiUiFixture::TearDown();
    }
    bool opened(const std::string& url) const
    {
        // The fake core records string arguments with their quotes, so the address is compared in
        // quotes. All recorded calls are searched, as other calls may have followed.
        for (const auto& c : TKDFake::Core::instance().calls())
            if (c.name == "tkd_openUrl" && !c.args.empty() && c.args[0] == '"' + url + '"') return true;
        return false;
    }
};

} // namespace

TEST_F(DropBoxSignRequestsScreenTest, PagesFollowOneAnotherAndAFailureShowsTheFailureView)
{
    DropBoxSignRequestsScreen::show(ctx());
    auto* s = DropBoxSignRequestsScreen::current(ctx());
    ASSERT_TRUE(s);
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/signature_request/list?page=1&page_size=20");
    s->listSignsContinue(); // the first page is still loading: nothing
    EXPECT_EQ(http().sent.size(), 1u);
    // Page 1 of 2, so there is one more page to ask for once this answer is in.
    last().answer(200, requestsPage(1, 2, "r1", kOpen));
    s->resize(600, 540);
    s->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(s->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-sign-requests.png"));
    auto* signers = s->findChild<QLabel*>("dropBoxSignSigners");
    ASSERT_TRUE(signers);
    // The status codes are put into words: "signed" reads as Signed and "awaiting_signature" as
    // Unsigned.
    EXPECT_EQ(signers->text(), "Signers: [Bo (Signed), Cy (Unsigned)]");
    auto* card = dynamic_cast<Tallik::Widgets::RoundBox*>(s->findChild<QWidget*>("dropBoxSignItem"));
    ASSERT_TRUE(card) << "a white rounded card per request";
    EXPECT_EQ(card->fill(), QColor(Qt::white));
    EXPECT_GT(card->radius(), 0);
    s->viewInBrowser(s->list()->requests[0]);
    EXPECT_TRUE(opened("https://sign.test/details/r1"));

    s->listSignsContinue();
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/signature_request/list?page=2&page_size=20");
    last().answer(200, requestsPage(2, 2, "r2", R"("is_complete":true,"is_declined":false,"has_error":false)"));
    // The second page is added to the first, not put in its place.
    ASSERT_EQ(s->list()->requests.size(), 2u);
    EXPECT_EQ(DropBoxSignRequestsScreen::statusText(s->list()->requests[1]), "Signed");
    s->listSignsContinue(); // the last page
    EXPECT_EQ(http().sent.size(), 2u);

    // Starts over from page 1, and the failure discards both pages already shown. The list is
    // empty after that, so there is no page to continue from and the count stays at three.
    s->listSigns();
    last().answer(500, "{}", {}, "Internal");
    EXPECT_FALSE(s->list().has_value());
    EXPECT_TRUE(s->failed());
    ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Failed to get sign requests");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s->findChild<QWidget*>("dropBoxSignFailed"));
    s->listSignsContinue(); // after a failure: nothing
    EXPECT_EQ(http().sent.size(), 3u);
}

TEST_F(DropBoxSignRequestsScreenTest, StatusIsTheFirstThatHoldsAndOnlyWebAddressesOpen)
{
    // The same object serves every case, and its signatures are never filled, which gives the
    // empty "Signers: []" further down.
    TKL::DropboxSign::DBSSignRequest r;
    struct Case {
        bool complete, declined, error;
        // The flags can overlap, so the order of the checks matters: complete wins over declined,
        // declined over error. A request with all three set reads "Signed".
        const char* text;
    } cases[] = {{true, true, true, "Signed"},
                 {false, true, true, "Declined"},
                 {false, false, true, "Error"},
                 {false, false, false, "Unsigned"}};
    for (const Case& c : cases) {
        r.isComplete = c.complete;
        r.isDeclined = c.declined;
        r.hasError = c.error;
        EXPECT_EQ(DropBoxSignRequestsScreen::statusText(r), c.text);
    }
    EXPECT_EQ(DropBoxSignRequestsScreen::signersText(r), "Signers: []");
    DropBoxSignRequestsScreen::show(ctx());
    // This address names a local file and not a web page, so it must never reach the system's open
    // call.
    r.detailsUrl = "file:///etc/passwd";
    DropBoxSignRequestsScreen::current(ctx())->viewInBrowser(r);
    EXPECT_FALSE(opened("file:///etc/passwd"));
}

TEST_F(DropBoxSignRequestsScreenTest, ADownloadedDocumentIsWrittenToTheChosenFileAndOpenedByTheSystemsHandler)
{
    QTemporaryDir dir;
    std::vector<QString> suggested;
    // Stands in for the file dialog and answers at once with a path in the temporary directory. It
    // also records the suggested name, which is the title with ".pdf" added.
    ctx().single<Tallik::Utils::OpenFileDialog>().picker = [&](const QString& name, auto done) {
        suggested.push_back(name);
        done(dir.filePath("lease.pdf"));
    };
    DropBoxSignRequestsScreen::show(ctx());
    TKL::DropboxSign::DBSSignRequest r;
    r.signatureRequestId = "r1";
    r.title = "Lease";
    DropBoxSignRequestsScreen::current(ctx())->downloadDoc(r);
    EXPECT_EQ(suggested, std::vector<QString>{"Lease.pdf"});
    // The dialog covers the time from the chosen path to the server's answer, and must be gone
    // whether or not the file is looked at afterwards.
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    last().answer(200, "%PDF-1.4");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    QFile f(dir.filePath("lease.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4");
    const auto* open = TKDFake::Core::instance().last("tkd_openFile");
    ASSERT_NE(open, nullptr);
    // The recorded argument is a quoted full path, so only the file name is searched for.
    EXPECT_NE(open->args.at(0).find("lease.pdf"), std::string::npos);
}

// A card's title and requester keep to one line: a long one ends in an ellipsis instead of making
// the list wider than the dialog.
TEST_F(DropBoxSignRequestsScreenTest, ALongTitleKeepsToOneLineAndEndsInAnEllipsis)
{
    DropBoxSignRequestsScreen::show(ctx());
    auto* s = DropBoxSignRequestsScreen::current(ctx());
    ASSERT_TRUE(s);
    // Takes the ordinary page and exchanges its title: "NDA r1" is six characters long, and its
    // first occurrence is the title.
    std::string page = requestsPage(1, 1, "r1", kOpen);
    const std::string longTitle = "Master services agreement between the parties for the years to come, signed in full";
    page.replace(page.find("NDA r1"), 6, longTitle);
    last().answer(200, page);
    // The whole dialog, as the overlay sizes it.
    QWidget* dialog = s->window();
    dialog->resize(632, 632);
    dialog->show();
    // The page's cards must be built and laid out at the final width before the label can tell
    // where to cut its text.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    auto* title = s->findChild<QLabel*>("dropBoxSignTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->text().endsWith(QChar(0x2026))) << title->text().toStdString();
    auto* card = s->findChild<QWidget*>("dropBoxSignItem");
    ASSERT_TRUE(card);
    // A title that demanded its full width would push the card beyond the screen, even if the text
    // itself looked right.
    EXPECT_LE(card->width(), s->width()) << "the card stays within the dialog";
    EXPECT_TRUE(dialog->grab().save(QString(TK_BINARY_DIR) + "/grabs/dropbox-sign-requests-long-title.png"));
}

TEST_F(DropBoxSignRequestsScreenTest, TheListStaysScrolledWhileTheNextPageLoadsAndArrives)
{
    // A page of twelve requests, ids from first on.
    auto page = [](int number, int pages, int first) {
        std::string requests;
        for (int i = first; i < first + 12; ++i) {
            if (!requests.empty()) requests += ",";
            requests += R"({"signature_request_id":"r)" + std::to_string(i) + R"(","title":"NDA )" + std::to_string(i) +
                        R"(","requester_email_address":"a@x.test","created_at":1700000000,)" + kOpen +
                        R"(,"signatures":[]})";
        }
        return R"({"signature_requests":[)" + requests + R"(],"list_info":{"page":)" + std::to_string(number) +
               R"(,"num_pages":)" + std::to_string(pages) + "}}";
    };
    DropBoxSignRequestsScreen::show(ctx());
    auto* s = DropBoxSignRequestsScreen::current(ctx());
    ASSERT_TRUE(s);
    last().answer(200, page(1, 2, 1));
    s->window()->show(); // the dialog as the user sees it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // A QPointer, so that a list rebuilt during loading shows up as null instead of a stale
    // pointer.
    QPointer<QScrollArea> list = s->findChild<QScrollArea*>("dropBoxSignList");
    ASSERT_TRUE(list);
    QScrollBar* bar = list->verticalScrollBar();
    // Taken before the second page arrives. The same number is the expected offset all the way
    // through, while the maximum has to grow past it.
    const int end = bar->maximum();
    ASSERT_GT(end, 0);
    // Moving the bar is the whole trigger: the test does not call listSignsContinue() itself, so
    // the request proves that scrolling leads to it.
    bar->setValue(end); // the end of the list asks for the next page
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(last().request.url, "https://sign.test/v3/signature_request/list?page=2&page_size=20");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list) << "the list stays while the page loads";
    EXPECT_EQ(bar->value(), end);
    // The veil lies over the list and does not replace it, which is what lets the offset survive
    // the loading.
    auto* busy = s->findChild<QWidget*>("progressOverlay");
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->isVisibleTo(s)) << "under the busy veil";
    last().answer(200, page(2, 2, 13));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The new cards show, then the rows grow, then the range follows.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(list) << "and when it arrives";
    EXPECT_EQ(bar->value(), end) << "the cards of the new page come under the ones seen";
    EXPECT_GT(bar->maximum(), end);
    // Twelve cards from each page: the first twelve are still there, and none was added twice.
    EXPECT_EQ(s->findChildren<QWidget*>("dropBoxSignItem").size(), 24);
    EXPECT_FALSE(s->findChild<QWidget*>("progressOverlay")->isVisibleTo(s));
    UiSupport::UiFixture::grab(*s, "dropbox-sign-requests-next-page");
}
