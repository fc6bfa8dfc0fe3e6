#include "FamilyFixture.h"
#include "TallikRest/Captcha/CaptchaApi.h"
#include "TallikRest/Storage/StorageApi.h"
#include "TallikRest/UserGeneratedContent/UserGeneratedContentApi.h"
#include "TestSupport/TempDir.h"

#include <QFile>

using namespace TallikRest;
using Families::FamilyFixture;
using FamilySupport::watch;

namespace {

class CaptchaStorageContentTest : public FamilyFixture {
protected:
    const AccessToken token{"tok"};
    const AccessToken none{""};

    // A readable file of a few bytes.
    QString sampleFile()
    {
        const QString path = QString::fromStdString(dir.path) + "/avatar.png";
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("\x89PNG....");
        return path;
    }
    TestSupport::TempDir dir{"tk-rest-storage"};
};

} // namespace

TEST_F(CaptchaStorageContentTest, CaptchaSessionsWithoutToken)
{
    auto started = watch(api().captcha.startSession(none));
    EXPECT_EQ(last().request.method, "POST");
    EXPECT_EQ(last().request.url, QString(kBase) + "tallik/captcha_sessions");
    EXPECT_TRUE(last().header("Authorization").isEmpty());
    EXPECT_TRUE(last().request.body.isEmpty());
    answer(R"({"retcode":0,"captcha_session":{"id":"s1","url":"https://captcha.test/s1"}})");
    ASSERT_TRUE(started->value && started->value->has_value());
    EXPECT_EQ((*started->value)->url, "https://captcha.test/s1");
    EXPECT_FALSE((*started->value)->gRecaptchaResponseData.has_value());

    struct Case {
        std::string body;
        bool session;
    } cases[] = {
        {R"({"captcha_session":{"id":"s 1","g-recaptcha-response-data":"R"}})", true},
        {R"({"retcode":0})", false},
        {R"({"captcha_session":{"url":"https://captcha.test/s1"}})", false},
        {R"({"captcha_session":{"id":7}})", false},
        {R"({"retcode":1})", false},
    };
    for (const Case& c : cases) {
        auto polled = watch(api().captcha.getSessionStatus(none, "s 1"));
        EXPECT_EQ(last().request.url, QString(kBase) + "tallik/captcha_sessions/s%201");
        answer(c.body);
        ASSERT_TRUE(polled->value.has_value()) << c.body;
        EXPECT_EQ(polled->value->has_value(), c.session) << c.body;
        if (c.session) {
            EXPECT_EQ((*polled->value)->gRecaptchaResponseData, "R");
        }
    }
}

TEST_F(CaptchaStorageContentTest, UploadNamesKindAndFileAndReadsTheStoredFile)
{
    const QString path = sampleFile();
    auto o = watch(api().storage.pushFile(token, path, "me & you.jpg", Storage::StorageFileType::typeProfileAvatar));
    EXPECT_EQ(last().request.method, "POST");
    EXPECT_EQ(last().request.url, QString(kBase) + "storage/upload?resource_type=avatar&filename=me+%26+you.jpg");
    EXPECT_EQ(last().header("Authorization"), "Bearer tok");
    EXPECT_NE(last().request.multipart, nullptr);
    answer(R"({"retcode":0,"file":{"id":"f1","url":"https://cdn.test/f1"}})");
    ASSERT_TRUE(o->value && o->value->has_value());
    EXPECT_EQ((*o->value)->url, "https://cdn.test/f1");

    auto noUrl = watch(api().storage.pushFile(token, path, "a", Storage::StorageFileType::typeUserGeneratedContent));
    EXPECT_EQ(last().request.url, QString(kBase) + "storage/upload?resource_type=user_generated_content&filename=a");
    answer(R"({"retcode":0,"file":{"id":"f2"}})");
    ASSERT_TRUE(noUrl->value.has_value());
    EXPECT_FALSE(noUrl->value->has_value()) << "stored, but no link";
}

TEST_F(CaptchaStorageContentTest, UploadTimeLimitIs180Seconds)
{
    const QString path = sampleFile();
    auto slow = watch(api().storage.pushFile(token, path, "a.jpg", Storage::StorageFileType::typeProfileAvatar));
    clock().advance(100000);
    EXPECT_FALSE(slow->done());
    answer(R"({"file":{"id":"f","url":"u"}})");
    ASSERT_TRUE(slow->value && slow->value->has_value());

    auto late = watch(api().storage.pushFile(token, path, "a.jpg", Storage::StorageFileType::typeProfileAvatar));
    clock().advance(179999);
    EXPECT_FALSE(late->done());
    clock().advance(2);
    ASSERT_TRUE(late->value.has_value());
    EXPECT_FALSE(late->value->has_value());
    EXPECT_TRUE(last().aborted);
}

TEST_F(CaptchaStorageContentTest, UnreadableFileGivesNoneWithoutSending)
{
    auto o = watch(api().storage.pushFile(token, "/nonexistent/x.jpg", "x.jpg",
                                          Storage::StorageFileType::typeProfileAvatar));
    ASSERT_TRUE(o->value.has_value());
    EXPECT_FALSE(o->value->has_value());
    EXPECT_TRUE(http().sent.empty());
    EXPECT_TRUE(logged("Failed to execute request ["));
}

TEST_F(CaptchaStorageContentTest, DispositionNameCannotBreakOutOfItsQuotes)
{
    EXPECT_EQ(Storage::StorageApi::dispositionName("a\"b\r\nContent-Type: x.jpg"), "a%22b%0D%0AContent-Type: x.jpg");
    EXPECT_EQ(Storage::StorageApi::dispositionName(QString::fromUtf8("caf\xC3\xA9.jpg")),
              QString::fromUtf8("caf\xC3\xA9.jpg"));
    EXPECT_EQ(toString(Storage::StorageFileType::typeProfileAvatar), "StorageFileType.typeProfileAvatar");
}

TEST_F(CaptchaStorageContentTest, DeleteIsTrueOnlyForRetcodeZero)
{
    for (const auto& [body, ok] : {std::pair{R"({"retcode":0})", true}, {R"({"retcode":1})", false}, {"[]", false}}) {
        auto o = watch(api().storage.deleteFile(token, "f/1"));
        EXPECT_EQ(last().request.method, "DELETE");
        EXPECT_EQ(last().request.url, QString(kBase) + "storage/files/f%2F1");
        answer(body);
        EXPECT_EQ(o->value, ok) << body;
    }
}

TEST_F(CaptchaStorageContentTest, ProfileContentReadsTheConfiguration)
{
    struct Case {
        std::string body;
        std::optional<std::string> content;
        bool parseError;
    } cases[] = {
        {R"({"external_configuration":{"configuration":{"b":1,"a":[2]}}})", R"({"b":1,"a":[2]})", false},
        {R"({"external_configuration":{}})", std::nullopt, false},
        {R"({"retcode":0})", std::nullopt, false},
        {R"({"external_configuration":{"configuration":[1]}})", std::nullopt, true},
    };
    for (const Case& c : cases) {
        auto o = watch(api().ugc.pullUserGeneratedContent(token, 77, "5"));
        EXPECT_EQ(last().request.method, "GET");
        EXPECT_EQ(last().request.url,
                  QString(kBase) + "subscriptions/5/external_configurations/user_generated_content");
        EXPECT_EQ(last().header("X-Persona-Id"), "77");
        answer(c.body);
        if (c.parseError) {
            EXPECT_TRUE(o->as<ServerApiParseResponseException>()) << c.body;
            continue;
        }
        ASSERT_TRUE(o->value.has_value()) << c.body;
        EXPECT_EQ(o->value->has_value(), c.content.has_value()) << c.body;
        if (c.content) {
            EXPECT_EQ((*o->value)->dump(), *c.content);
        }
    }
}

TEST_F(CaptchaStorageContentTest, ProfileContentPushUsesTheCallersEncoder)
{
    const Json content = Json::parse(R"({"z":"last first","a":1})");
    auto o = watch(api().ugc.pushUserGeneratedContent(
        token, content, [](const Json& body) { return QByteArray::fromStdString(body.dump(1)); }, 77, "5"));
    auto& s = last();
    EXPECT_EQ(s.request.method, "PUT");
    EXPECT_EQ(s.request.body, QByteArray::fromStdString(Json{{"configuration", content}}.dump(1)));
    std::vector<QByteArray> names;
    for (const auto& h : s.request.headers) names.push_back(h.first);
    EXPECT_EQ(names, (std::vector<QByteArray>{"Authorization", "Content-Type", "X-Persona-Id"}));
    answer(R"({"retcode":11,"error_description":"forbidden"})");
    ASSERT_TRUE(o->as<ServerApiServerException>());
    EXPECT_EQ(o->as<ServerApiServerException>()->retcode(), 11);
}
