/*
 * Runs the signing client against the local outside host, from a linked account through request
 * pages and templates to a document saved on disk. Each test starts with linkAndToken(true), which
 * links the account without the dialog and returns the token that the signing requests take. The
 * first test also loads the account through DropBoxUtil and uses the token held there. The second
 * adds a request with an awkward title and follows it through list, download and save.
 */
#include "../DropboxIntegration/OutsideServiceFixture.h"
#include "DevService/WebApi/SignRoutes.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/DropboxSign/DBSDocumentFile.h"
#include "TKL/DropboxSign/TSRDropBoxSignApi.h"
#include "TestSupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace TKL;
using namespace TKL::DropboxSign;
using DevService::WebApi::SignRoutes;

namespace {

class DropboxSignIntegrationTest : public OutsideSupport::OutsideServiceTest {};

} // namespace

TEST_F(DropboxSignIntegrationTest, LinkedAccountLoadsAndRequestsComeInPagesOfTwenty)
{
    const QString dbs = linkAndToken(true);
    ASSERT_FALSE(dbs.isEmpty());
    auto& util = Dropbox::DropBoxUtil::of(*ctx);
    // Two layers, so that "not reported yet" and "reported without an error" can be told apart.
    std::optional<std::optional<TSRError>> loaded;
    util.loadDropBoxSignAccount(tokens(), base, true, [&](const std::optional<TSRError>& e) { loaded = e; });
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }));
    EXPECT_FALSE(loaded->has_value());
    EXPECT_TRUE(util.signLoggedIn());
    EXPECT_TRUE(util.dbsAccount->emailAddress.endsWith("@devservice.invalid"));

    auto first = std::make_shared<TSRDropBoxSignListRequests>(*ctx, util.dbsAccessToken->accessToken);
    ASSERT_FALSE(run(first));
    auto list = std::any_cast<DBSListRequestsResponse>(first->result());
    EXPECT_EQ(list.requests.size(), 20u);
    ASSERT_EQ(list.nextPage(), std::optional<int64_t>(2));
    // Uses the token from linkAndToken, while the first page used the one DropBoxUtil loaded; both
    // belong to the same link.
    auto second = std::make_shared<TSRDropBoxSignListRequests>(*ctx, dbs, *list.nextPage());
    ASSERT_FALSE(run(second));
    list.concat(std::any_cast<DBSListRequestsResponse>(second->result()));
    // A full first page and a last second page mean that the seed count must stay between 21 and
    // 40 for this test to hold.
    EXPECT_EQ(list.requests.size(), static_cast<size_t>(SignRoutes::kSeedRequests));
    EXPECT_FALSE(list.nextPage().has_value());
    // Newest first; the states take turns, and a request without details gets the signatures page.
    EXPECT_EQ(list.requests[0].title, QString("Agreement %1").arg(SignRoutes::kSeedRequests));
    int complete = 0, declined = 0, failed = 0, open = 0;
    for (const auto& r : list.requests) {
        // The flags are bools and add 0 or 1. A request with two flags set would be counted twice,
        // so the sum below matches the seed count only if each request is in a single state.
        complete += r.isComplete;
        declined += r.isDeclined;
        failed += r.hasError;
        if (!r.isComplete && !r.isDeclined && !r.hasError) {
            ++open;
            EXPECT_EQ(r.detailsUrl.toStdString(), outside->signWebUrl());
        }
    }
    EXPECT_EQ(complete + declined + failed + open, SignRoutes::kSeedRequests);
    // The product is above zero only if all four states occur at least once.
    EXPECT_GT(complete * declined * failed * open, 0);

    // The query differs in case from the title "Service agreement" and must still find it.
    auto templates = std::make_shared<TSRDropBoxSignListTemplates>(*ctx, dbs, "service AGREE");
    ASSERT_FALSE(run(templates));
    auto found = std::any_cast<DBSListTemplatesResponse>(templates->result());
    ASSERT_EQ(found.templates.size(), 1u);
    EXPECT_EQ(found.templates[0].title, "Service agreement");
    EXPECT_EQ(found.templates[0].signerRoles, QStringList{"Customer"});
    auto document = std::make_shared<TSRDropBoxSignTemplateDownload>(*ctx, dbs, found.templates[0]);
    ASSERT_FALSE(run(document));
    EXPECT_TRUE(std::any_cast<QByteArray>(document->result()).startsWith("%PDF-"));
}

TEST_F(DropboxSignIntegrationTest, DocumentTitledWithAParentStepIsSavedInsideItsOwnFolder)
{
    const QString dbs = linkAndToken(true);
    // Added before the list is fetched. The newest request comes first, so it is entry 0 of the
    // first page.
    outside->addSignatureRequest(account, "../x");
    auto page = std::make_shared<TSRDropBoxSignListRequests>(*ctx, dbs);
    ASSERT_FALSE(run(page));
    const auto list = std::any_cast<DBSListRequestsResponse>(page->result());
    ASSERT_FALSE(list.requests.empty());
    const DBSSignRequest& request = list.requests[0];
    ASSERT_EQ(request.title, "../x");

    auto download = std::make_shared<TSRDropBoxSignRequestDownload>(*ctx, dbs, request);
    ASSERT_FALSE(run(download));
    const QByteArray bytes = std::any_cast<QByteArray>(download->result());
    ASSERT_TRUE(bytes.startsWith("%PDF-"));

    TestSupport::TempDir root{"tk-sign-save"};
    // Nothing has made this folder yet, so save has to create it as well as the one for the
    // download.
    const QString parent = QString::fromStdString(root.path) + "/downloads";
    const auto saved = DBSDocumentFile::save(parent, request.title, ".pdf", bytes);
    ASSERT_TRUE(saved.has_value());
    const QFileInfo info(*saved);
    EXPECT_FALSE(info.fileName().contains(".."));
    EXPECT_TRUE(info.fileName().endsWith("x.pdf"));
    // Two steps up from the file is the parent, so the title's ".." did not move it out of its own
    // folder.
    EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(parent).absoluteFilePath());
    EXPECT_TRUE(info.dir().dirName().startsWith("download-"));
    QFile written(*saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    // Joined raw to the parent, the title would give downloads/../x.pdf, which is x.pdf beside the
    // downloads folder. The file is looked for under both spellings.
    EXPECT_FALSE(QFile::exists(parent + "/../x.pdf"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(root.path) + "/x.pdf"));

    // Another account's token sees none of it.
    auto foreign = run(std::make_shared<TSRDropBoxSignRequestDownload>(*ctx, "dbs.not-a-token", request));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->code, 401);
}
