/*
 * Checks the signing client's requests and the naming of saved documents without a network: a fake
 * transport keeps what was sent and the test supplies the answers. The run helper starts a
 * request, answers the newest one sent and returns the failure, if there was one, so result() can
 * be read straight afterwards. Tests of DropBoxUtil start a chain of two calls, account and then
 * token, and answer each through last() in that order. The DBSDocumentFile tests need no fixture
 * and work on titles and a temporary folder.
 */
#include "RestSupport/RestFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/DropboxSign/DBSDocumentFile.h"
#include "TKL/DropboxSign/TSRDropBoxSignApi.h"
#include "TKL/DropboxSign/TSRDropBoxSignService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <any>

using namespace TKL;
using namespace TKL::DropboxSign;
using TKL::Dropbox::DropBoxUtil;

namespace {

class DropboxSignTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_SIGN_API_HOST") return "sign.test";
            if (name == "TK_SIGN_WEB_URL") return "https://web.sign.test/signatures";
            return std::nullopt;
        });
    }
    // Needs at least one sent request, as back() on an empty vector is undefined. The result moves
    // on with each new request, so a chained call has to be fetched by calling this again.
    RestSupport::FakeTransport::Sent& last() { return *http().sent.back(); }
    std::optional<TSRError> run(const std::shared_ptr<TallikServerRequest>& r, const std::string& answer,
                                int status = 200)
    {
        std::optional<TSRError> failure;
        // failure is a local captured by reference, so the report has to arrive while answer()
        // runs. No success callback is passed; an empty return value stands for success.
        r->start(nullptr, [&](TallikServerRequest&, const TSRError& e) { failure = e; });
        last().answer(status, answer);
        return failure;
    }
    // The base address and the token below serve the calls to the service itself. Calls to the
    // signing host take the plain token "st" instead.
    const QString base = "https://api.test/v4";
    TallikWsServerRequest::TokenSource token = [] { return QString("svc"); };
};

// Builds one page holding a single request with a null details address and two signers, one signed
// and one waiting. Two tests search this text for exact pieces, the created_at number and the
// first signer, so its spacing and key order must stay in step with them.
std::string requestsPage(int page, int pages, const std::string& id)
{
    return R"({"signature_requests":[{"signature_request_id":")" + id +
           R"(","title":"NDA","requester_email_address":"a@x.test","created_at":1700000000,"is_complete":false,
           "is_declined":false,"has_error":true,"details_url":null,"signatures":[{"signer_name":"Bo","status_code":"signed"},
           {"signer_name":"Cy","status_code":"awaiting_signature"}]}],"list_info":{"page":)" +
           std::to_string(page) + R"(,"num_pages":)" + std::to_string(pages) + "}}";
}

} // namespace

