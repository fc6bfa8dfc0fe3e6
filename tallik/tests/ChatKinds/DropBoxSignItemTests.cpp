// The chat item of an e-signature request: its badge, lines and action as the request's state and
// the user's part in it give them, the signing page through the checked opener, and the document
// fetched only from the e-signature host into the file the user chose.
#include "KindsFixture.h"

#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKL/TklEnvironment.h"
#include "TKDFake/Core.h"
#include "Tallik/Chat/Elements/Icon.h"
#include "Tallik/Chat/Messages/DropBoxSignMessage.h"
#include "Tallik/Chat/Messages/DropBoxSignItem.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ChatKinds;
using namespace ChatItems;
using namespace Tallik::Chat::Messages;
using Tallik::Chat::Elements::Icon;
using TKD::Zaz::ZazDBSSigner;
using TKD::Zaz::ZazDropBoxSignInfo;
using Badge = Tallik::Chat::DropBoxSignItem::Badge;

namespace {

bool hasIcon(Element& root, const QString& name)
{
    // The name is the full asset path and must match exactly; the icon may sit anywhere in the
    // tree.
    for (auto* i : all<Icon>(root))
        if (i->name() == name) return true;
    return false;
}

// A missing status, address or name is passed as std::nullopt, which differs from an empty string.
// The name has a default, so a nameless request needs an explicit std::nullopt.
ZazDropBoxSignInfo info(std::optional<QString> status, std::optional<QString> url, std::vector<ZazDBSSigner> signers,
                        std::optional<QString> name = QString("Lease.pdf"))
{
    ZazDropBoxSignInfo i;
    i.status = std::move(status);
    i.documentUrl = std::move(url);
    i.documentName = std::move(name);
    i.signers = std::move(signers);
    return i;
}

class DropBoxSignItemTest : public KindsFixture {
protected:
    void SetUp() override
    {
        KindsFixture::SetUp();
        // Only the signing host is configured, as "sign.example"; other settings read as not set.
        // The addresses in the tests below are accepted or refused against this value.
        ctx().setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_SIGN_API_HOST") return "sign.example";
            return std::nullopt;
        });
    }
    // Goes through the general message factory, so the message type has to lead to the right kind
    // of item. The sender is id 2 while the chat's own id is 1, which makes the message one from
    // somebody else.
    std::unique_ptr<UIMessage> item(const ZazDropBoxSignInfo& meta)
    {
        auto m = msg(ZazMsgType::dropBoxSign, at(2026, 3, 5, 9, 41, 0), 2, "Sign by Friday.");
        m->meta = meta;
        // Made on first use, after SetUp() has installed the fakes, and then shared by the items
        // of one test.
        if (!m_chat) m_chat = makeChat();
        return UIMessage::create(m, chatContext(m_chat));
    }
    std::shared_ptr<ZazChat> m_chat;
};

} // namespace

// Without a persona the user is id 0.
TEST_F(DropBoxSignItemTest, BadgeLinesAndActionFollowTheRequestAndTheUsersPart)
{
    // Signers are given as id, whether they have signed, and signing address. Id 6 stands for
    // somebody else, so only an entry with id 0 can make the row ask the user to sign.
    const ZazDBSSigner meOpen{0, false, "https://sign.example/s/0"}, otherOpen{6, false, ""}, otherDone{6, true, ""};
    // The cases fix which fact wins. A signature the user still owes comes before an error, so
    // "Review and sign" shows even with status "error". With a document, "balance_error" offers
    // the download but "error" shows "Sign error". The badge also looks at the signers:
    // "balance_error" is done when the only signer has signed and failed when that signer has not.
    // One signed entry out of two reads "(1/2) Signed".
    struct Case {
        const char* name;
        ZazDropBoxSignInfo i;
        Badge badge;
        const char* icon;
        const char* line;
        const char* action;
    } cases[] = {
        {"the user signed, another not, a document",
         info(QString("processing"), QString("https://sign.example/d/1"), {{0, true, ""}, otherOpen}), Badge::waiting,
         "assets/img/clock.svg", "(1/2) Signed", "Download document"},
        {"balance error without a document", info(QString("balance_error"), std::nullopt, {otherDone}), Badge::done,
         "assets/img/check.svg", "Error", "Insufficient funds"},
        {"balance error with a document",
         info(QString("balance_error"), QString("https://sign.example/d/1"), {otherOpen}), Badge::failed,
         "assets/img/alert-circle.svg", "Error", "Download document"},
        {"error with a document", info(QString("error"), QString("https://sign.example/d/1"), {otherOpen}),
         Badge::failed, "assets/img/alert-circle.svg", "Error", "Sign error"},
        {"nothing known", info(std::nullopt, std::nullopt, {}, std::nullopt), Badge::waiting, "assets/img/clock.svg",
         "Not yet signed", "Processing..."},
        {"an unsigned signer, an error", info(QString("error"), std::nullopt, {meOpen}), Badge::failed,
         "assets/img/alert-circle.svg", "Error", "Review and sign"},
        {"completed without signers", info(QString("completed"), std::nullopt, {}), Badge::done, "assets/img/check.svg",
         "Not yet signed", "Processing..."},
    };
    for (const Case& c : cases) {
        // The badge is checked on the data alone first, then through the icon the built row shows,
        // so a failure tells the rule from its display.
        EXPECT_EQ(Tallik::Chat::DropBoxSignItem::badge(c.i), c.badge) << c.name;
        auto it = item(c.i);
        Element& row = it->getWidget4Render();
        EXPECT_TRUE(hasIcon(row, "assets/img/drop_box_sign.svg")) << c.name;
        EXPECT_TRUE(hasIcon(row, c.icon)) << c.name;
        EXPECT_TRUE(hasText(row, c.line)) << c.name;
        EXPECT_TRUE(hasText(row, c.action)) << c.name;
        // A request without a document name is titled "Sign request".
        EXPECT_TRUE(hasText(row, c.i.documentName ? "Lease.pdf" : "Sign request")) << c.name;
    }
}

