/*
 * Checks the rules around files that leave or enter the program and around signing requests:
 * upload names, private temporary files, permitted addresses, what a sign item offers, signer
 * selection and shared request defaults. The tests need no window or network. Most run a table of
 * inputs through a static function and name the failing row in the message. The object tests
 * instead follow a short sequence of calls, where the order matters: a temporary file lives until
 * its scope ends, and signer keys depend on who was picked before.
 */
#include "Tallik/Utils/PrivateTempFile.h"
#include "Tallik/CloudFiles/DropBoxIntegration.h"
#include "Tallik/Chat/Messages/DropBoxSignItem.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/ESign/SignRequestDefaults.h"
#include "Tallik/ESign/SignersSelection.h"
#include "Tallik/ESign/MADropBoxSignRequest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tallik::CloudFiles;
using Tallik::Utils::PrivateTempFile;
using namespace Tallik::ESign;
using Tallik::Chat::Messages::SignAddress;
using Tallik::Chat::DropBoxSignItem;

TEST(CloudFiles, UploadNameKeepsPlainNamesAndReplacesOthersKeepingTheExtension)
{
    // A fixed id in place of a random one lets the expected names below be written out literally.
    auto uuid = [] { return QString("0f8e-uuid"); };
    struct Case {
        // An accented letter replaces the whole stem, while spaces, brackets and signs such as +
        // or * do not. Only the last suffix survives a replacement: "über.tar.gz" becomes
        // "0f8e-uuid.gz", losing ".tar", and a name without a dot becomes the bare id.
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/a/Report (final) v2.pdf", "Report (final) v2.pdf"},
        {"/home/a/a+b=c_d-e*.txt", "a+b=c_d-e*.txt"},
        {"/home/a/Résumé.docx", "0f8e-uuid.docx"},
        {"/home/a/notes", "notes"},
        {"/home/a/Bericht März", "0f8e-uuid"},
        {"/home/a/x.tar.gz", "x.tar.gz"},
        {"/home/a/über.tar.gz", "0f8e-uuid.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropBoxIntegration::uploadFileName(QString::fromUtf8(c.path), uuid), QString::fromUtf8(c.name)) << c.path;
}

TEST(CloudFiles, AnOutsideFileNameBecomesABaseNameInAPrivateFolderRemovedAfterUse)
{
    struct Case {
        const char* given;
        const char* base; // nullptr: refused
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\x.doc", "x.doc"},
        {"..", nullptr},
        {"a/..", nullptr},
        {"", nullptr},
        {"dir/", nullptr},
    };
    // Both kinds of slash separate folders, so "..\\..\\x.doc" yields "x.doc" on this platform
    // too. What remains after the last separator must be a real name: "a/.." leaves ".." and
    // "dir/" leaves nothing, and both are refused.
    for (const Case& c : cases) {
        const auto b = PrivateTempFile::baseName(c.given);
        if (!c.base)
            EXPECT_FALSE(b) << c.given;
        else {
            // Stops the test here, because the next line dereferences the optional.
            ASSERT_TRUE(b) << c.given;
            EXPECT_EQ(*b, c.base);
        }
    }

    QTemporaryDir data;
    // This folder does not exist yet, so the temporary file has to create it along with its own
    // private one.
    const QString tmp = data.path() + "/tmp";
    QString path, dir;
    {
        // The braces set the lifetime: the file and its folder must exist inside them and be gone
        // once f is destroyed. The path and folder are copied to outer variables so they can still
        // be checked afterwards.
        PrivateTempFile f(tmp, "../../secret.pdf");
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        path = f.path();
        dir = QFileInfo(path).absolutePath();
        EXPECT_TRUE(path.startsWith(tmp + "/"));
        EXPECT_EQ(QFileInfo(path).fileName(), "secret.pdf");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions, which must give the owner
        // full access and everyone else none.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(f.write("%PDF-1.4"));
        // "%PDF-1.4" is 8 bytes. The size is read from the file system while f is still alive, so
        // the data must not be waiting in a buffer.
        EXPECT_EQ(QFileInfo(path).size(), 8);
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFileInfo::exists(dir));
    // A name without a usable base makes an object that reports not ok instead of throwing.
    EXPECT_FALSE(PrivateTempFile(tmp, "..").ok());
}

TEST(CloudFiles, DocumentsComeOnlyOverHttpsFromTheSignHostAndPagesOpenOnlyOnTheWeb)
{
    const QString host = "api.sign.example";
    // The scheme must be https and the host must match, ignoring case. A user name and password in
    // the address refuse it even when the host is the right one.
    struct Case {
        const char* address;
        bool fetch;
    } cases[] = {
        {"https://api.sign.example/v3/files/1.pdf", true},
        {"https://API.sign.example/v3/files/1.pdf", true},
        {"http://api.sign.example/v3/files/1.pdf", false},
        {"https://evil.example/1.pdf", false},
        {"https://127.0.0.1/1.pdf", false},
        {"https://192.168.1.5/1.pdf", false},
        {"https://user:pw@api.sign.example/1.pdf", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SignAddress::fetchableDocument(c.address, host), c.fetch) << c.address;
    // Here the host does match, so the refusal comes from the address being a loopback IP.
    EXPECT_FALSE(SignAddress::fetchableDocument("https://127.0.0.1/1.pdf", "127.0.0.1"));
    // With no host configured nothing matches, not even an otherwise good https address.
    EXPECT_FALSE(SignAddress::fetchableDocument("https://api.sign.example/1.pdf", ""));
    // Opening a page is looser than fetching: plain http passes and no host is compared, but
    // schemes other than the web's are refused.
    EXPECT_TRUE(SignAddress::openable("https://sign.example/s/1"));
    EXPECT_TRUE(SignAddress::openable("http://sign.example/s/1"));
    EXPECT_FALSE(SignAddress::openable("javascript:alert(1)"));
    EXPECT_FALSE(SignAddress::openable("file:///etc/passwd"));
}

TEST(CloudFiles, TheSignItemOffersWhatTheRequestsStateAllows)
{
    using TKD::Zaz::ZazDBSSigner;
    using TKD::Zaz::ZazDropBoxSignInfo;
    // The name defaults to a set value, so only the rows for a request without one pass nullopt.
    auto info = [](std::optional<QString> status, std::optional<QString> url, std::vector<ZazDBSSigner> signers,
                   std::optional<QString> name = QString("Lease.pdf")) {
        ZazDropBoxSignInfo i;
        i.status = std::move(status);
        i.documentUrl = std::move(url);
        i.documentName = std::move(name);
        i.signers = std::move(signers);
        return i;
    };
    // The viewer given to offer() below is 5, so meOpen is the viewer's own unsigned entry and
    // otherDone is somebody else's.
    const ZazDBSSigner meOpen{5, false, "https://sign.example/s/5"}, otherDone{6, true, ""};
    using A = DropBoxSignItem::Action;
    // A pending signature of the viewer gives way to a finished document, as the "completed" row
    // shows. A document address also wins over "balance_error", but not over "error". The line
    // below the label counts signatures: one done out of two gives "(1/2) Signed".
    struct Case {
        ZazDropBoxSignInfo i;
        A action;
        const char* label;
        const char* line;
    } cases[] = {
        {info(std::nullopt, std::nullopt, {}, std::nullopt), A::status, "Processing...", "Not yet signed"},
        {info(std::nullopt, std::nullopt, {meOpen}, std::nullopt), A::sign, "Review and sign", "Not yet signed"},
        {info(QString("completed"), QString("https://d/1"), {meOpen}), A::download, "Download document",
         "Not yet signed"},
        {info(QString("error"), QString("https://d/1"), {otherDone}), A::status, "Sign error", "Error"},
        {info(QString("balance_error"), std::nullopt, {otherDone}), A::status, "Insufficient funds", "Error"},
        {info(QString("balance_error"), QString("https://d/1"), {otherDone}), A::download, "Download document",
         "Error"},
        {info(QString("processing"), QString("https://d/1"), {otherDone, {7, false, ""}}), A::download,
         "Download document", "(1/2) Signed"},
        {info(QString("processing"), std::nullopt, {otherDone}), A::status, "Processing...", "Fully signed"},
    };
    for (const Case& c : cases) {
        const auto o = DropBoxSignItem::offer(c.i, 5);
        EXPECT_EQ(o.action, c.action) << c.label;
        EXPECT_EQ(o.label, c.label);
        EXPECT_EQ(DropBoxSignItem::statusLine(c.i), c.line) << c.label;
    }
}

TEST(CloudFiles, SignersKeepThePickingOrderAndTemplatesNeedEveryRole)
{
    using Tallik::ESign::SignersSelection;
    using Tallik::ESign::TemplateRoles;
    const uint64_t A = 11, B = 12, C = 13;
    SignersSelection s;
    // Keys are numbered by picking position, not by id: C is picked second and gets 1, although B
    // has the smaller id.
    for (uint64_t id : {A, C, B}) s.toggle(id);
    EXPECT_EQ(s.result(),
              (SignersSelection::Signers{{"<ROLE:SIGNER>0", A}, {"<ROLE:SIGNER>1", C}, {"<ROLE:SIGNER>2", B}}));
    // Toggling a picked id removes it, and the numbers close up: B moves from 2 to 1.
    s.toggle(C);
    EXPECT_EQ(s.result(), (SignersSelection::Signers{{"<ROLE:SIGNER>0", A}, {"<ROLE:SIGNER>1", B}}));

    TemplateRoles roles({"Tenant", "Landlord"});
    roles.assign("Landlord", B);
    EXPECT_FALSE(roles.complete());
    // A partial assignment yields an empty result, not the one role already filled.
    EXPECT_TRUE(roles.result().empty());
    roles.assign("Tenant", A);
    EXPECT_TRUE(roles.complete());
    EXPECT_EQ(roles.result(), (SignersSelection::Signers{{"Tenant", A}, {"Landlord", B}}));
    roles.assign("Tenant", std::nullopt); // back from the picker without a member
    EXPECT_FALSE(roles.complete());
}

TEST(CloudFiles, AMessagesSignRequestsShareThePaymentOfTheFirstAndTheFirstSigners)
{
    using TKL::DropboxSign::DropBoxSignPayment;
    using Tallik::ESign::MADropBoxSignRequest;
    EXPECT_TRUE(SignRequestDefaults::of({}).asksPayment());
    EXPECT_TRUE(SignRequestDefaults::of({}).asksSigners());

    auto first = std::make_shared<MADropBoxSignRequest>();
    first->payment = DropBoxSignPayment::account;
    auto second = std::make_shared<MADropBoxSignRequest>();
    second->payment = DropBoxSignPayment::asYouGo;
    second->signersSubscriptions = std::map<QString, int64_t>{{"<ROLE:SIGNER>0", 7}};
    // The two defaults are taken separately: payment comes from the first request, signers from
    // the first request that has them, here the second.
    auto d = SignRequestDefaults::of({first, second});
    EXPECT_EQ(d.payment, DropBoxSignPayment::account);
    EXPECT_FALSE(d.asksPayment());
    // Must hold before d.signers is dereferenced below.
    ASSERT_FALSE(d.asksSigners());
    EXPECT_EQ(d.signers->at("<ROLE:SIGNER>0"), 7);

    auto unpaid = std::make_shared<MADropBoxSignRequest>();
    EXPECT_TRUE(SignRequestDefaults::of({unpaid, first}).asksPayment()); // the first's "none" asks again

    struct Case {
        const char* path;
        bool accepted;
    } cases[] = {{"/home/a/contract.PDF", true},
                 {"scan.heif", true},
                 {"notes.txt", false},
                 {"README", false},
                 {"archive.pdf.zip", false}};
    // The last suffix decides, ignoring case: "contract.PDF" passes, while "archive.pdf.zip"
    // counts as a zip.
    for (const Case& c : cases) EXPECT_EQ(SignRequestDefaults::isSignDocument(c.path), c.accepted) << c.path;
}
