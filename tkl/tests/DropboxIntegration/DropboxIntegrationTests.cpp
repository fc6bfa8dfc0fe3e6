/*
 * Runs the Dropbox client classes against a local outside host and checks linking, folder pages,
 * search, shared links, uploads and refused tokens. Most tests get an outside access token from
 * linkAndToken, pass it to a request, and read the typed value from result() once run has reported
 * no failure. The upload and list helpers wrap that sequence, and localFile supplies the bytes
 * that go up. The first test goes through DropBoxLinking instead and drives its poll by advancing
 * the manual clock. Everything in a test shares one ctx and one host, so a link, an upload or an
 * unlink changes what the later steps see.
 */
#include "OutsideServiceFixture.h"
#include "TKL/Dropbox/DBFolderResponse.h"
#include "TKL/Dropbox/DropBoxLinking.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"
#include "TKL/TSRDownloadFile.h"
#include "TestSupport/TempDir.h"

#include <QFile>

using namespace TKL;
using namespace TKL::Dropbox;

namespace {

class DropboxIntegrationTest : public OutsideSupport::OutsideServiceTest {
protected:
    // A local file of n seeded bytes.
    QString localFile(const QString& name, qsizetype n)
    {
        // Opening for writing truncates, so a second call with the same name replaces the earlier
        // contents on disk.
        const QString path = QString::fromStdString(files.path) + "/" + name;
        QByteArray bytes(n, '\0');
        // The bytes run 7, 38, 69 and so on. As 31 is odd, all 256 values occur before the pattern
        // repeats, so a lost or shifted stretch shows up in a comparison.
        for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xff);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // QFile's destructor flushes and closes the file as this returns, so the caller can upload
        // from the path at once.
        return path;
    }
    DBFile upload(const QString& dbToken, const QString& local, const QString& name,
                  const std::optional<QString>& folder = std::nullopt)
    {
        auto up = std::make_shared<TSRDropBoxUploadFile>(*ctx, dbToken, local, name, folder);
        auto failure = run(up);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // After a failure the caller gets an empty DBFile and the test goes on.
        EXPECT_FALSE(failure) << (failure ? failure->toString().toStdString() : "");
        return failure ? DBFile{} : std::any_cast<DBFile>(up->result());
    }
    DBFolderResponse list(const QString& dbToken, const QString& path)
    {
        auto first = std::make_shared<TSRDropBoxListFolder>(*ctx, dbToken, path);
        EXPECT_FALSE(run(first));
        return std::any_cast<DBFolderResponse>(first->result());
    }
    static std::vector<QString> names(const std::vector<DBFile>& entries)
    {
        std::vector<QString> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }

    // Lives as long as the test, so a file written for an upload can be opened again later and
    // compared with the download.
    TestSupport::TempDir files{"tk-dropbox-files"};
};

} // namespace

TEST_F(DropboxIntegrationTest, LinkThroughTheBrowserThenTheFiveSecondLoadLinksAndMakesTheAppFolder)
{
    auto& util = DropBoxUtil::of(*ctx);
    // Declared before linking, whose callback holds a reference to it, and so destroyed after it.
    std::optional<bool> ended;
    DropBoxLinking linking(*ctx, DropBoxLinking::Service::dropBox, tokens(), base, [&](bool l) { ended = l; });
    linking.start();
    ASSERT_TRUE(waitFor([] { return !openedUrl().isEmpty(); }));
    const QString uri = openedUrl();
    EXPECT_TRUE(uri.startsWith(QString::fromStdString(outside->baseUrl()) + "/oauth2/authorize?")) << uri.toStdString();

    // Not linked yet: the poll's load fails and the dialog keeps waiting.
    clock().advance(DropBoxLinking::kPollMs);
    // The wait is on the loading flag because the callback stays silent while the account is not
    // linked.
    ASSERT_TRUE(waitFor([&] { return !util.dropBoxLoading(); }));
    EXPECT_FALSE(util.dropBoxLoggedIn());
    EXPECT_FALSE(ended.has_value());

    // Confirming only changes the host's side. The dialog learns of it at the next poll, which is
    // why the clock has to advance once more.
    confirm(uri);
    clock().advance(DropBoxLinking::kPollMs);
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    EXPECT_TRUE(util.dropBoxLoggedIn());
    EXPECT_EQ(util.dbAccount->displayName, "Demo User");

    // The app folder was asked for with the new token; the root lists it.
    ASSERT_TRUE(waitFor([&] {
        // The link can be reported before the folder call has gone out, so this waits on the
        // host's own record of requests.
        for (const auto& r : outside->requests())
            if (r.target == "/2/files/create_folder_v2") return true;
        return false;
    }));
    // The empty path stands for the root of the cloud folder.
    const auto root = list(util.dbAccessToken->accessToken, "");
    ASSERT_EQ(root.entries.size(), 1u);
    EXPECT_EQ(root.entries[0].name, "Tallik Uploaded Files");
    EXPECT_TRUE(root.entries[0].isFolder);
    // A state links once.
    auto again = run(std::make_shared<TallikServerRequest>(*ctx, uri, TSRType::get));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, 400);
}