TEST_F(DropboxSignTest, RequestPagesParseAndPage)
{
    auto first = std::make_shared<TSRDropBoxSignListRequests>(ctx(), "st");
    ASSERT_FALSE(run(first, requestsPage(1, 3, "r1")));
    EXPECT_EQ(http().sent[0]->request.method, "GET");
    EXPECT_EQ(http().sent[0]->request.url, "https://sign.test/v3/signature_request/list?page=1&page_size=20");
    EXPECT_EQ(http().sent[0]->header("Authorization"), "Bearer st");
    EXPECT_EQ(http().sent[0]->header("Content-Type"), "application/json");
    auto list = std::any_cast<DBSListRequestsResponse>(first->result());
    ASSERT_EQ(list.requests.size(), 1u);
    const DBSSignRequest& r = list.requests[0];
    // details_url was null in the answer, so the configured web address takes its place.
    EXPECT_EQ(r.detailsUrl, "https://web.sign.test/signatures");
    EXPECT_TRUE(r.hasError);
    ASSERT_EQ(r.signers.size(), 2u);
    EXPECT_EQ(r.signers[0].status, "Signed");
    // "awaiting_signature" is shown as "Unsigned"; the raw code does not reach the record.
    EXPECT_EQ(r.signers[1].status, "Unsigned");
    EXPECT_EQ(list.nextPage(), std::optional<int64_t>(2));

    auto second = std::make_shared<TSRDropBoxSignListRequests>(ctx(), "st", *list.nextPage());
    // Page 2 is asked for but the answer calls itself page 3 of 3. concat goes by the answer, so
    // the list ends up at page 3 with no next page.
    ASSERT_FALSE(run(second, requestsPage(3, 3, "r2")));
    EXPECT_EQ(last().request.url, "https://sign.test/v3/signature_request/list?page=2&page_size=20");
    list.concat(std::any_cast<DBSListRequestsResponse>(second->result()));
    EXPECT_EQ(list.requests.size(), 2u);
    EXPECT_EQ(list.requests[1].signatureRequestId, "r2");
    EXPECT_FALSE(list.nextPage().has_value());
    // Adding no page changes nothing: still two requests, still page 3.
    list.concat(std::nullopt);
    EXPECT_EQ(list.requests.size(), 2u);
    EXPECT_EQ(list.page, 3);

    // Any mismatch fails the page.
    std::string bad = requestsPage(1, 1, "r3");
    // 23 is the length of the replaced text: 12 for the quoted key, 1 for the colon, 10 for the
    // digits. A string where a number belongs is the only mismatch on the page.
    bad.replace(bad.find("\"created_at\":1700000000"), 23, "\"created_at\":\"today\"");
    auto failure = run(std::make_shared<TSRDropBoxSignListRequests>(ctx(), "st"), bad);
    ASSERT_TRUE(failure.has_value());
    // Type 4 with code 100 marks an answer that could not be read. Type 3, below, marks a refused
    // HTTP status: the code is that status and the body is kept.
    EXPECT_EQ(failure->type, 4);
    EXPECT_EQ(failure->code, 100);
    failure = run(std::make_shared<TSRDropBoxSignListRequests>(ctx(), "st"), "{}", 403);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->type, 3);
    EXPECT_EQ(failure->code, 403);
    EXPECT_EQ(failure->responseBody.value_or(""), "{}");
}

TEST_F(DropboxSignTest, TemplateQueryIsFormEncoded)
{
    struct Case {
        QString query;
        QString tail;
    } cases[] = {{"", "&query="}, {"a b&c", "&query=a+b%26c"}, {QString::fromUtf8("é"), "&query=%C3%A9"}};
    // An empty query is still sent as "&query=". In "a b&c" the space becomes a plus and the
    // ampersand %26, as a bare one would start another parameter; é goes out as its two UTF-8
    // bytes.
    for (const Case& c : cases) {
        auto r = std::make_shared<TSRDropBoxSignListTemplates>(ctx(), "st", c.query, 2);
        ASSERT_FALSE(run(
            r,
            R"({"templates":[{"template_id":"t1","title":"Lease","signer_roles":[{"name":"Tenant"},{"name":"Owner"}]}],
            "list_info":{"page":2,"num_pages":2}})"));
        EXPECT_EQ(last().request.url, "https://sign.test/v3/template/list?page=2&page_size=20" + c.tail);
        const auto t = std::any_cast<DBSListTemplatesResponse>(r->result());
        ASSERT_EQ(t.templates.size(), 1u);
        EXPECT_EQ(t.templates[0].signerRoles, (QStringList{"Tenant", "Owner"}));
    }
}

