/*
 * Judges certificate chains against expected statuses and pins down the smaller rules around that
 * verdict. The chain cases read PEM files from TestCerts into a Chain, put the test CA into a
 * fresh store and compare what CertificateCheck::verify reports for a host name. The other tests
 * feed fixed values straight to the status, ranking, fingerprint and address functions, and to the
 * list of bad certificates. The tests that read certificates first assert that TestCerts has a
 * directory, because without one there is nothing to load.
 */
#include "SSL/CertificateCheck.h"

#include "SSL/CertificateManager.h"
#include "SSL/TestCerts.h"
#include "TestSupport/LogCapture.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Owns one reference to the leaf and one to each certificate in the stack. The leaf is also the
// first entry of the stack, so it carries two references and the destructor drops both.
struct Chain {
    X509* leaf = nullptr;
    STACK_OF(X509) * all = sk_X509_new_null();
    ~Chain()
    {
        sk_X509_pop_free(all, X509_free);
        X509_free(leaf);
    }
};

// Returns void because the ASSERT macros leave with a plain return; the result goes into c. The
// file's order matters: its first certificate becomes the leaf.
void loadChain(const std::string& path, Chain& c)
{
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    // PEM_read_X509 gives null at the end of the file as well as on a block it can't parse, so
    // either one ends the loop.
    while (X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr)) {
        if (!c.leaf) {
            c.leaf = x;
            // The push below hands the reader's reference to the stack. Without this extra one,
            // the destructor would free the same certificate twice.
            X509_up_ref(x);
        }
        sk_X509_push(c.all, x);
    }
    std::fclose(f);
    ASSERT_NE(c.leaf, nullptr);
}

struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};

// Holds the test CA and doesn't load the system's default roots, so the verdicts don't depend on
// what the machine trusts.
std::unique_ptr<X509_STORE, StoreFree> testStore()
{
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    X509_STORE_load_file(store.get(), TestCerts::get().caCert.c_str());
    return store;
}

struct VerifyCase {
    const char* file; // chain file of TestCerts, or a leaf alone
    // True loads certs.chain(file), false loads certs.cert(file), which leaves verify to find the
    // issuer without help from the peer.
    bool chainFile;
    const char* name;
    uint32_t status;
};

class VerifyTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyTest, JudgesChainAsThePolicyDoes)
{
    const VerifyCase& c = GetParam();
    const auto& certs = TestCerts::get();
    ASSERT_FALSE(certs.dir.empty()) << "openssl could not make the test certificates";
    Chain chain;
    loadChain(c.chainFile ? certs.chain(c.file) : certs.cert(c.file), chain);
    auto store = testStore();
    CertificateCheck::Result r = CertificateCheck::verify(chain.leaf, chain.all, store.get(), c.name);
    // Checked apart from the status, so that a verification that didn't run can't pass on its
    // status value alone.
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.status, c.status) << c.file << " for " << c.name << ": " << CertificateCheck::statusName(r.status)
                                  << " (" << r.detail << ")";
}

