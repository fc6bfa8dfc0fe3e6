// The subscription's contact, the number manager's and the meeting's errors, and the local-file
// attachment the send task gets from the chat hooks.
#include "../Session/SessionFixture.h"
#include "TKD/TkdSubscription.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazMeeting.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using TKD::Zaz::ZazSendAttachmentInfo;

// Adds nothing to the fixture; ctx, scheduler and fake() used below are inherited, and the empty
// class only gives these tests their own suite name.
class Fin : public SessionFixture {};

// Builds the contact info from the subscription's plain fields first, then the contact object that
// carries the same info. The two ids differ (901 and 55), so a mix-up between them shows at once.
// The full name goes whole into firstName and is not split at the space.
TEST_F(Fin, SubscriptionMakesASyntheticContactOverItsInfo)
{
    TKD::TkdSubscription s;
    s.subscriptionId = 901;
    s.userId = 55;
    s.fullName = "Ann Lee";
    s.bio = "Plumber";
    s.avatar.url = "https://cdn.test/a.png";
    TKD::PhoneNumberData n1 = TKD::PhoneNumberData::createNew(), n2 = TKD::PhoneNumberData::createNew();
    n1.e164 = "15550001";
    n2.e164 = "15550002";
    s.phoneNumbers = {n1, n2};
    s.socialIds = {TKD::SocialIdData{1, "x", "work", "@ann"}};

    const TKD::Zaz::ZazContactInfo info = s.makeContactInfo();
    EXPECT_EQ(info.userId, 901u); // the subscription's id, not its user id
    EXPECT_EQ(info.firstName, "Ann Lee");
    EXPECT_TRUE(info.lastName.isEmpty());
    EXPECT_EQ(info.avatarUrl, "https://cdn.test/a.png");
    EXPECT_EQ(info.bio, "Plumber");
    EXPECT_EQ(info.phoneNumbers, s.phoneNumbers);
    EXPECT_EQ(info.socialIds, s.socialIds);

    // The contact has no native handle and still counts as valid, so code that gets one must not
    // take a null handle() as a sign of a dead object.
    const std::shared_ptr<TKD::Zaz::ZazContact> c = s.makeContact(*ctx);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isSynthetic());
    EXPECT_TRUE(c->isValidObj());
    EXPECT_EQ(c->handle(), nullptr);
    EXPECT_EQ(c->userId(), 901u);
    EXPECT_EQ(c->userInfo().phoneNumbers.size(), 2u);
    EXPECT_EQ(c->info().firstName, "Ann Lee");
}

TEST_F(Fin, MeetingErrorIsReadFromItsNativeErrorObject)
{
    // Only the addresses of these two ints matter: they act as native handles, and each fake below
    // answers only for the pointer it expects. An error read from the wrong object would come back
    // as zeros.
    int meeting = 0, error = 0;
    static const char text[] = "Not enough credit";
    TKD_FAKE_ON(tkd_zaz_mo_error, [&](void* m) -> void* { return m == &meeting ? &error : nullptr; });
    TKD_FAKE_ON(tkd_zaz_error_type, [&](void* e) -> uint32_t { return e == &error ? 5 : 0; });
    TKD_FAKE_ON(tkd_zaz_error_code, [&](void* e) -> int32_t { return e == &error ? 12 : 0; });
    // The view's length leaves out the terminating zero: sizeof text is 18, so 17 bytes are
    // passed.
    TKD_FAKE_ON(tkd_zaz_error_message, [&](void* e) {
        return e == &error ? tkd_EString{text, int32_t(sizeof text - 1), 0} : tkd_EString{};
    });
    const TKD::Zaz::ZazMeeting m(*ctx, TKDFake::Handle{&meeting}, 100);
    const TKD::Zaz::Api::ZazError e = m.error();
    // The native type 5 reads back as 4, while the code 12 comes through unchanged.
    EXPECT_EQ(e.type, 4);
    EXPECT_EQ(e.code, 12);
    EXPECT_EQ(e.mess.value_or(""), text);
    EXPECT_TRUE(e.isInsufficientBalance());
    // A null meeting handle gives an error of zeros rather than a failure; value_or accepts a
    // message that is either absent or empty.
    const TKD::Zaz::ZazMeeting none(*ctx, nullptr, 100);
    EXPECT_EQ(none.error().type, 0);
    EXPECT_EQ(none.error().code, 0);
    EXPECT_EQ(none.error().mess.value_or(""), "");
}

TEST_F(Fin, LocalFileHookPreparesImagesAndSendsOtherFilesAsTheyAre)
{
    TKD::Zaz::ZazChatHooks& hooks = ctx->single<TKD::Zaz::ZazChatHooks>();
    ASSERT_TRUE(hooks.regularFileAttachment);
    QTemporaryDir dir;
    const QString picture = dir.filePath("p.png"), text = dir.filePath("notes.txt");
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    // The file must be closed before the hook gets its path, or the buffered bytes might not be on
    // disk yet.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    QDir().mkpath(ctx->tkd.tmpDir());

    struct Row {
        QString path;
        bool ready; // an image waits for its preparing
        bool prepared;
        std::vector<std::string> added; // smr_addAttachment's path, width, height, preview, its sizes
    } rows[] = {
        {picture, false, true, {"\"" + picture.toStdString() + "\"", "40", "20", "\"\"", "0", "0"}},
        {text, true, false, {"\"" + text.toStdString() + "\"", "0", "0", "\"\"", "0", "0"}},
    };
    int request = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        std::shared_ptr<ZazSendAttachmentInfo> item = hooks.regularFileAttachment(r.path);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isReady2Send(), r.ready);
        EXPECT_EQ(item->describe(), r.path);
        std::shared_ptr<ZazSendAttachmentInfo> prepared;
        QString error = "(not called)";
        // The callback writes to locals of this loop round, so it has to run before the round
        // ends. The starting text differs from an empty error, which tells "not yet called" from
        // "called without error".
        item->prepare([&](std::shared_ptr<ZazSendAttachmentInfo> p, const QString& e) {
            prepared = std::move(p);
            error = e;
        });
        EXPECT_EQ(error, "(not called)"); // on a later turn
        // Runs what is already due without moving the clock forward; the picture's prepared item
        // arrives here.
        scheduler->advance(0);
        EXPECT_EQ(prepared != nullptr, r.prepared) << error.toStdString();
        // The send task keeps the item when preparing failed.
        (prepared ? prepared : item)->addToSMR(*ctx, TKDFake::Handle{&request});
        const auto& args = fake().last("tkd_zaz_smr_addAttachment")->args;
        // The first argument is the request handle, whose address changes from run to run, so the
        // comparison starts at the second. For the picture, 40 and 20 are its pixel size; the text
        // file sends 0 and 0.
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), r.added);
    }
}
