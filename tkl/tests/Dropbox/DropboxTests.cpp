/*
 * Checks account linking, the file requests and the per-file caches against a fake transport. A
 * started request lands in http().sent and waits there until the test answers it, so the state
 * between request and answer can be examined as well. The link state lives in the DropBoxUtil that
 * belongs to the context, and a recording observer is attached to it for the length of each test.
 * Two times are moved by hand: the member now decides how old the link is, while clock() drives
 * request limits and polling.
 */
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "TKL/Dropbox/DBFolderResponse.h"
#include "TKL/Dropbox/DropBoxLinking.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/TSRDropBoxApi.h"
#include "TKL/Dropbox/TSRDropBoxService.h"

#include <QFile>
#include <QTemporaryDir>

#include <any>

using namespace TKL;
using namespace TKL::Dropbox;

namespace {

// A successful load takes two answers in this order: the account first, then the short-lived token
// below.
const char* kAccount =
    R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"ann@x.test"}})";
// The expiry belongs to a usable answer: a token without "expires_at" makes the load fail.
const char* kToken = R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})";

// Writes each notification down as a short text, so that a test can compare kinds, number and
// order in one go.
struct Recorder : DropBoxUtilObserver {
    std::vector<std::string> events;
    DropBoxUtil* util = nullptr;
    // Asks the util at the moment of the call, so the text shows whether loading was still on when
    // observers were told. util must be set before the recorder is added as an observer.
    void onDropBoxState() override { events.push_back(util->dropBoxLoading() ? "state:loading" : "state"); }
    void onDropBoxSignState() override { events.push_back("sign"); }
    void onDropBoxAccountError(const TSRError& e) override { events.push_back("error:" + std::to_string(e.code)); }
};

class DropboxTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            if (name == "TK_DROPBOX_CONTENT_HOST") return "https://content.db.test:8443/";
            return std::nullopt;
        });
        // Reads now on each call, so a test ages the link by adding to the member.
        util().setClock([this] { return now; });
        observer.util = &util();
        util().addObserver(&observer);
    }
    void TearDown() override
    {
        // The observer is a member of the fixture, so it is taken off while the util and its
        // context are still there, before the base tears down.
        util().removeObserver(&observer);
        RestFixture::TearDown();
    }
    DropBoxUtil& util() { return DropBoxUtil::of(ctx()); }
    // The newest request at the time of the call. Answering one may send the next, so two calls in
    // a row can give different requests: after the account answer, last() is the token request.
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }
    std::string body(size_t i) const
    {
        return const_cast<DropboxTest*>(this)->http().sent.at(i)->request.body.toStdString();
    }

    const QString base = "https://api.test/v4";
    TallikWsServerRequest::TokenSource token = [] { return QString("svc"); };
    // In milliseconds, the unit of DropBoxUtil::kLinkValidMs.
    int64_t now = 1'000'000;
    Recorder observer;
};

// Builds an entry through the same JSON reader that handles server answers. The id matters most:
// the requests below send it as their "path", and the caches recognise a file by it.
DBFile file(const char* id, const char* name)
{
    return DBFile::fromJson(TallikRest::Json{{"id", id}, {"name", name}, {"path_display", std::string("/") + name}});
}

} // namespace