TEST_F(DropboxSignTest, DownloadPathsEncodeOutsideIds)
{
    DBSSignRequest req;
    // Put into the path as it stands, this id would climb a folder, add a level and start a query.
    // Encoding turns each slash into %2F and the question mark into %3F, so it stays one path
    // segment; the dots remain.
    req.signatureRequestId = "../a/b?c";
    DBSSignTemplate tpl;
    tpl.templateId = "t 1";
    auto r = std::make_shared<TSRDropBoxSignRequestDownload>(ctx(), "st", req);
    // The length is given because the text holds a zero byte: without it the string would stop
    // after "%PDF" and the check of binary content would be lost.
    ASSERT_FALSE(run(r, std::string("%PDF\0x", 6)));
    EXPECT_EQ(last().request.url, "https://sign.test/v3/signature_request/files/..%2Fa%2Fb%3Fc");
    EXPECT_TRUE(last().header("Content-Type").isEmpty());
    EXPECT_EQ(std::any_cast<QByteArray>(r->result()), QByteArray("%PDF\0x", 6));
    auto t = std::make_shared<TSRDropBoxSignTemplateDownload>(ctx(), "st", tpl);
    ASSERT_FALSE(run(t, "pdf"));
    // In a path a space becomes %20, unlike the plus used in the template query.
    EXPECT_EQ(last().request.url, "https://sign.test/v3/template/files/t%201");
}

TEST_F(DropboxSignTest, MalformedAccountOrTokenGivesNoRecordButSucceeds)
{
    auto& util = DropBoxUtil::of(ctx());
    // Starts out holding an error, so finding it empty later proves that the callback ran and
    // reported success.
    std::optional<TSRError> done = TSRError(9, 9);
    util.loadDropBoxSignAccount(token, base, false, [&](const std::optional<TSRError>& e) { done = e; });
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/account");
    // Answering the account call is what sends the token call, so the next last() is a different
    // request.
    last().answer(200, R"({"retcode":0,"account":{"account_id":"a","email_address":"me@x.test","quotas":{
        "templates_left":null,"templates_total":5,"documents_left":3,"api_signature_requests_left":null}}})");
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/oauth2/token");
    last().answer(200, R"({"retcode":0,"access_token":"s1","expires_at":1})");
    EXPECT_FALSE(done.has_value());
    EXPECT_TRUE(util.signLoggedIn());
    EXPECT_EQ(util.dbsAccount->emailAddress, "me@x.test");

    util.loadDropBoxSignAccount(token, base, true);
    // The quota is text instead of a number, and the token answer below lacks expires_at. Neither
    // replaces the record held from the first load, so the old address and "s1" remain.
    last().answer(
        200,
        R"({"retcode":0,"account":{"account_id":"a","email_address":"new@x.test","quotas":{"templates_left":"many"}}})");
    last().answer(200, R"({"retcode":0,"access_token":"s2"})");
    EXPECT_EQ(util.dbsAccount->emailAddress, "me@x.test");
    EXPECT_EQ(util.dbsAccessToken->accessToken, "s1");
    EXPECT_TRUE(util.signLoggedIn());

    util.loadDropBoxSignAccount(token, base, true, [&](const std::optional<TSRError>& e) { done = e; });
    // A failed account call ends the load with this one answer. It clears the account but keeps
    // the token, and a token without an account does not count as logged in.
    last().answer(500, "down");
    ASSERT_TRUE(done.has_value());
    EXPECT_FALSE(util.dbsAccount.has_value());
    EXPECT_TRUE(util.dbsAccessToken.has_value());
    EXPECT_FALSE(util.signLoggedIn());
}

TEST_F(DropboxSignTest, AbsentQuotasReadAsNull)
{
    auto& util = DropBoxUtil::of(ctx());
    util.loadDropBoxSignAccount(token, base, false);
    // Here the other quota keys are missing altogether, where the test above sends them as null.
    // Both forms must still give an account record.
    last().answer(200, R"({"retcode":0,"account":{"account_id":"a","email_address":"me@x.test","quotas":{
        "documents_left":2}}})");
    last().answer(200, R"({"retcode":0,"access_token":"s1","expires_at":1})");
    ASSERT_TRUE(util.dbsAccount.has_value());
    EXPECT_EQ(util.dbsAccount->emailAddress, "me@x.test");
    EXPECT_TRUE(util.signLoggedIn());
}