// The same leaf may appear with and without its chain, because that can change the verdict:
// rogueleaf is CERT_E_UNTRUSTEDROOT with its chain file but CERT_E_CHAINING alone. Names match
// whatever their case, and an address is matched like a name, with or without brackets for IPv6:
// iponly passes for both ::1 and [::1] but not for localhost.
INSTANTIATE_TEST_SUITE_P(
    Leaves, VerifyTest,
    ::testing::Values(VerifyCase{"good", true, "localhost", CertificateCheck::OK},
                      VerifyCase{"good", true, "LOCALHOST", CertificateCheck::OK},
                      VerifyCase{"good", false, "localhost", CertificateCheck::OK}, // issuer from the store
                      VerifyCase{"good", true, "127.0.0.1", CertificateCheck::OK},
                      VerifyCase{"good", true, "otherhost", CertificateCheck::CERT_E_CN_NO_MATCH},
                      VerifyCase{"good", true, "127.0.0.2", CertificateCheck::CERT_E_CN_NO_MATCH},
                      VerifyCase{"wrongname", true, "localhost", CertificateCheck::CERT_E_CN_NO_MATCH},
                      VerifyCase{"expired", true, "localhost", CertificateCheck::CERT_E_EXPIRED},
                      VerifyCase{"iponly", true, "127.0.0.1", CertificateCheck::OK},
                      VerifyCase{"iponly", true, "::1", CertificateCheck::OK},
                      VerifyCase{"iponly", true, "[::1]", CertificateCheck::OK},
                      VerifyCase{"iponly", true, "localhost", CertificateCheck::CERT_E_CN_NO_MATCH},
                      VerifyCase{"selfsigned", true, "localhost", CertificateCheck::CERT_E_UNTRUSTEDROOT},
                      VerifyCase{"rogueleaf", true, "localhost", CertificateCheck::CERT_E_UNTRUSTEDROOT},
                      VerifyCase{"rogueleaf", false, "localhost", CertificateCheck::CERT_E_CHAINING}));

TEST(CertificateCheck, StatusValuesPrintAsTheLogShowsThem)
{
    // The log line prints the status as a signed decimal.
    EXPECT_EQ(static_cast<int32_t>(CertificateCheck::CERT_E_CN_NO_MATCH), -2146762481);
    // The value is 0x800B0109, or 2148204809 unsigned; less 2^32 (4294967296) that gives
    // -2146762487.
    EXPECT_EQ(static_cast<int32_t>(CertificateCheck::CERT_E_UNTRUSTEDROOT), -2146762487);
    // The last three rows guard against range matching: 0x800B0111 and 0x800B0100 lie right beside
    // known codes and still have to print as unknown.
    struct {
        uint32_t value;
        const char* name;
    } cases[] = {{0, "OK"},
                 {0x800B0101, "CERT_E_EXPIRED"},
                 {0x800B0102, "CERT_E_VALIDITYPERIODNESTING"},
                 {0x800B0107, "CERT_E_ISSUERCHAINING"},
                 {0x800B010B, "TRUST_E_FAIL"},
                 {0x800B010F, "CERT_E_CN_NO_MATCH"},
                 {0x800B0110, "CERT_E_WRONG_USAGE"},
                 {0x800B0111, "(unknown)"},
                 {0x800B0100, "(unknown)"},
                 {1, "(unknown)"}};
    for (const auto& c : cases) EXPECT_STREQ(CertificateCheck::statusName(c.value), c.name) << std::hex << c.value;
}

// The name mismatch stands first in both arrays, so an implementation that simply reported the
// first error would fail. The expected rank is chain error, then validity, then name.
TEST(CertificateCheck, ChainErrorsOutrankValidityAndName)
{
    int untrustedAndName[] = {X509_V_ERR_HOSTNAME_MISMATCH, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT};
    EXPECT_EQ(CertificateCheck::reportedStatus(untrustedAndName, 2), CertificateCheck::CERT_E_UNTRUSTEDROOT);
    int expiredAndName[] = {X509_V_ERR_HOSTNAME_MISMATCH, X509_V_ERR_CERT_HAS_EXPIRED};
    EXPECT_EQ(CertificateCheck::reportedStatus(expiredAndName, 2), CertificateCheck::CERT_E_EXPIRED);
    // A verify error with no status of its own must still count as a failure, here TRUST_E_FAIL,
    // and not fall through to OK.
    int unknown[] = {X509_V_ERR_CERT_SIGNATURE_FAILURE};
    EXPECT_EQ(CertificateCheck::reportedStatus(unknown, 1), CertificateCheck::TRUST_E_FAIL);
    EXPECT_EQ(CertificateCheck::reportedStatus(nullptr, 0), CertificateCheck::OK);
}