TEST_F(DropboxTest, LoadStoresBothRecordsAndALoadDuringItJoinsIt)
{
    std::vector<std::string> done;
    // The third argument asks for a fresh load even when the link is still valid. Here a load is
    // already out, so the second call sends nothing in spite of its true and only adds its
    // callback.
    util().loadDropBoxAccount(token, base, false,
                              [&](const std::optional<TSRError>& e) { done.push_back(e ? "err" : "a"); });
    util().loadDropBoxAccount(token, base, true,
                              [&](const std::optional<TSRError>& e) { done.push_back(e ? "err" : "b"); });
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
    EXPECT_EQ(last().header("Authorization"), "Bearer svc");
    EXPECT_TRUE(util().dropBoxLoading());
    last().answer(200, kAccount);
    // The account answer by itself sends the token request. Neither callback may run until that is
    // answered too.
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(last().request.method, "POST");
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/oauth2/token");
    EXPECT_TRUE(done.empty());
    last().answer(200, kToken);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    // Observers hear of the state twice while loading is on and once after it has gone off, so the
    // last call already sees the finished link.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"state:loading", "state:loading", "state"}));
    EXPECT_EQ(util().dbAccount->displayName, "Ann Lee");
    EXPECT_EQ(util().dbAccessToken->accessToken, "sl.short");
    EXPECT_TRUE(util().dropBoxLoggedIn());
    // Dropbox and its sign service are linked separately; loading one leaves the other unlinked.
    EXPECT_FALSE(util().signLoggedIn());
    // Neither the token received nor the one sent may show up in the log.
    EXPECT_EQ(allLogs().find("sl.short"), std::string::npos);
    EXPECT_EQ(allLogs().find("Bearer svc"), std::string::npos);

    // Within the validity a load sends nothing; at 300,000 ms the link is stale.
    util().loadDropBoxAccount(token, base, false,
                              [&](const std::optional<TSRError>& e) { done.push_back(e ? "err" : "c"); });
    EXPECT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(done.back(), "c");
    // The limit is exclusive. The load ended with now at 1,000,000, so the link still counts at
    // 1,299,999 and no longer at 1,300,000.
    now += DropBoxUtil::kLinkValidMs - 1;
    EXPECT_TRUE(util().dropBoxLoggedIn());
    now += 1;
    EXPECT_FALSE(util().dropBoxLoggedIn());
}

TEST_F(DropboxTest, FailedTokenLoadClearsTokenAndTimeButKeepsAccount)
{
    util().loadDropBoxAccount(token, base);
    last().answer(200, kAccount);
    last().answer(200, kToken);
    ASSERT_TRUE(util().dropBoxLoggedIn());
    // Drops the notifications of the first, good load, so that back() below speaks of the failed
    // one.
    observer.events.clear();

    std::optional<TSRError> failure;
    // The link is still valid here, so without true this load would send nothing and there would
    // be no request to answer.
    util().loadDropBoxAccount(token, base, true, [&](const std::optional<TSRError>& e) { failure = e; });
    last().answer(200, kAccount);
    last().answer(200, R"({"retcode":0,"access_token":"t"})"); // no "expires_at"
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 4);
    EXPECT_EQ(failure->code, 100);
    EXPECT_EQ(observer.events.back(), "error:100");
    EXPECT_FALSE(util().dbAccessToken.has_value());
    // The account step succeeded before the token step failed, so its record stays. With the token
    // and the check time gone, the link nevertheless reads as logged out.
    EXPECT_TRUE(util().dbAccount.has_value());
    EXPECT_FALSE(util().dbCheckTime().has_value());
    EXPECT_FALSE(util().dropBoxLoggedIn());
}

// The three bodies in turn lack the display name, lack the account id, and give the email as a
// number. A value of the wrong type counts the same as a missing one.
TEST_F(DropboxTest, AccountAnswerNeedsEveryKey)
{
    for (const char* body : {R"({"retcode":0,"account":{"account_id":"x","name":{},"email":"e"}})",
                             R"({"retcode":0,"account":{"name":{"display_name":"A"},"email":"e"}})",
                             R"({"retcode":0,"account":{"account_id":"x","name":{"display_name":"A"},"email":7}})"}) {
        std::optional<TSRError> failure;
        // The load stops at the bad account answer and sends no token request, so one answer ends
        // each round.
        util().loadDropBoxAccount(token, base, true, [&](const std::optional<TSRError>& e) { failure = e; });
        last().answer(200, body);
        ASSERT_TRUE(failure.has_value()) << body;
        EXPECT_EQ(failure->mess.value_or(""), "Unexpected server response");
        EXPECT_FALSE(util().dbAccount.has_value());
    }
}