TEST(DBSDocumentFile, TitlesBecomeSafeBaseNames)
{
    struct Case {
        QString title;
        QString name;
    } cases[] = {{"Lease", "Lease"},
                 {"../x", "__x"},
                 {"..", "_"},
                 {"a/b\\c", "a_b_c"},
                 {QString("n") + QChar(0) + "ul\x01\n", "n_ul__"},
                 {".hidden", "hidden"},
                 {"", "document"}};
    // The separators "/" and "\\", the zero character and the control characters each become "_",
    // and so does a pair of dots: "../x" gives "__x". A single leading dot is dropped, and an
    // empty title falls back to "document".
    for (const Case& c : cases) EXPECT_EQ(DBSDocumentFile::safeBaseName(c.title), c.name) << c.title.toStdString();
}

TEST(DBSDocumentFile, EachDownloadGetsItsOwnFolderUnderTheParent)
{
    QTemporaryDir tmp;
    // The same title is saved twice, so the file names are equal and only the folder can keep the
    // two apart.
    const auto a = DBSDocumentFile::save(tmp.path(), "../x", ".pdf", "one");
    const auto b = DBSDocumentFile::save(tmp.path(), "../x", ".pdf", "two");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    for (const QString& p : {*a, *b}) {
        const QFileInfo info(p);
        EXPECT_EQ(info.fileName(), "__x.pdf");
        // Going up twice from the file must reach the parent, which puts each file exactly one
        // folder below it.
        EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
    }
    QFile f(*b);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "two");
    // No folder can be made under /proc, so save has to return nothing.
    EXPECT_FALSE(DBSDocumentFile::save("/proc/none", "x", ".pdf", "z").has_value());
}

TEST_F(DropboxSignTest, LinkAndUnlinkRequestsUseTheSignPathsAndNames)
{
    auto link = std::make_shared<TSRDropBoxSignAuthLink>(ctx(), token, base);
    EXPECT_EQ(link->className(), "TSRDropBoxSignAuthLink");
    EXPECT_FALSE(run(link, R"({"retcode":0,"uri":"https://auth.test/start"})").has_value());
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/oauth2/authorize");
    EXPECT_EQ(last().request.method, "GET");
    EXPECT_EQ(std::any_cast<QString>(link->result()), "https://auth.test/start");

    auto unlink = std::make_shared<TSRDropBoxSignUnlink>(ctx(), token, base);
    EXPECT_EQ(unlink->className(), "TSRDropBoxSignUnlink");
    EXPECT_FALSE(run(unlink, R"({"retcode":0})").has_value());
    // The same path as the account load; the DELETE method is what makes it an unlink.
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox_sign/account");
    EXPECT_EQ(last().request.method, "DELETE");
}

TEST_F(DropboxSignTest, ASignerWithoutATextNameFailsThePage)
{
    // The name is missing, null and a number in turn. The second signer stays valid each time, so
    // one bad signer is enough to fail the page.
    for (const char* signer : {R"({"status_code":"signed"})", R"({"signer_name":null,"status_code":"signed"})",
                               R"({"signer_name":7,"status_code":"signed"})"}) {
        std::string page = requestsPage(1, 1, "r1");
        const std::string first = R"({"signer_name":"Bo","status_code":"signed"})";
        // If requestsPage no longer held this exact text, find would return npos and replace would
        // throw, so the test can't pass on an unchanged page.
        page.replace(page.find(first), first.size(), signer);
        auto failure = run(std::make_shared<TSRDropBoxSignListRequests>(ctx(), "st"), page);
        ASSERT_TRUE(failure.has_value()) << signer;
        EXPECT_EQ(failure->type, 4) << signer;
        EXPECT_EQ(failure->code, 100) << signer;
    }
}
