#include "SSL/CertificateCheck.h"
#include "SSL/SSLEngine.h"
#include "SSL/TestCerts.h"
#include "TestSupport/TempDir.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
using Cert = std::unique_ptr<X509, X509Free>;

Cert readCert(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return nullptr;
    Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return cert;
}

std::string hashName(const std::string& caPath)
{
    Cert ca = readCert(caPath);
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(ca.get()));
    return name;
}

uint32_t verifyGoodLeaf(X509_STORE* store)
{
    Cert leaf = readCert(TestCerts::get().cert("good"));
    return CertificateCheck::verify(leaf.get(), nullptr, store, "localhost").status;
}

class SystemRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestCerts::get().dir.empty()) << "openssl could not make the test certificates";
    }
    TestSupport::TempDir hashed{"tk-roots"};
    TestSupport::TempDir plain{"tk-roots"};
};

TEST_F(SystemRoots, AHashedFolderIsReadOnlyWhenAChainNeedsIt)
{
    const std::string& ca = TestCerts::get().caCert;
    std::filesystem::copy_file(ca, hashed.file(hashName(ca)));
    Store store(X509_STORE_new());
    ASSERT_TRUE(SSLEngine::loadSystemRoots(store.get(), "", hashed.path, plain.file("missing.pem")));
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(store.get())), 0) << "nothing parsed up front";
    EXPECT_EQ(verifyGoodLeaf(store.get()), CertificateCheck::OK);
}

TEST_F(SystemRoots, TheBundleServesWhenTheFolderHasNoHashedNames)
{
    const std::string& ca = TestCerts::get().caCert;
    std::filesystem::copy_file(ca, plain.file("ca.pem")); // not a hash name: the lookup would miss it
    struct Case {
        const char* name;
        std::string file, bundle;
        bool loaded;
        uint32_t status;
    } cases[] = {
        {"bundle", "", ca, true, CertificateCheck::OK},
        {"environment file", ca, plain.file("missing.pem"), true, CertificateCheck::OK},
        {"nothing", "", plain.file("missing.pem"), false, CertificateCheck::CERT_E_CHAINING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store store(X509_STORE_new());
        EXPECT_EQ(SSLEngine::loadSystemRoots(store.get(), c.file, plain.path, c.bundle), c.loaded);
        EXPECT_EQ(verifyGoodLeaf(store.get()), c.status);
    }
}

TEST(SystemRootsNames, OnlySubjectHashNamesCount)
{
    struct Case {
        const char* name;
        bool hashed;
    } cases[] = {{"1a2b3c4d.0", true}, {"1a2b3c4d.12", true},          {"1A2B3C4D.0", false},
                 {"1a2b3c4.0", false}, {"ca-certificates.crt", false}, {"1a2b3c4dx0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir{"tk-roots"};
        std::FILE* f = std::fopen(dir.file(c.name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        EXPECT_EQ(SSLEngine::hasHashedEntries(dir.path), c.hashed);
    }
    EXPECT_FALSE(SSLEngine::hasHashedEntries("/nonexistent-folder"));
}

} // namespace