TEST_F(DropboxTest, UnlinkClearsTheLinkWithoutTellingObservers)
{
    util().loadDropBoxAccount(token, base);
    last().answer(200, kAccount);
    last().answer(200, kToken);
    // From here on the list covers the unlinking alone; it must stay empty, which means that a
    // caller learns of the result through its callback.
    observer.events.clear();
    std::vector<std::string> done;
    util().unlinkDropBoxAccount(token, base,
                                [&](const std::optional<TSRError>& e) { done.push_back(e ? "err" : "ok"); });
    EXPECT_EQ(last().request.method, "DELETE");
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
    last().answer(200, R"({"retcode":0})");
    EXPECT_EQ(done, std::vector<std::string>{"ok"});
    EXPECT_FALSE(util().dropBoxLoggedIn());
    EXPECT_FALSE(util().dbAccount.has_value());
    EXPECT_TRUE(observer.events.empty());

    // The sign service has its own address. A non-zero "retcode" is a failure even though the HTTP
    // status is 200.
    util().unlinkDropBoxSignAccount(token, base,
                                    [&](const std::optional<TSRError>& e) { done.push_back(e ? "err" : "ok"); });
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/account");
    last().answer(200, R"({"retcode":5})");
    EXPECT_EQ(done.back(), "err");
}

TEST_F(DropboxTest, RequestShapes)
{
    const DBFile f = file("id:abc", "a.pdf");
    // One row holds a request, the full address it must go to and its exact body. Bodies are
    // compared as text, so key order and spacing count as well as the values.
    struct Case {
        std::shared_ptr<TallikServerRequest> request;
        QString url;
        std::string body;
    } cases[] = {
        {std::make_shared<TSRDropBoxListFolder>(ctx(), "dbt"), "https://api.db.test/2/files/list_folder",
         R"({"path":""})"},
        {std::make_shared<TSRDropBoxListFolderContinue>(ctx(), "dbt", "c1"),
         "https://api.db.test/2/files/list_folder/continue", R"({"cursor":"c1"})"},
        {std::make_shared<TSRDropBoxSearch>(ctx(), "dbt", "tax"), "https://api.db.test/2/files/search_v2",
         R"({"options":{"filename_only":true},"query":"tax"})"},
        {std::make_shared<TSRDropBoxSearchContinue>(ctx(), "dbt", "c2"),
         "https://api.db.test/2/files/search/continue_v2", R"({"cursor":"c2"})"},
        {std::make_shared<TSRDropBoxDeleteFile>(ctx(), "dbt", f), "https://api.db.test/2/files/delete_v2",
         R"({"path":"id:abc"})"},
        {std::make_shared<TSRDropBoxCreateAppFolder>(ctx(), "dbt"), "https://api.db.test/2/files/create_folder_v2",
         R"({"path":"/Tallik Uploaded Files"})"},
        {std::make_shared<TSRDropBoxGetSharedLink>(ctx(), "dbt", true, f),
         "https://api.db.test/2/sharing/list_shared_links", R"({"path":"id:abc"})"},
        {std::make_shared<TSRDropBoxCreateSharedLink>(ctx(), "dbt", false, f),
         "https://api.db.test/2/sharing/create_shared_link_with_settings",
         R"({"path":"id:abc","settings":{"access":"viewer","allow_download":true,"audience":"public","requested_visibility":"public"}})"},
    };
    // Nothing is answered here. Each start() adds one request to the list, which makes last() the
    // request of the current row.
    for (const Case& c : cases) {
        c.request->start();
        EXPECT_EQ(last().request.method, "POST");
        EXPECT_EQ(last().request.url, c.url);
        EXPECT_EQ(last().header("Authorization"), "Bearer dbt");
        EXPECT_EQ(last().header("Content-Type"), "application/json");
        EXPECT_EQ(last().request.body.toStdString(), c.body);
        // These requests have 30 s from start to end; the upload instead is measured by silence.
        EXPECT_EQ(c.request->timeoutMs(), 30000);
    }

    // Content requests work differently: the argument travels in a header, the body stays empty
    // and the address is built on the content host.
    auto thumb = std::make_shared<TSRDropBoxFileThumbnail>(ctx(), "dbt", f);
    thumb->start();
    EXPECT_EQ(last().request.url, "https://content.db.test:8443/2/files/get_thumbnail_v2");
    EXPECT_EQ(last().header("Dropbox-API-Arg"), R"({"format":"jpeg","resource":{".tag":"path","path":"id:abc"}})");
    EXPECT_TRUE(last().request.body.isEmpty());
}