TEST_F(DropboxIntegrationTest, FoldersPageAndSharedDownloadLinksServeTheBytes)
{
    const QString dbt = linkAndToken(false);
    ASSERT_FALSE(dbt.isEmpty());
    // Uploaded out of name order on purpose, so that the sorted listing further down can't come
    // from the order of arrival.
    for (const char* n : {"b.txt", "a.txt", "e.pdf", "c.png", "d.txt"}) upload(dbt, localFile(n, 100), n, "/Docs");
    // A clash is never overwritten.
    const DBFile renamed = upload(dbt, localFile("a.txt", 5), "a.txt", "/Docs");
    // a.txt was already in the folder, so the second one gets a number. The folder now holds six
    // entries.
    EXPECT_EQ(renamed.pathDisplay, "/Docs/a (1).txt");

    // Pages of two, in name order, until has_more is false.
    DBFolderResponse all = list(dbt, "/Docs");
    EXPECT_TRUE(all.hasMore);
    int pages = 1;
    // Six entries at the fixture's page size of 2 make three pages: the first listing and two
    // turns here. concat must take over the new cursor and hasMore along with the entries, since
    // both the next request and the loop condition read them from all.
    while (all.hasMore) {
        auto next = std::make_shared<TSRDropBoxListFolderContinue>(*ctx, dbt, all.cursor);
        ASSERT_FALSE(run(next));
        all.concat(std::any_cast<DBFolderResponse>(next->result()));
        ++pages;
    }
    EXPECT_EQ(pages, 3);
    // "a (1).txt" comes before "a.txt" because a space sorts before a dot.
    EXPECT_EQ(names(all.entries), (std::vector<QString>{"a (1).txt", "a.txt", "b.txt", "c.png", "d.txt", "e.pdf"}));

    // Case doesn't matter to the search. Four names contain "txt", so the first page brings two
    // and hasMore stays true.
    auto search = std::make_shared<TSRDropBoxSearch>(*ctx, dbt, "TXT");
    ASSERT_FALSE(run(search));
    auto found = std::any_cast<std::optional<DBSearchResponse>>(search->result());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->entries.size(), 2u);
    EXPECT_TRUE(found->hasMore);

    // The download link is the shared link with "dl=1"; it serves the file's bytes, the preview a page.
    const DBFile& b = all.entries[2];
    // Entry 2 of the sorted list is b.txt. The callbacks store "failed" when there is no link, so
    // the waits still end and the suffix checks then print that word.
    std::optional<QString> download, preview;
    b.downloadLink(*ctx, dbt, [&](const std::optional<QString>& link, const std::optional<TSRError>&) {
        download = link.value_or("failed");
    });
    ASSERT_TRUE(waitFor([&] { return download.has_value(); }));
    EXPECT_TRUE(download->endsWith("?dl=1")) << download->toStdString();
    b.previewLink(*ctx, dbt, [&](const std::optional<QString>& link, const std::optional<TSRError>&) {
        preview = link.value_or("failed");
    });
    ASSERT_TRUE(waitFor([&] { return preview.has_value(); }));
    EXPECT_TRUE(preview->endsWith("?dl=0")) << preview->toStdString();
    auto bytes = std::make_shared<TSRDownloadFile>(*ctx, *download);
    ASSERT_FALSE(run(bytes));
    QFile local(QString::fromStdString(files.path) + "/b.txt");
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    // Only a.txt was rewritten locally, so b.txt still holds the 100 bytes that were uploaded.
    EXPECT_EQ(std::any_cast<QByteArray>(bytes->result()), local.readAll());
    auto page = std::make_shared<TSRDownloadFile>(*ctx, *preview);
    ASSERT_FALSE(run(page));
    EXPECT_TRUE(page->responseBody().startsWith("<!doctype html>"));

    // Entry 3 is c.png, which holds seeded bytes and no real picture. FF D8 is how a JPEG starts,
    // so the thumbnail's format doesn't follow the file's name.
    auto thumb = std::make_shared<TSRDropBoxFileThumbnail>(*ctx, dbt, all.entries[3]);
    ASSERT_FALSE(run(thumb));
    EXPECT_TRUE(std::any_cast<QByteArray>(thumb->result()).startsWith("\xFF\xD8"));
}

