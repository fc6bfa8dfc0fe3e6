// A received attachment's "Save to Dropbox": the account linked first, the file from the
// attachments' cache, the upload, then the files screen searching for the saved name; every path
// closes its progress and a failure says so.
#include "TKDFake/Core.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/Chat/Messages/AttachmentFileCache.h"
#include "Tallik/CloudFiles/DropBoxFilesScreen.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "UiSupport/ApiUiFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using Tallik::Chat::Messages::AttachmentFileCache;
using Tallik::CloudFiles::DropBoxFilesScreen;
using Tallik::CloudFiles::DropBoxIntegration;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

constexpr const char* kAccount =
    R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"ann@x.test"}})";
constexpr const char* kToken = R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})";
// The test stores the cached file under this whole URL, query included, and asks for the save with
// the same string.
constexpr const char* kUrl = "https://files.example.org/f/abc?sig=s3cret";

// Provides the linked account's answers, a file to upload and lookups for the requests that are
// still open.
class SaveAttachmentTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            if (name == "TK_DROPBOX_CONTENT_HOST") return "https://content.db.test/";
            return std::nullopt;
        });
        // The fake returns a bare pointer and length into this string, so it has to be a member
        // that outlives each call and stay unchanged.
        appDir = data.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{appDir.data(), int32_t(appDir.size()), 0}; });
        // A fixed time far below the token's expires_at of 1900000000 keeps the result independent
        // of the day on which the test runs.
        TKL::Dropbox::DropBoxUtil::of(ctx()).setClock([] { return int64_t(1'000'000); });
        downloaded = data.filePath("cache-entry");
        // The content is 13 bytes long, the size the test later passes for the attachment. The
        // local QFile closes at the end of SetUp, which writes the bytes out before anything reads
        // them.
        QFile f(downloaded);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 body");
    }
    void TearDown() override
    {
        // The files screen is taken down while the context still exists: first hidden, then the
        // clock moved for scheduled work, then the deferred deletes sent, and only after that the
        // base teardown.
        DropBoxFilesScreen::hide(ctx());
        clock().advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApiUiFixture::TearDown();
    }
    // The account check behind "Accessing your Dropbox...", answered as linked.
    void link()
    {
        // The progress has to be up before the first answer, which shows that the account check is
        // really what the user is waiting for.
        ASSERT_TRUE(TallikProgressDialog::isShown(ctx()));
        ASSERT_TRUE(to("tallik/dropbox/account"));
        to("tallik/dropbox/account")->answer(200, kAccount);
        ASSERT_TRUE(to("tallik/dropbox/oauth2/token"));
        to("tallik/dropbox/oauth2/token")->answer(200, kToken);
        // Runs the work that is due now without letting any time pass.
        clock().advance(0);
    }
    // The last unanswered request to the cloud API's path.
    RestSupport::FakeTransport::Sent* api(const std::string& tail)
    {
        // Searches from the newest request backwards and skips answered ones, so a path requested
        // twice gives the request that is still open.
        for (auto it = http().sent.rbegin(); it != http().sent.rend(); ++it)
            if ((*it)->request.url.toStdString() == "https://api.db.test/2/" + tail && !(*it)->done->done())
                return it->get();
        return nullptr;
    }
    // The oldest unanswered upload, or null. Once the upload has been answered it is no longer
    // found here.
    RestSupport::FakeTransport::Sent* upload()
    {
        for (auto& s : http().sent)
            if (s->request.url == "https://content.db.test/2/files/upload" && !s->done->done()) return s.get();
        return nullptr;
    }

    QTemporaryDir data;
    std::string appDir;
    QString downloaded;
};

} // namespace

enum class Outcome { saved, uploadFails, downloadFails };

// The same steps run once for each Outcome, which decides whether the cache holds the file and how
// the upload is answered.
class SaveAttachmentOutcome : public SaveAttachmentTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(SaveAttachmentOutcome, TheSavedFileIsSearchedOnTheFilesScreenAndEveryFailureClosesItsProgress)
{
    const Outcome c = GetParam();
    // Without a downloader the cache fails the fetch; with the file held it answers at once.
    if (c != Outcome::downloadFails) AttachmentFileCache::of(ctx()).put(kUrl, downloaded, TKD_URL_ATTACHMENT);
    DropBoxIntegration::saveAttachmentToDropBox(ctx(), "Contract (v2).pdf", kUrl, 13);
    link();
    if (c == Outcome::downloadFails) {
        // A file that could not be fetched must not lead to an upload request.
        EXPECT_EQ(upload(), nullptr);
    } else {
        ASSERT_NE(upload(), nullptr);
        // The attachment's name is kept as given, with its space and brackets, under a fixed
        // folder of the account.
        EXPECT_NE(upload()->header("Dropbox-API-Arg").indexOf("/Tallik Uploaded Files/Contract (v2).pdf"), -1);
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
        upload()->answer(
            c == Outcome::saved ? 200 : 500,
            c == Outcome::saved
                ? R"({"id":"id:n","name":"Contract (v2).pdf","path_display":"/Tallik Uploaded Files/Contract (v2).pdf","server_modified":"2026-01-01T00:00:00Z","size":13})"
                : "{}",
            {}, c == Outcome::saved ? "OK" : "Internal");
    }
    clock().advance(0);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    // The files screen opens only when the upload went through. Both failures leave no screen
    // behind.
    EXPECT_EQ(DropBoxFilesScreen::current(ctx()) != nullptr, c == Outcome::saved);
    if (c == Outcome::saved) {
        // The screen lists the root, then searches for the saved name.
        auto* list = api("files/list_folder");
        // The search request is looked up only after the listing has been answered, so this answer
        // must come first. An empty listing is enough, as the saved name is looked for in the
        // search request's body.
        ASSERT_NE(list, nullptr);
        list->answer(200, R"({"cursor":"c","has_more":false,"entries":[]})");
        auto* search = api("files/search_v2");
        ASSERT_NE(search, nullptr);
        EXPECT_NE(search->request.body.indexOf("Contract (v2).pdf"), -1);
        EXPECT_FALSE(TallikWarningDialog::last(ctx()).has_value());
    } else {
        ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
        // A failed download and a failed upload share one warning title, so the title alone
        // doesn't tell them apart.
        EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Upload to Dropbox failed");
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SaveAttachmentOutcome,
                         ::testing::Values(Outcome::saved, Outcome::uploadFails, Outcome::downloadFails));