TEST_F(DropboxTest, UploadTargetsAndAsciiArgument)
{
    QTemporaryDir dir;
    const QString local = dir.filePath("x.bin");
    QFile out(local);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Nine bytes: two control bytes and seven letters. The second escape ends before the "p",
    // which is not a hex digit.
    out.write("\x01\x02payload");
    out.close();

    auto up = std::make_shared<TSRDropBoxUploadFile>(ctx(), "dbt", local, QString::fromUtf8("Résumé \"1\".pdf"));
    up->start();
    EXPECT_EQ(last().request.url, "https://content.db.test:8443/2/files/upload");
    EXPECT_EQ(last().header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(
        last().header("Dropbox-API-Arg"),
        R"({"path":"/Tallik Uploaded Files/R\u00e9sum\u00e9 \"1\".pdf","autorename":true,"mode":"add","mute":true})");
    // The file goes out from the device, not from a copy in memory.
    EXPECT_TRUE(last().request.body.isEmpty());
    // Stops the test before the next line would read through an empty stream.
    ASSERT_TRUE(last().request.stream);
    EXPECT_EQ(last().request.stream->readAll(), QByteArray("\x01\x02payload"));
    EXPECT_EQ(last().request.inactivityMs, TSRDropBoxUploadFile::kInactivityMs);
    last().answer(
        200,
        R"({"id":"id:n","name":"R.pdf","path_display":"/Tallik Uploaded Files/R.pdf","server_modified":"2026-01-01T00:00:00Z","size":9})");
    const auto stored = std::any_cast<DBFile>(up->result());
    // The size is taken over because the answer also has "server_modified"; without that key an
    // entry's size reads as 0.
    EXPECT_EQ(stored.size, 9);
    EXPECT_FALSE(stored.isFolder);

    // A folder given as second argument replaces the default "/Tallik Uploaded Files" seen in the
    // header above.
    EXPECT_EQ(TSRDropBoxUploadFile::targetPath("a.txt", QString("/Work")), "/Work/a.txt");

    // A file that cannot be read is not uploaded as an empty one.
    const size_t sent = http().sent.size();
    std::optional<TSRError> failure;
    auto missing = std::make_shared<TSRDropBoxUploadFile>(ctx(), "dbt", dir.filePath("gone.bin"), "gone.bin");
    missing->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
    EXPECT_EQ(http().sent.size(), sent);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 2);
    EXPECT_TRUE(missing->isFailed());
}

