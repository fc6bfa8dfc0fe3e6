#include "TKDFake/Core.h"
#include "UiSupport/ApiUiFixture.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using Tallik::CloudFiles::DropBoxLoginScreen;

namespace {

class DropBoxLoginTest : public UiSupport::ApiUiFixture {
protected:
    void SetUp() override
    {
        ApiUiFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            return std::nullopt;
        });
    }
    bool opened(const std::string& url) const
    {
        for (const auto& c : TKDFake::Core::instance().calls())
            if (c.name == "tkd_openUrl" && !c.args.empty() && c.args[0].find(url) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(DropBoxLoginTest, TheBrowserOpensThePollsRunEveryFiveSecondsAndTheLinkClosesTheDialog)
{
    int gone = 0;
    DropBoxLoginScreen::show(ctx(), DropBoxLoginScreen::Mode::dropBox, [&] { ++gone; });
    DropBoxLoginScreen::show(ctx(), DropBoxLoginScreen::Mode::dropBox, [&] { gone += 100; }); // one at a time
    auto* screen = DropBoxLoginScreen::current(ctx());
    ASSERT_TRUE(screen);
    screen->resize(600, 520);
    QDir().mkpath(TK_BINARY_DIR "/grabs");
    EXPECT_TRUE(screen->grab().save(TK_BINARY_DIR "/grabs/dropbox-login.png"));
    screen->login();
    EXPECT_TRUE(screen->busy());
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/oauth2/authorize");
    last().answer(200, R"({"retcode":0,"uri":"https://www.db.test/oauth2/authorize?state=s1"})");
    EXPECT_TRUE(opened("https://www.db.test/oauth2/authorize?state=s1"));
    // The address shows under the wait, to copy when no browser opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* address = screen->findChild<QLabel*>("dropBoxAddress");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "https://www.db.test/oauth2/authorize?state=s1");
    ASSERT_TRUE(screen->findChild<QWidget*>("dropBoxCopyAddress"));
    QTest::mouseClick(screen->findChild<QWidget*>("dropBoxCopyAddress"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://www.db.test/oauth2/authorize?state=s1");
    EXPECT_TRUE(screen->grab().save(TK_BINARY_DIR "/grabs/dropbox-login-waiting.png"));
    const size_t before = http().sent.size();
    clock().advance(TKL::Dropbox::DropBoxLinking::kPollMs);
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(last().request.url, "https://api.test/v4/tallik/dropbox/account");
    last().answer(401, R"({"error":"not_linked"})", {}, "Unauthorized"); // not yet
    clock().advance(TKL::Dropbox::DropBoxLinking::kPollMs);
    last().answer(
        200, R"({"retcode":0,"account":{"account_id":"dbid:1","name":{"display_name":"Ann Lee"},"email":"a@x.test"}})");
    last().answer(200, R"({"retcode":0,"access_token":"sl.short","expires_at":1900000000})");
    EXPECT_EQ(last().request.url, "https://api.db.test/2/files/create_folder_v2");
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DropBoxLoginScreen::current(ctx()));
    EXPECT_EQ(gone, 1);
}
