// The content host's media and plug-in areas without a network: byte ranges, the signing key made
// once and kept, the public key beside the package, and what each package knob changes.
#include "DevService/Content/MediaBytes.h"
#include "DevService/Content/Plugins.h"
#include "DevServiceTest/TempDir.h"
#include "TestSupport/ReadFile.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace DevService;
using Content::Plugins;

namespace {

using TestSupport::readFile;

bool verifies(const std::string& publicKeyHex, const std::string& data, const std::string& sig)
{
    std::string raw;
    for (size_t i = 0; i + 1 < publicKeyHex.size(); i += 2)
        raw.push_back(static_cast<char>(std::stoi(publicKeyHex.substr(i, 2), nullptr, 16)));
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(raw.data()),
                                    raw.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

TEST(ContentMedia, ByteRangesOfABody)
{
    const std::string body = "0123456789";
    struct Case {
        const char* range;
        int status;
        const char* answer;
        const char* contentRange; // "" when none
    };
    const Case cases[] = {
        {"", 200, "0123456789", ""},
        {"bytes=4-", 206, "456789", "bytes 4-9/10"},
        {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
        {"bytes=8-99", 206, "89", "bytes 8-9/10"},
        {"bytes=10-", 416, "", "bytes */10"},
        {"bytes=5-2", 200, "0123456789", ""},
        {"bytes=-3", 200, "0123456789", ""},
        {"items=1-2", 200, "0123456789", ""},
    };
    for (const Case& c : cases) {
        HttpRequest req;
        if (*c.range) req.headers["range"] = c.range;
        HttpResponse res;
        Content::answerBytes(req, res, body, "audio/mpeg");
        EXPECT_EQ(res.status, c.status) << c.range;
        EXPECT_EQ(res.body, c.answer) << c.range;
        std::string contentRange;
        for (auto& [name, value] : res.headers)
            if (name == "Content-Range") contentRange = value;
        EXPECT_EQ(contentRange, c.contentRange) << c.range;
        EXPECT_EQ(res.contentType, "audio/mpeg");
    }
}

TEST(ContentMedia, SigningKeyMadeOnceKeptPrivateAndItsPublicKeyBesideThePackage)
{
    DevServiceTest::TempDir dir;
    Server server(Server::Options{dir.path});
    auto host = Content::install(server);
    std::string first;
    {
        auto plugins = Content::installPlugins(*host, dir.path);
        first = plugins->publicKeyHex();
        EXPECT_EQ(first.size(), 64u);
        EXPECT_EQ(readFile(plugins->publicKeyPath()), first + "\n");
        EXPECT_EQ(readFile(dir.path + "/plugins/plugins_win.zip"), plugins->package(Plugins::Fault::None));
        struct stat st {};
        ASSERT_EQ(::stat((dir.path + "/plugins/signing.key").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    Server again(Server::Options{dir.path});
    auto host2 = Content::install(again);
    auto plugins = Content::installPlugins(*host2, dir.path);
    EXPECT_EQ(plugins->publicKeyHex(), first) << "the key of the first start";

    const std::string good = plugins->package(Plugins::Fault::None);
    EXPECT_TRUE(verifies(first, good, plugins->signature(good)));
    EXPECT_NE(good.find("virtual_background/_info.json"), std::string::npos);
    EXPECT_NE(good.find("\"version\":\"0.0.3\""), std::string::npos);
    const std::string old = plugins->package(Plugins::Fault::OldVersion);
    EXPECT_NE(old.find("\"version\":\"0.0.1\""), std::string::npos);
    EXPECT_TRUE(verifies(first, old, plugins->signature(old)));
    EXPECT_EQ(plugins->package(Plugins::Fault::TruncatedZip), good.substr(0, good.size() / 2));
}

} // namespace
