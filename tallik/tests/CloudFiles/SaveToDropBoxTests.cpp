/*
 * Uploads a local file through SaveToDropBox and watches the temporary copy that exists meanwhile,
 * once for a successful and once for a refused upload. The fixture points the app folder at a
 * temporary directory, so the copy can be seen under its tmp folder. Each round checks the
 * request, the copy and the progress while the upload is open, answers it, and then checks the
 * callback and that everything is cleaned up.
 */
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/CloudFiles/SaveToDropBox.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Tallik::CloudFiles::SaveToDropBox;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

class SaveToDropBoxTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST") return "api.db.test";
            if (name == "TK_DROPBOX_CONTENT_HOST") return "https://content.db.test/";
            return std::nullopt;
        });
        appDir = data.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{appDir.data(), int32_t(appDir.size()), 0}; });
        // With a token already in place the upload is the first and only request, which the count
        // of one sent request relies on.
        TKL::Dropbox::DropBoxUtil::of(ctx()).dbAccessToken = TKL::Dropbox::DBAccessToken{"dbt"};
        downloaded = data.filePath("cache-entry");
        QFile f(downloaded);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 body");
    }
    // The files under <data>/tmp, folders included.
    QStringList tmpEntries() const
    {
        // A folder is listed before its own files. One folder with one file gives two entries: the
        // folder at index 0 and "folder/file" at index 1.
        QStringList all;
        QDir tmp(data.path() + "/tmp");
        for (const QString& d : tmp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            all << d;
            for (const QString& f : QDir(tmp.filePath(d)).entryList(QDir::Files)) all << d + "/" + f;
        }
        return all;
    }

    QTemporaryDir data;
    std::string appDir;
    QString downloaded;
};

} // namespace

TEST_F(SaveToDropBoxTest, TheCopyIsPrivateAndGoneAfterTheUploadWhoseFailureClosesTheProgress)
{
    struct Case {
        int status;
        bool ok;
    } cases[] = {{200, true}, {500, false}};
    for (const Case& c : cases) {
        // Both rounds share one transport, so the first round's request is removed before the
        // second one counts.
        http().sent.clear();
        // The outer optional tells whether the callback ran at all, the inner one whether it got a
        // name. A failed upload must still call back, with an empty inner value.
        std::optional<std::optional<QString>> result;
        // The name tries to climb out of its folder. Only its last part may remain, both in the
        // upload path and in the name of the local copy.
        SaveToDropBox::upload(ctx(), downloaded, "../../Contract (v2).pdf",
                              [&](const std::optional<QString>& name) { result = name; });
        ASSERT_EQ(http().sent.size(), 1u);
        const auto& sent = *http().sent.back();
        EXPECT_EQ(sent.request.url, "https://content.db.test/2/files/upload");
        EXPECT_NE(sent.header("Dropbox-API-Arg").indexOf("/Tallik Uploaded Files/Contract (v2).pdf"), -1);
        EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
        const QStringList during = tmpEntries();
        ASSERT_EQ(during.size(), 2) << during.join(",").toStdString();
        EXPECT_TRUE(during[1].endsWith("/Contract (v2).pdf"));
        http().sent.back()->answer(
            c.status,
            c.ok
                ? R"({"id":"id:n","name":"Contract (v2).pdf","path_display":"/Tallik Uploaded Files/Contract (v2).pdf","server_modified":"2026-01-01T00:00:00Z","size":13})"
                : "{}",
            {}, c.ok ? "OK" : "Internal");
        EXPECT_FALSE(TallikProgressDialog::isShown(ctx())) << c.status;
        ASSERT_TRUE(result);
        EXPECT_EQ(result->has_value(), c.ok);
        // The copy and the folder made for it have to be gone after a failure as well as after a
        // success.
        EXPECT_TRUE(tmpEntries().isEmpty()) << tmpEntries().join(",").toStdString();
        if (!c.ok) {
            ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
            EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Upload to Dropbox failed");
        }
        clock().advance(1);
    }
}