TEST_F(DropBoxSignItemTest, ReviewAndSignOpensOnlyAWebPage)
{
    auto signing = item(info(std::nullopt, std::nullopt, {{0, false, "https://sign.example/s/0"}}));
    const auto* link = spanNamed(signing->getWidget4Render(), "Review and sign");
    ASSERT_NE(link, nullptr);
    // Runs the span's handler directly, so no layout, painting or mouse event is needed.
    link->onTap();
    EXPECT_EQ(opened, std::vector<QString>{"https://sign.example/s/0"});

    auto local = item(info(std::nullopt, std::nullopt, {{0, false, "file:///etc/passwd"}}));
    link = spanNamed(local->getWidget4Render(), "Review and sign");
    // The link is shown for a file address too; the refusal comes only when it is tapped.
    ASSERT_NE(link, nullptr);
    link->onTap();
    // The list still holds the address from the first tap, so a size of 1 means the second tap
    // added nothing.
    EXPECT_EQ(opened.size(), 1u);
}

// Whether the user still has to sign is asked for the persona the user works in, not the main one.
TEST_F(DropBoxSignItemTest, TheSelectedPersonaSignsWhereTheMainOneIsNoSigner)
{
    // Only the addresses of these variables matter: they serve as three distinct native handles.
    int client = 0, main = 0, second = 0;
    TKD_FAKE_ON(tkd_zaz_cli_persona, [&main](void*, uint64_t) -> void* { return &main; });
    // The second handle reports id 42 and any other handle 41, which is how the two personas are
    // told apart.
    TKD_FAKE_ON(tkd_zaz_per_uid, [&second](void* p) -> uint64_t { return p == &second ? 42 : 41; });
    // The items are not given this model; they find the selected persona through the context, so
    // the model has to live until the last check.
    TKD::Zaz::ZazClient model(ctx(), TKDFake::Handle{&client});
    model.selectPersona(std::make_shared<TKD::Zaz::ZazPersona>(ctx(), TKDFake::Handle{&second}));
    // Makes sure the two personas really differ before any item is built. If both had the same id,
    // the checks below would prove nothing about which one is asked.
    ASSERT_EQ(model.selectedPersona()->uid(), 42u);
    ASSERT_EQ(model.mainPersona()->uid(), 41u);

    auto request =
        item(info("processing", QString("https://sign.example/doc"), {{42, false, "https://sign.example/s/42"}}));
    const auto* link = spanNamed(request->getWidget4Render(), "Review and sign");
    ASSERT_NE(link, nullptr);
    link->onTap();
    EXPECT_EQ(opened, std::vector<QString>{"https://sign.example/s/42"});

    // Here the open signature belongs to 41, the main persona, while 42 is selected. The row
    // therefore has nothing for the user to sign and falls back to the document.
    auto others =
        item(info("processing", QString("https://sign.example/doc"), {{41, false, "https://sign.example/s/41"}}));
    EXPECT_EQ(spanNamed(others->getWidget4Render(), "Review and sign"), nullptr) << "the main persona's part";
    EXPECT_NE(spanNamed(others->getWidget4Render(), "Download document"), nullptr);
}