TEST_F(DropboxIntegrationTest, LargeUploadStreamsWholeUnderTheInactivityLimit)
{
    const QString dbt = linkAndToken(false);
    const qsizetype size = 24 * 1024 * 1024;
    // 24 MiB is 25165824 bytes. No folder is given, so the file goes to the app folder.
    const DBFile stored = upload(dbt, localFile("big.bin", size), "big.bin");
    EXPECT_EQ(stored.pathDisplay, "/Tallik Uploaded Files/big.bin");
    EXPECT_EQ(stored.size, size);
}

TEST_F(DropboxIntegrationTest, OutsideCallsNeedAnUnexpiredBrokerToken)
{
    const QString dbt = linkAndToken(false);
    // Shows first that the token works, so that the refusals below can be put down to what each
    // step changes.
    ASSERT_FALSE(run(std::make_shared<TSRDropBoxListFolder>(*ctx, dbt)));
    // The service's own token is no cloud-file token.
    auto failure = run(std::make_shared<TSRDropBoxListFolder>(*ctx, token));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 401);

    // 4 * 3600 + 1 is 14401, one second more than four hours. With the skew back at 0 the same
    // token works again, so it was refused for its age and had not been removed.
    module->setClockSkew(4 * 3600 + 1);
    failure = run(std::make_shared<TSRDropBoxListFolder>(*ctx, dbt));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 401);
    module->setClockSkew(0);
    ASSERT_FALSE(run(std::make_shared<TSRDropBoxListFolder>(*ctx, dbt)));

    // An unlink ends every token of the link.
    std::optional<std::optional<TSRError>> unlinked;
    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error. A single optional would look the same before the call and after a success.
    DropBoxUtil::of(*ctx).unlinkDropBoxAccount(tokens(), base, [&](const std::optional<TSRError>& e) { unlinked = e; });
    ASSERT_TRUE(waitFor([&] { return unlinked.has_value(); }));
    EXPECT_FALSE(unlinked->has_value());
    failure = run(std::make_shared<TSRDropBoxListFolder>(*ctx, dbt));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 401);
    auto account = std::make_shared<TSRDropBoxAccount>(*ctx, tokens(), base);
    failure = run(account);
    ASSERT_TRUE(failure);
    // This request goes to the service itself through base, and with the link gone it fails with
    // code 1 instead of an HTTP status.
    EXPECT_EQ(failure->code, 1);
}

TEST_F(DropboxIntegrationTest, TheSameListenerAnswersMapsByKeyAndRefusesANonAsciiArgument)
{
    const QString host = QString::fromStdString(outside->baseUrl());
    const QString key = QString::fromStdString(outside->mapsKey());
    ASSERT_FALSE(key.isEmpty()) << "a key of this run, none built in";
    struct Case {
        QString key;
        const char* status;
    };
    // A wrong key still passes the run check below, because the refusal arrives as a status inside
    // an ordinary answer. The quotes in the expected text make it match a whole JSON string.
    for (const Case& c : {Case{key, "\"OK\""}, Case{"wrong", "\"REQUEST_DENIED\""}}) {
        auto maps =
            std::make_shared<TSRDownloadFile>(*ctx, host + "/maps/api/place/autocomplete/json?input=main&key=" + c.key);
        ASSERT_FALSE(run(maps));
        EXPECT_TRUE(maps->responseBody().contains(c.status)) << maps->responseBody().toStdString();
    }

    const QString dbt = linkAndToken(false);
    // Built by hand so that the é characters stand in the header as raw UTF-8 bytes. The token is
    // a fresh one, which leaves the argument header as the cause of the 400.
    auto raw =
        std::make_shared<TallikServerRequest>(*ctx, host + "/2/files/upload", TSRType::post,
                                              TallikServerRequest::Headers{
                                                  {"Authorization", "Bearer " + dbt},
                                                  {"Content-Type", "application/octet-stream"},
                                                  {"Dropbox-API-Arg", QString::fromUtf8(R"({"path":"/Résumé.pdf"})")}},
                                              QByteArray("x"));
    auto failure = run(raw);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 400);
}