// The upload is limited by the time since its last byte, other requests by the time since their
// start. Both run side by side on the same clock, so one run shows the difference.
TEST_F(DropboxTest, UploadEndsOnlyAfterThirtySecondsWithoutBytesWhileOtherRequestsKeepTheirTotalLimit)
{
    QTemporaryDir dir;
    const QString local = dir.filePath("big.bin");
    QFile out(local);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(4096, 'x'));
    out.close();
    const int quietMs = TSRDropBoxUploadFile::kInactivityMs;

    bool uploaded = false;
    std::optional<TSRError> uploadFailure, listFailure;
    auto up = std::make_shared<TSRDropBoxUploadFile>(ctx(), "dbt", local, "big.bin");
    up->start([&](TallikServerRequest&) { uploaded = true; },
              [&](TallikServerRequest&, const TSRError& e) { uploadFailure = e; });
    // Kept by pointer because last() moves on as soon as the listing starts.
    auto upload = http().sent.back();
    auto list = std::make_shared<TSRDropBoxListFolder>(ctx(), "dbt");
    list->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { listFailure = e; });
    auto listing = http().sent.back();
    // Bytes keep moving for eight times the quiet limit (past the old 180 s total).
    for (int i = 0; i < 8; ++i) {
        clock().advance(quietMs - 1);
        upload->progress();
        listing->progress();
    }
    EXPECT_FALSE(uploadFailure.has_value());
    EXPECT_TRUE(up->isRunning());
    ASSERT_TRUE(listFailure.has_value()) << "other requests keep their 30 s in all";
    EXPECT_EQ(listFailure->code, 101);
    upload->answer(200, R"({"id":"id:b","name":"big.bin","path_display":"/Tallik Uploaded Files/big.bin"})");
    EXPECT_TRUE(uploaded);

    // No byte for the quiet limit: the upload ends, its exchange aborted, a late answer unheard.
    uploaded = false;
    auto quiet = std::make_shared<TSRDropBoxUploadFile>(ctx(), "dbt", local, "big.bin");
    quiet->start([&](TallikServerRequest&) { uploaded = true; },
                 [&](TallikServerRequest&, const TSRError& e) { uploadFailure = e; });
    auto silent = http().sent.back();
    // One millisecond before the limit the upload must still be running; the single step after it
    // must end it.
    clock().advance(quietMs - 1);
    EXPECT_FALSE(uploadFailure.has_value());
    clock().advance(1);
    ASSERT_TRUE(uploadFailure.has_value());
    EXPECT_EQ(uploadFailure->type, 1);
    EXPECT_EQ(uploadFailure->code, 101);
    EXPECT_EQ(uploadFailure->mess, "Request takes too long to succeed");
    // The failure does not just tell the caller: the exchange itself is given up.
    EXPECT_TRUE(silent->aborted);
    // Once a request has failed, later progress or an answer must neither call the success
    // callback nor change its state.
    silent->progress();
    silent->answer(200, R"({"id":"id:c","name":"big.bin","path_display":"/big.bin"})");
    EXPECT_FALSE(uploaded);
    EXPECT_TRUE(quiet->isFailed());
}

TEST_F(DropboxTest, FolderPagesConcatAndSearchOfAnotherShapeGivesNone)
{
    auto first = std::make_shared<TSRDropBoxListFolder>(ctx(), "dbt", "/Docs");
    first->start();
    last().answer(200, R"({"cursor":"c1","has_more":true,"entries":[
        {".tag":"folder","id":"id:f","name":"Sub","path_display":"/Docs/Sub"},
        {".tag":"file","id":"id:1","name":"a.png","path_display":"/Docs/a.png","size":5}]})");
    auto page = std::any_cast<DBFolderResponse>(first->result());
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_TRUE(page.entries[0].isFolder);
    // The answer did give "size":5, but without "server_modified" it is not used.
    EXPECT_EQ(page.entries[1].size, 0); // no "server_modified"
    // The cursor of one page is what asks for the next; the folder path is not sent again.
    auto next = std::make_shared<TSRDropBoxListFolderContinue>(ctx(), "dbt", page.cursor);
    next->start();
    EXPECT_EQ(last().request.body, R"({"cursor":"c1"})");
    last().answer(
        200,
        R"({"cursor":"c2","has_more":false,"entries":[{"id":"id:2","name":"b","path_display":"/Docs/b","server_modified":"t","size":7}]})");
    // Joining appends the entries, here 2 and 1 to 3, and takes the cursor and the has-more flag
    // from the later page, so the joined page can be continued again.
    page.concat(std::any_cast<DBFolderResponse>(next->result()));
    EXPECT_EQ(page.cursor, "c2");
    EXPECT_FALSE(page.hasMore);
    ASSERT_EQ(page.entries.size(), 3u);
    EXPECT_EQ(page.entries[2].size, 7);

    std::optional<TSRError> failure;
    // A finished request may be started again. This time "has_more" is a text instead of a
    // boolean, and a folder answer of the wrong shape is an error.
    first->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
    last().answer(200, R"({"cursor":"c","has_more":"no","entries":[]})");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, 100);

    auto search = std::make_shared<TSRDropBoxSearch>(ctx(), "dbt", "a");
    int ok = 0;
    search->start([&](TallikServerRequest&) { ++ok; });
    // The first match, a folder whose outer metadata has no ".tag", is left out; the second gives
    // the one entry. A null cursor reads as no cursor.
    last().answer(
        200,
        R"({"has_more":false,"matches":[{"metadata":{"metadata":{".tag":"folder","id":"id:f","name":"x","path_display":"/x"}}},
        {"metadata":{".tag":"metadata","metadata":{".tag":"file","id":"id:3","name":"a.txt","path_display":"/a.txt"}}}],"cursor":null})");
    auto found = std::any_cast<std::optional<DBSearchResponse>>(search->result());
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->entries.size(), 1u);
    EXPECT_FALSE(found->cursor.has_value());
    // Joining with no page changes nothing, so the result of a search without a usable answer can
    // be passed straight in.
    found->concat(std::nullopt);
    EXPECT_EQ(found->entries.size(), 1u);
    // A last page may leave the cursor out.
    search->start([&](TallikServerRequest&) { ++ok; });
    last().answer(
        200,
        R"({"has_more":false,"matches":[{"metadata":{".tag":"metadata","metadata":{".tag":"file","id":"id:4","name":"b.txt","path_display":"/b.txt"}}}]})");
    found = std::any_cast<std::optional<DBSearchResponse>>(search->result());
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->entries.size(), 1u);
    EXPECT_EQ(found->entries[0].name, "b.txt");
    EXPECT_FALSE(found->cursor.has_value());
    search->start([&](TallikServerRequest&) { ++ok; });
    // "matches" is an object here, not a list. Unlike a folder listing, the search still succeeds,
    // as the count of 3 shows, but its result is empty. Callers have to test the optional before
    // they use it.
    last().answer(200, R"({"matches":{}})");
    EXPECT_EQ(ok, 3);
    EXPECT_FALSE(std::any_cast<std::optional<DBSearchResponse>>(search->result()).has_value());
}