TEST_F(DropBoxSignItemTest, TheDocumentComesOnlyFromTheSignHostIntoTheChosenFile)
{
    // Shared with the hook by value, so the list exists for as long as the hook does, even if an
    // early assertion leaves the test before the hook is cleared.
    auto infoLines = std::make_shared<QStringList>();
    ctx().single<TKL::TklEnvironment>().info = [infoLines](const QString& line) { *infoLines << line; };
    const QString disposed = "[TSR] TSRDownloadFile: DISPOSED";
    QTemporaryDir dir;
    std::vector<QString> suggested;
    // Answers at once with a path in the temporary folder and records the name it was offered. It
    // holds references to locals of this test, so it must not be called after the test ends.
    ctx().single<Tallik::Utils::OpenFileDialog>().picker = [&](const QString& name, auto done) {
        suggested.push_back(name);
        done(dir.filePath("lease.pdf"));
    };
    // Each address breaks the rule in its own way: the right host without https, a loopback
    // address, and a different host with https. The link is present for all three, so the refusal
    // is in the tap.
    for (const char* address : {"http://sign.example/d/1", "https://127.0.0.1/d/1", "https://other.example/d/1"}) {
        auto it = item(info(QString("completed"), QString(address), {}));
        const auto* link = spanNamed(it->getWidget4Render(), "Download document");
        ASSERT_NE(link, nullptr) << address;
        link->onTap();
    }
    // A refused address stops before the user is asked for a file and before any request is sent.
    EXPECT_TRUE(suggested.empty());
    EXPECT_TRUE(http().sent.empty());

    auto it = item(info(QString("completed"), QString("https://sign.example/d/1"), {}));
    spanNamed(it->getWidget4Render(), "Download document")->onTap();
    EXPECT_EQ(suggested, std::vector<QString>{"Lease.pdf.pdf"}); // the shown name and ".pdf"
    // Has to stop the test when nothing was sent, since the next lines index the first request.
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://sign.example/d/1");
    // The progress dialog is up between sending the request and its answer.
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    http().sent[0]->answer(200, "%PDF-1.4");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    QFile f(dir.filePath("lease.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "%PDF-1.4");
    // The system's handler opens the saved file.
    const auto* open = TKDFake::Core::instance().last("tkd_openFile");
    ASSERT_NE(open, nullptr);
    // Only the file name is looked for, because the temporary folder's path differs from run to
    // run.
    EXPECT_NE(open->args.at(0).find("lease.pdf"), std::string::npos);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_openUrl"), nullptr);
    // The download is disposed of once its callback has returned, after a failure too.
    EXPECT_EQ(infoLines->count(disposed), 0);
    // Moving the test clock lets the deferred disposal run. The count of 0 just before and 1 just
    // after shows that it happens later than the answer, not inside it.
    clock().advance(1);
    EXPECT_EQ(infoLines->count(disposed), 1);

    spanNamed(it->getWidget4Render(), "Download document")->onTap();
    // The list still holds the finished first request, so the new one is taken from the back.
    http().sent.back()->answer(404, "{}", {}, "Not Found");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(Tallik::Widgets::TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikWarningDialog::last(ctx())->first, "Failed to download document.");
    clock().advance(1);
    // The count is cumulative: one disposal for the saved document and one for the failed request.
    EXPECT_EQ(infoLines->count(disposed), 2);
    // Clears the hook so that later log lines no longer go to this test's list.
    ctx().single<TKL::TklEnvironment>().info = nullptr;
}

// A chosen file that cannot be written: nothing is opened and the person is told which document
// could not be saved and why.
TEST_F(DropBoxSignItemTest, ADocumentThatCannotBeWrittenIsToldAndNotOpened)
{
    QTemporaryDir dir;
    // Puts a plain file where the target path needs a folder. Opening the target then fails
    // whatever rights the user running the test has, which a read-only folder would not guarantee.
    QFile(dir.filePath("not-a-folder")).open(QIODevice::WriteOnly);
    const QString target = dir.filePath("not-a-folder/lease.pdf");
    ctx().single<Tallik::Utils::OpenFileDialog>().picker = [&](const QString&, auto done) { done(target); };
    auto it = item(info(QString("completed"), QString("https://sign.example/d/1"), {}));
    spanNamed(it->getWidget4Render(), "Download document")->onTap();
    ASSERT_EQ(http().sent.size(), 1u);
    // The server's answer is a success, so writing the file is the only step that can fail.
    http().sent[0]->answer(200, "%PDF-1.4");
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_openUrl"), nullptr);
    EXPECT_EQ(TKDFake::Core::instance().last("tkd_openFile"), nullptr);
    // Stays empty when no warning label is found, which makes the comparison below fail.
    QString shown;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<Tallik::Widgets::LinesLabel*>(w); l && l->objectName() == "warningMessage")
            shown = l->shownLines().join("");
    // The label breaks its text into lines, possibly inside the long path, and joining them may
    // lose or keep spaces. Removing all whitespace from both sides makes the comparison
    // independent of where the lines break.
    const auto bare = [](QString t) { return t.remove(QRegularExpression("\\s")); };
    // Only the beginning is compared, because the reason after the colon is worded by the system.
    EXPECT_TRUE(bare(shown).startsWith(bare("Tallik could not save the document (" + target + "): ")))
        << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}
