/*
 * Drives the uploads of card files and contacts with a fake transport and a hand-moved clock. An
 * upload test starts the work, picks the requests out with `uploads()`, answers or refuses them
 * itself and then looks at the result, the warning on screen and, for files, the progress dialog.
 * The result has two layers: the finished future holds an optional list, and that optional is
 * empty when every new item failed. When just some fail, the list comes back in its order with the
 * failed items unchanged.
 */
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/ProfileCards/UserGeneratedContentUtils.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

using namespace Tallik::ProfileCards;
using File = UserGeneratedContentStorageFile;
using Tallik::Widgets::TallikProgressDialog;

namespace {

class CardUploads : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        // Static, because the returned string struct carries a bare pointer and the text must
        // outlive the lambda's call.
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        ASSERT_TRUE(dir.isValid());
        // vCard files are named by a fresh id each.
        TKD_FAKE_ON(tkd_genUUID, [this](void*) {
            // The id joins a running count with the temporary directory's own name, as in "ugc-0-"
            // plus that name. The vCard files land in the shared temp folder, so the directory
            // part keeps the ids of parallel runs apart.
            uuids.push_back("ugc-" + std::to_string(uuids.size()) + "-" + dir.path().section('/', -1).toStdString());
            return tkd_EString{uuids.back().data(), int32_t(uuids.back().size()), 0};
        });
    }
    // Writes four bytes and passes the matching size 4 by hand, which is the size the results are
    // later compared with.
    File local(const QString& name)
    {
        const QString path = dir.path() + '/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return UserGeneratedContentUtils::createLocalFile(path, 4);
    }
    // A filled id marks a file as already uploaded; `local` gives an empty id and a path in the
    // url's place.
    static File stored(const QString& id) { return {id, "https://files.test/" + id, id + ".pdf", 10}; }
    // Gives the upload requests in the order they were sent. The pointers belong to the
    // transport's list, and a new call picks up requests sent since.
    std::vector<RestSupport::FakeTransport::Sent*> uploads()
    {
        std::vector<RestSupport::FakeTransport::Sent*> out;
        for (const auto& s : http().sent)
            if (s->request.url.contains("storage/upload")) out.push_back(s.get());
        return out;
    }
    static void stores(RestSupport::FakeTransport::Sent* s, const std::string& id)
    {
        // The answer names just an id and a url, so a name or size seen in a result must come from
        // the local file.
        s->answer(200, R"({"retcode":0,"file":{"id":")" + id + R"(","url":"https://files.test/)" + id + R"("}})");
    }
    QString warning()
    {
        clock().advance(0); // the overlay lays out what it shows
        root()->grab();
        clock().advance(0);
        // An empty string means no warning is on screen. Lines are joined with spaces, so the
        // expected text does not depend on where the label wraps.
        auto* label = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(root(), "warningMessage");
        return label ? label->shownLines().join(" ") : QString();
    }

    QTemporaryDir dir;
    // A deque, because the fake hands out pointers into these strings and push_back on a deque
    // leaves existing elements where they are; a vector could move them.
    std::deque<std::string> uuids;
};

} // namespace

TEST_F(CardUploads, ALocalFileTakesItsPathAndName)
{
    const File f = UserGeneratedContentUtils::createLocalFile("/home/ann/Plans/site.pdf", 12);
    EXPECT_EQ(f, (File{"", "/home/ann/Plans/site.pdf", "site.pdf", 12}));
    // An empty path yields an empty name, and the size defaults to 0 when it is not given.
    EXPECT_EQ(UserGeneratedContentUtils::createLocalFile(""), (File{"", "", "", 0}));
}

TEST_F(CardUploads, AListOfStoredFilesUploadsNothingAndShowsNoDialog)
{
    const std::vector<File> files{stored("a"), stored("b")};
    auto result = UserGeneratedContentUtils::uploadFiles(ctx(), files, "documents");
    ASSERT_TRUE(result->done());
    ASSERT_TRUE(result->value() && *result->value());
    EXPECT_EQ(**result->value(), files);
    EXPECT_TRUE(uploads().empty());
    // Moves well past the dialog's delay, so a dialog that was merely waiting for its time would
    // show up here.
    clock().advance(5000);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(warning().isEmpty());
}

TEST_F(CardUploads, OneOfTwoNewPicturesFailingWarnsOfSomeAndKeepsItLocal)
{
    const File first = local("one.png"), second = local("two.png");
    auto result = UserGeneratedContentUtils::uploadFiles(ctx(), {first, second}, "pictures");
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 2u) << "all at once";
    EXPECT_TRUE(sent[0]->request.url.contains("resource_type=user_generated_content"))
        << sent[0]->request.url.toStdString();
    // One millisecond short of a second, so the upload ends just before the dialog would come up.
    clock().advance(999);
    stores(sent[0], "p1");
    sent[1]->answer(500, "{}");
    ASSERT_TRUE(result->done());
    EXPECT_EQ(TallikProgressDialog::shows(ctx()), 0) << "done within a second";
    EXPECT_EQ(warning(), "Failed to upload some pictures. Please try again later.");
    ASSERT_TRUE(result->value() && *result->value());
    // The first file takes id and url from the answer and keeps "one.png" and 4 from the local
    // file. The second stays as it was, still with an empty id, so it still counts as not
    // uploaded.
    EXPECT_EQ(**result->value(), (std::vector<File>{{"p1", "https://files.test/p1", "one.png", 4}, second}));
}