TEST(CertificateCheck, FingerprintIsSha1OfDerInUpperCaseHex)
{
    const auto& certs = TestCerts::get();
    ASSERT_FALSE(certs.dir.empty());
    // Reference value from the openssl command.
    std::string cmd = "openssl x509 -noout -fingerprint -sha1 -in '" + certs.cert("good") + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    pclose(p);
    std::string expected;
    // Copies what follows the equals sign up to the line end and drops the colons, so "=AB:CD"
    // becomes "ABCD", the form sha1Fingerprint returns.
    for (const char* s = std::strchr(line, '=') + 1; *s && *s != '\n'; ++s)
        if (*s != ':') expected.push_back(*s);

    Chain chain;
    loadChain(certs.cert("good"), chain);
    std::string fp = CertificateCheck::sha1Fingerprint(chain.leaf);
    EXPECT_EQ(fp, expected);
    // SHA-1 gives 20 bytes, at two hex digits each.
    ASSERT_EQ(fp.size(), 40u);
    EXPECT_EQ(fp.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(CertificateCheck::sha1Fingerprint(nullptr), "");
}

TEST(CertificateCheck, IPLiterals)
{
    // Brackets are accepted around an IPv6 address but are not enough by themselves, and a dotted
    // number needs all four parts, so 1.2.3 counts as a name.
    struct {
        const char* text;
        bool ip;
    } cases[] = {{"127.0.0.1", true}, {"::1", true}, {"[::1]", true}, {"[fe80::1]", true},   {"localhost", false},
                 {"1.2.3", false},    {"", false},   {"[]", false},   {"example.com", false}};
    for (const auto& c : cases) EXPECT_EQ(CertificateCheck::isIPLiteral(c.text), c.ip) << c.text;
}

// check() returns false on the first sight of a certificate and on later ones; only the log line
// differs. Each call gets a new Data object, so the second "one.example" is recognised by its
// bytes and not by its pointer. Four calls with three distinct contents leave a size of 3 and four
// log lines.
TEST(CertificateManager, RemembersBadCertificatesAndAlwaysRejects)
{
    TestSupport::LogCapture log;
    CertificateManager list;
    uint8_t a[] = {1, 2, 3};
    // Differs from the first array in its last byte only, so it must be stored as a separate
    // entry.
    uint8_t b[] = {1, 2, 4};
    uint8_t c[] = {0xFF, 2};
    EXPECT_FALSE(list.check(makeRef<SSLCertificate::Data>(a, 3), "one.example"));
    EXPECT_FALSE(list.check(makeRef<SSLCertificate::Data>(a, 3), "one.example"));
    EXPECT_FALSE(list.check(makeRef<SSLCertificate::Data>(b, 3), "two.example"));
    EXPECT_FALSE(list.check(makeRef<SSLCertificate::Data>(c, 2), "three.example"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.contains(SSLCertificate::Data(c, 2)));
    // One byte of c is just a prefix of the stored two-byte entry, and a prefix must not match.
    EXPECT_FALSE(list.contains(SSLCertificate::Data(c, 1)));
    auto lines = log.texts(Log::INF);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Found new bad SSL certificate: one.example");
    EXPECT_EQ(lines[1], "Have negative mark for bad SSL certificate: one.example");
    EXPECT_EQ(lines[2], "Found new bad SSL certificate: two.example");
}

// Compared as signed char, 0x80 would be -128 and sort before 0x7F, which would turn the second
// and third expectations round.
TEST(SSLCertificateData, OrdersBySizeThenUnsignedBytes)
{
    uint8_t x[] = {0x80};
    uint8_t y[] = {0x01, 0x00};
    uint8_t z[] = {0x7F};
    SSLCertificate::Data dx(x, 1), dy(y, 2), dz(z, 1);
    EXPECT_TRUE(dx < dy); // shorter first, whatever the bytes
    EXPECT_TRUE(dz < dx); // 0x7F < 0x80 as unsigned
    EXPECT_FALSE(dx < dz);
    EXPECT_TRUE(dx == SSLCertificate::Data(x, 1));
}

} // namespace