TEST_F(DropboxTest, DownloadLinkCreatedWhenNoneExistsThenCached)
{
    const DBFile f = file("id:abc", "a.pdf");
    std::vector<QString> links;
    // Used for each link below. The check demands exactly one of link and error, never both and
    // never neither.
    auto cb = [&](const std::optional<QString>& link, const std::optional<TSRError>& e) {
        EXPECT_NE(link.has_value(), e.has_value());
        links.push_back(link.value_or("error"));
    };
    f.downloadLink(ctx(), "dbt", cb);
    EXPECT_EQ(last().request.url, "https://api.db.test/2/sharing/list_shared_links");
    // An empty list means that there is no shared link yet, so a second request goes out at once
    // to create one.
    last().answer(200, R"({"links":[]})");
    EXPECT_EQ(last().request.url, "https://api.db.test/2/sharing/create_shared_link_with_settings");
    // The address holds "dl=0" twice. Only the parameter itself is turned into "dl=1" for a
    // download; the same text inside the value of "y" has to stay.
    last().answer(200, R"({"url":"https://www.db.test/s/x?dl=0&y=dl=0"})");
    const size_t sent = http().sent.size();
    // A copy made after the link arrived answers from the cache: its callback has run by the time
    // the call returns, and no request was sent.
    DBFile copy = f;
    copy.downloadLink(ctx(), "dbt", cb);
    EXPECT_EQ(http().sent.size(), sent);
    EXPECT_EQ(links,
              (std::vector<QString>{"https://www.db.test/s/x?dl=1&y=dl=0", "https://www.db.test/s/x?dl=1&y=dl=0"}));

    const DBFile g = file("id:g", "g.pdf");
    // A preview takes the listed link as it is, with "dl=0", and creates none. It also does not
    // fill in the download address, which stays empty.
    g.previewLink(ctx(), "dbt", cb);
    last().answer(200, R"({"links":[{"url":"https://www.db.test/s/g?dl=0"}]})");
    EXPECT_EQ(links.back(), "https://www.db.test/s/g?dl=0");
    EXPECT_FALSE(g.downloadUrl().has_value());

    const DBFile h = file("id:h", "h.pdf");
    // With each answer a 409, the callback ends with an error in place of a link.
    h.downloadLink(ctx(), "dbt", cb);
    last().answer(409, R"({"error_summary":"path/not_found/"})");
    last().answer(409, R"({"error_summary":"path/not_found/"})");
    EXPECT_EQ(links.back(), "error");
}

TEST_F(DropboxTest, ThumbnailFetchedOncePerFileAndShared)
{
    const DBFile f = file("id:img", "p.jpg");
    std::vector<std::optional<QByteArray>> got;
    auto gotImage = [&](const std::optional<QByteArray>& b) { got.push_back(b); };
    // Without a token and with nothing cached there is no way to fetch the image, so the call
    // returns nothing and sends nothing.
    EXPECT_FALSE(f.thumbnail(ctx(), std::nullopt, gotImage).has_value());
    EXPECT_TRUE(http().sent.empty());
    EXPECT_FALSE(f.thumbnail(ctx(), QString("dbt"), gotImage).has_value());
    ASSERT_EQ(http().sent.size(), 1u);
    // The first fetch is still out, so this call must not send another.
    EXPECT_FALSE(f.thumbnail(ctx(), QString("dbt"), gotImage).has_value());
    EXPECT_EQ(http().sent.size(), 1u);
    last().answer(200, "\xff\xd8jpeg");
    // Three calls passed the callback, but the arriving image is reported once. The return value
    // of a later call is the other way to get it.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], QByteArray("\xff\xd8jpeg"));
    // Once cached, the image is returned directly and no token is needed.
    EXPECT_EQ(f.thumbnail(ctx(), std::nullopt), QByteArray("\xff\xd8jpeg"));
    // Another entry of the same file reads the window's cache.
    EXPECT_EQ(file("id:img", "p.jpg").thumbnail(ctx(), std::nullopt), QByteArray("\xff\xd8jpeg"));

    const DBFile broken = file("id:bad", "q.jpg");
    broken.thumbnail(ctx(), QString("dbt"), gotImage);
    last().answer(500, "no");
    // A failed fetch still calls back, with no image, so that the caller is not left waiting.
    EXPECT_FALSE(got.back().has_value());
    broken.thumbnail(ctx(), QString("dbt"), gotImage);
    // One request for each of the two files. The failure is remembered too: asking again for the
    // broken one sends nothing more.
    EXPECT_EQ(http().sent.size(), 2u);
}

TEST_F(DropboxTest, DeleteFailsOnErrorSummary)
{
    std::optional<TSRError> failure;
    int ok = 0;
    auto del = std::make_shared<TSRDropBoxDeleteFile>(ctx(), "dbt", file("id:1", "a"));
    del->start([&](TallikServerRequest&) { ++ok; }, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
    // The status is 200, yet an "error_summary" in the body makes it a failure. The summary goes
    // into desc, and the whole body is kept beside it.
    last().answer(200, R"({"error_summary":"path_lookup/not_found/."})");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 4);
    EXPECT_EQ(failure->code, -1);
    EXPECT_EQ(failure->desc.value_or(""), "path_lookup/not_found/.");
    EXPECT_EQ(failure->responseBody.value_or(""), R"({"error_summary":"path_lookup/not_found/."})");
    // The failed request is started again with an answer that has no summary; ok reaches 1, which
    // also shows that the first run did not count as a success.
    del->start([&](TallikServerRequest&) { ++ok; }, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
    last().answer(200, R"({"metadata":{}})");
    EXPECT_EQ(ok, 1);
}

// The kind follows from the text after the last dot in lower case: "b.tar.pdf" counts as "pdf". A
// name without a dot is taken whole, so "png" is an image while "report" is neither kind, and "n."
// leaves an empty extension that matches nothing.
TEST(DropboxFileKinds, ByLowerCasedExtension)
{
    struct Case {
        const char* name;
        bool image;
        bool document;
    } cases[] = {{"a.JPG", true, false},  {"b.tar.pdf", false, true}, {"png", true, false}, {"report", false, false},
                 {"x.heif", true, false}, {"s.XLSX", false, true},    {"n.", false, false}};
    for (const Case& c : cases) {
        DBFile f;
        f.name = c.name;
        EXPECT_EQ(f.isImage(), c.image) << c.name;
        EXPECT_EQ(f.isDocument(), c.document) << c.name;
    }
}

TEST_F(DropboxTest, LinkingOpensWebAddressPollsEveryFiveSecondsAndCreatesAppFolder)
{
    std::optional<bool> ended;
    DropBoxLinking linking(ctx(), DropBoxLinking::Service::dropBox, token, base, [&](bool l) { ended = l; });
    // Linking starts by asking the service for the web address where the user gives consent.
    linking.start();
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/oauth2/authorize");
    EXPECT_NE(allLogs().find("[TSR] TSRDropBoxAuthLink: START"), std::string::npos);
    last().answer(200, R"({"retcode":0,"uri":"https://www.db.test/oauth2/authorize?state=s1"})");
    // The fake core records the platform calls. The page counts as opened if the first argument of
    // a tkd_openUrl call contains the address; other calls may stand before or after it.
    const auto& calls = TKDFake::Core::instance().calls();
    ASSERT_FALSE(calls.empty());
    bool opened = false;
    for (const auto& c : calls)
        if (c.name == std::string("tkd_openUrl") && !c.args.empty() &&
            c.args[0].find("https://www.db.test/oauth2/authorize?state=s1") != std::string::npos)
            opened = true;
    EXPECT_TRUE(opened);
    // Opening the page sends nothing by itself; the first look at the account comes one poll
    // period later.
    EXPECT_EQ(http().sent.size(), 1u);
    clock().advance(DropBoxLinking::kPollMs);
    ASSERT_EQ(http().sent.size(), 2u);
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
    clock().advance(DropBoxLinking::kPollMs); // a load is out: no second one
    EXPECT_EQ(http().sent.size(), 2u);
    // A refusal while the user has not finished yet must not end the linking: the next period asks
    // again, and this time the account is there.
    last().answer(401, R"({"error":"not_linked"})", {}, "Unauthorized");
    clock().advance(DropBoxLinking::kPollMs);
    last().answer(200, kAccount);
    // The account alone is not enough. The linking ends only when the token has been loaded too.
    EXPECT_FALSE(ended.has_value());
    last().answer(200, kToken);
    ASSERT_EQ(ended, std::optional<bool>(true));
    // Success brings one more request, the one for the app folder. It must carry the token just
    // received and not the service token used so far.
    EXPECT_EQ(last().request.url, "https://api.db.test/2/files/create_folder_v2");
    EXPECT_EQ(last().header("Authorization"), "Bearer sl.short");
    const size_t sent = http().sent.size();
    // Polling has to stop with the success, so three more periods add no request.
    clock().advance(DropBoxLinking::kPollMs * 3);
    EXPECT_EQ(http().sent.size(), sent);
}

TEST_F(DropboxTest, LinkingRefusesAnAddressThatIsNoWebPage)
{
    std::optional<bool> ended;
    DropBoxLinking linking(ctx(), DropBoxLinking::Service::sign, token, base, [&](bool l) { ended = l; });
    linking.start();
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/oauth2/authorize");
    EXPECT_NE(allLogs().find("[TSR] TSRDropBoxSignAuthLink: START"), std::string::npos);
    // The address comes from the server and is handed to the system to open, so anything but a web
    // page is turned down and the linking ends with false.
    last().answer(200, R"({"retcode":0,"uri":"file:///etc/passwd"})");
    EXPECT_EQ(ended, std::optional<bool>(false));
    for (const auto& c : TKDFake::Core::instance().calls()) EXPECT_NE(c.name, std::string("tkd_openUrl"));
    // A refused linking must not start polling either: the request for the address remains the
    // only one.
    clock().advance(DropBoxLinking::kPollMs);
    EXPECT_EQ(http().sent.size(), 1u);
}