TEST_F(CardUploads, TheOnlyNewDocumentFailingGivesNoneBehindTheProgressDialog)
{
    // Three stored files stand beside the one new file. Success is judged on the new files alone:
    // with the one upload refused the result is none and the warning lacks "some", although three
    // files are usable.
    auto result =
        UserGeneratedContentUtils::uploadFiles(ctx(), {stored("a"), stored("b"), stored("c"), local("new.pdf")},
                                               "documents");
    ASSERT_EQ(uploads().size(), 1u);
    clock().advance(UserGeneratedContentUtils::kProgressDelayMs);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    uploads()[0]->refuse();
    ASSERT_TRUE(result->done());
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(warning(), "Failed to upload documents. Please try again later.");
    ASSERT_TRUE(result->value());
    EXPECT_FALSE(*result->value());
}

TEST_F(CardUploads, PendingContactsBecomeStoredCardsAndTheirTemporaryFilesGo)
{
    TKD::Zaz::ZazContact::SyntheticFields user;
    user.userId = 41;
    user.displayName = "Anna";
    // This contact has no user id, so it has to travel as a vCard file; two pending entries are
    // made from it, one to fail and one to succeed.
    TKD::Zaz::ZazContact::SyntheticFields book;
    book.displayName = "Plumber";
    book.defaultNumber = "+1 555 0100";
    UserGeneratedContentContactEntry kept;
    kept.contact = TKD::Zaz::ZazContact::synthetic(ctx(), user);
    UserGeneratedContentContactEntry card;
    card.vcfFile = stored("v");
    const auto failing =
        UserGeneratedContentUtils::createPendingVcfContactEntry(TKD::Zaz::ZazContact::synthetic(ctx(), book));
    const auto passing =
        UserGeneratedContentUtils::createPendingVcfContactEntry(TKD::Zaz::ZazContact::synthetic(ctx(), book));
    EXPECT_TRUE(failing.pendingVcf);

    auto result = UserGeneratedContentUtils::uploadContacts(ctx(), {kept, failing, card, passing});
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 2u);
    // The cards written under this test's own ids (other test programs write theirs beside them).
    std::vector<QString> cards;
    for (const std::string& id : uuids) {
        const QString path = QDir::tempPath() + "/vcard_" + QString::fromStdString(id) + ".vcf";
        // Ids can be drawn for other purposes too, so just those that have a file count. This must
        // run before the answers, since the files are gone once the uploads end.
        if (QFile::exists(path)) cards.push_back(path);
    }
    ASSERT_EQ(cards.size(), 2u);
    // Status 200 with retcode 0 but no file in the body still counts as a failed upload.
    sent[0]->answer(200, R"({"retcode":0})");
    stores(sent[1], "c2");
    ASSERT_TRUE(result->done());
    // Both files are removed, also the one whose upload failed, though its entry stays pending.
    for (const QString& path : cards) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_EQ(warning(), "Failed to upload some contacts. Please try again later.");
    ASSERT_TRUE(result->value() && *result->value());
    const auto& list = **result->value();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].contact, kept.contact);
    EXPECT_TRUE(list[1].pendingVcf) << "a failed upload stays pending";
    EXPECT_EQ(list[1].contact, failing.contact);
    EXPECT_EQ(list[2].vcfFile, card.vcfFile);
    EXPECT_FALSE(list[3].pendingVcf);
    // On success the stored vCard replaces the contact in the entry. Its name is empty and its
    // size 0 because the answer carried neither.
    EXPECT_FALSE(list[3].contact);
    EXPECT_EQ(list[3].vcfFile, (File{"c2", "https://files.test/c2", "", 0}));
}

TEST_F(CardUploads, EveryContactUploadFailingGivesNone)
{
    TKD::Zaz::ZazContact::SyntheticFields book;
    book.displayName = "Plumber";
    auto result = UserGeneratedContentUtils::uploadContacts(
        ctx(), {UserGeneratedContentUtils::createPendingVcfContactEntry(TKD::Zaz::ZazContact::synthetic(ctx(), book))});
    ASSERT_EQ(uploads().size(), 1u);
    uploads()[0]->refuse();
    ASSERT_TRUE(result->done());
    // With a single pending contact refused nothing new was stored, so the text lacks "some" and
    // the inner optional is empty.
    EXPECT_EQ(warning(), "Failed to upload contacts. Please try again later.");
    ASSERT_TRUE(result->value());
    EXPECT_FALSE(*result->value());
}
