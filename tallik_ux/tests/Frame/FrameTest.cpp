// The common frame of the exports: record layouts, native strings and buffers, reference counts,
// swaps and links, the export guard, application facts and the desktop exports' checks.
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "TKE/Archive.h"
#include "TKE/Settings.h"
#include "UxTestSupport/UxTestApp.h"
#include "Utils/Buffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace UxTest;

namespace {

// Exercises the C exports and the helpers beneath them without a server: strings and buffers held
// by handle, reference counts, swaps, callback links, logging, application facts, and the opening
// of URLs and files. text copies a tkd_EString by its length, so zero bytes survive and a null
// pointer reads as empty. Tests that need an application put a TestApp on the stack; it notes in
// opened what would be shown and keeps posted tasks until runMain. The settings, the log capture
// and the running flag are shared between tests, so a test clears or restores what it relies on.
std::string text(tkd_EString v)
{
    return std::string(v.ptr ? v.ptr : "", static_cast<size_t>(v.len));
}

TEST(Frame, RecordLayoutsMatchTheirDescription)
{
    struct Field {
        const char* name;
        size_t offset, expected;
    };
    // The expected numbers assume eight-byte pointers. In tkd_EString the pointer takes 0 to 7,
    // len 8 to 11 and unused 12 to 15, which makes 16 without hidden padding; the three callbacks
    // of tkd_wnd_Link make 24. A field added or moved changes what the other side of the interface
    // reads.
    const Field fields[] = {
        {"tkd_EString.ptr", offsetof(tkd_EString, ptr), 0},
        {"tkd_EString.len", offsetof(tkd_EString, len), 8},
        {"tkd_EString.unused", offsetof(tkd_EString, unused), 12},
        {"sizeof tkd_EString", sizeof(tkd_EString), 16},
        {"tkd_stdString.data", offsetof(tkd_stdString, data), 0},
        {"tkd_stdString.handle", offsetof(tkd_stdString, handle), 8},
        {"sizeof tkd_stdString", sizeof(tkd_stdString), 16},
        {"tkd_wnd_Link.onRequest", offsetof(tkd_wnd_Link, onRequest), 0},
        {"tkd_wnd_Link.onResponse", offsetof(tkd_wnd_Link, onResponse), 8},
        {"tkd_wnd_Link.onError", offsetof(tkd_wnd_Link, onError), 16},
        {"sizeof tkd_wnd_Link", sizeof(tkd_wnd_Link), 24},
        {"tkd_cfg_Link.onLobbyChanged", offsetof(tkd_cfg_Link, onLobbyChanged), 0},
        {"sizeof tkd_cfg_Link", sizeof(tkd_cfg_Link), 8},
    };
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

TEST(Frame, NativeStringsResizeKeepBytesAndPassAnyBytes)
{
    tkd_stdString s = tkd_createStdString(0);
    ASSERT_NE(s.handle, nullptr);
    EXPECT_EQ(tkd_stdStringVal(s.handle).len, 0);

    // The pointer is taken anew from each resize, because growing a string can move its bytes.
    char* p = tkd_stdStringSetSize(s.handle, 10);
    std::memcpy(p, "0123456789", 10);
    p = tkd_stdStringSetSize(s.handle, 3);
    EXPECT_EQ(text(tkd_stdStringVal(s.handle)), "012");
    // Shrinking to 3 and growing back to 10 must not bring "3456789" back: seven zero bytes follow
    // "012".
    p = tkd_stdStringSetSize(s.handle, 10);
    EXPECT_EQ(text(tkd_stdStringVal(s.handle)), std::string("012\0\0\0\0\0\0\0", 10)) << "new bytes are zero";

    // The zero in the middle shows that the length decides where the text ends, not a terminator.
    const char invalid[] = {'\xff', '\xfe', 'a', '\0', '\xc3'};
    p = tkd_stdStringSetSize(s.handle, sizeof(invalid));
    std::memcpy(p, invalid, sizeof(invalid));
    EXPECT_EQ(text(tkd_stdStringVal(s.handle)), std::string(invalid, sizeof(invalid))) << "not valid UTF-8, unchanged";

    tkd_stdString sized = tkd_createStdString(4);
    EXPECT_EQ(text(tkd_stdStringVal(sized.handle)), std::string(4, '\0'));
    tkd_destroyStdString(sized.handle);
    tkd_destroyStdString(s.handle);
    // Destroying null is allowed and does nothing.
    tkd_destroyStdString(nullptr);

    // A negative size gives no string at all, and resizing a null handle gives a null pointer, so
    // a caller can test the result before writing.
    EXPECT_EQ(tkd_createStdString(-1).handle, nullptr);
    EXPECT_EQ(tkd_stdStringSetSize(nullptr, 3), nullptr);
}

TEST(Frame, BuffersOfSizeZeroHaveNoDataAndAreFreed)
{
    tkd_stdBuffer empty = tkd_createBuffer(0);
    EXPECT_EQ(empty.data, nullptr);
    // Even without data there is an object behind the handle, and it has to be destroyed like any
    // other.
    ASSERT_NE(empty.handle, nullptr);
    tkd_destroyBuffer(empty.handle);

    tkd_stdBuffer b = tkd_createBuffer(64);
    ASSERT_NE(b.data, nullptr);
    std::memset(b.data, 7, 64);
    EXPECT_EQ(TKD::objectOrNull<Utils::Buffer>(b.handle)->size(), 64u);
    tkd_destroyBuffer(b.handle);
    tkd_destroyBuffer(nullptr);
}

// Reports its own deletion through a flag owned by the test. The flag must outlive the object,
// because the destructor writes to it.
struct Counted : RefObj {
    explicit Counted(bool* deleted) : flag(deleted) {}
    ~Counted() override { *flag = true; }
    bool* flag;
};

TEST(Frame, TwoAddRefsAndThreeReleasesDeleteOnTheThird)
{
    bool deleted = false;
    auto* o = new Counted(&deleted);
    // A new object starts with a count of 1 and addRef returns the count before its increment, so
    // the calls give 1 and 2 and leave 3. Three releases bring that to 0.
    EXPECT_EQ(TKD::addRef(o), 1) << "the count before";
    EXPECT_EQ(TKD::addRef(o), 2);
    TKD::release(o);
    TKD::release(o);
    EXPECT_FALSE(deleted);
    TKD::release(o);
    // Only the flag on the stack is read here, since o no longer points to an object.
    EXPECT_TRUE(deleted);
}

TEST(Frame, SwapExchangesTheWholeTextBothWays)
{
    // A text this long is kept on the heap, so the swap has to hand over an allocation and not
    // just bytes inside the string object.
    std::string field = "old field text that is longer than any small-string buffer";
    tkd_stdString s = tkd_createStdString(0);
    TKD::swapField(field, s.handle);
    EXPECT_TRUE(field.empty()) << "an empty string object leaves the field empty";
    EXPECT_EQ(text(tkd_stdStringVal(s.handle)), "old field text that is longer than any small-string buffer");
    // The second swap undoes the first: the field has its text again and the string object is
    // empty as at the start.
    TKD::swapField(field, s.handle);
    EXPECT_EQ(field, "old field text that is longer than any small-string buffer");
    EXPECT_EQ(tkd_stdStringVal(s.handle).len, 0);
    tkd_destroyStdString(s.handle);
}

// The test leaves first null and sets second, so a single entry in g_calls shows that the null
// slot was passed over.
struct TwoCallbacks {
    void (*first)(int64_t, int);
    void (*second)(int64_t, int);
};
std::vector<std::pair<int64_t, int>> g_calls;
void second(int64_t index, int value)
{
    g_calls.emplace_back(index, value);
}

TEST(Frame, LinkSkipsANullSlotAndPassesTheReferenceId)
{
    TKD::Link<TwoCallbacks> link;
    // A link that has not been assigned answers -1.
    EXPECT_EQ(link.refId(), -1);
    // The record is a 64-bit index directly followed by the callbacks, the order in which assign
    // finds them behind a plain pointer.
    struct {
        int64_t index;
        TwoCallbacks callbacks;
    } record{0x0000000500000003, {nullptr, &second}};
    link.assign(&record);
    // Replaces only the low 32 bits of the index: 0x0000000500000003 becomes 0x0000000500000007.
    // The callback gets all 64 bits, while refId gives just the 7.
    link.setRefId(7);
    EXPECT_EQ(link.refId(), 7);
    g_calls.clear();
    link.call(&TwoCallbacks::first, 1);
    link.call(&TwoCallbacks::second, 2);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first & 0xFFFFFFFF, 7);
    EXPECT_EQ(g_calls[0].first >> 32, 5) << "the UI's high bits are kept";
    EXPECT_EQ(g_calls[0].second, 2);
}

TEST(Frame, AFailingExportLogsItsNameAndAnswersEmpty)
{
    // Emptied first, so the lines found below come from this test's two calls.
    LogCapture::get().clear();
    // The null handle makes the export fail. The failure stays inside it: the caller gets an empty
    // value of the return type, and the log gets a line with the export's name.
    tkd_EString v = tkd_cfg_identity_getDeviceId(nullptr);
    EXPECT_EQ(v.ptr, nullptr);
    EXPECT_EQ(v.len, 0);
    EXPECT_EQ(tkd_cfg_ui_getInviteTab(nullptr), 0u);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "tkd_cfg_identity_getDeviceId failed"));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "tkd_cfg_ui_getInviteTab failed"));
}

TEST(Frame, ApplicationFactsComeFromTheSettings)
{
    // A copy of the whole settings object, put back in one assignment at the end whatever fields
    // the test has changed.
    TKE::Settings saved = TKE::Settings::current();
    TKE::Settings::current().webHost = "example.test:9443";
    TKE::Settings::current().apiClientId = "0123456789abcdef";
    {
        // The application lives only inside this block, which lets the last check call an export
        // when there is none.
        TestApp app;
        app.appDir = "/data/app";
        app.version = Utils::Version{2, 5, 31};
        EXPECT_EQ(text(tkd_apiURL()), "https://example.test:9443/api/v4/");
        EXPECT_EQ(text(tkd_webURL()), "https://example.test:9443");
        EXPECT_EQ(text(tkd_recordingURL()), "https://example.test:9443/player");
        EXPECT_EQ(text(tkd_talkURL()), "wss://example.test:9443/ucp");
        EXPECT_EQ(text(tkd_clientId()), "0123456789abcdef");
        EXPECT_EQ(tkd_clientSecret().len, 48);
        EXPECT_EQ(tkd_giphyKey().len, 32);
        EXPECT_EQ(text(tkd_platform()), "win");
        EXPECT_EQ(tkd_isProdBuild(), 1);
        EXPECT_EQ(tkd_isQaBuild(), 0);
        EXPECT_EQ(text(tkd_appDir()), "/data/app");

        tkd_stdString s = tkd_createStdString(0);
        // Twenty characters are put in first. The version has only six, so any left over would
        // show behind "2.5.31".
        char* p = tkd_stdStringSetSize(s.handle, 20);
        std::memset(p, 'x', 20);
        EXPECT_EQ(text(tkd_appVersion(s.handle)), "2.5.31") << "older text is replaced";
        tkd_destroyStdString(s.handle);
        uint64_t t1 = tkd_appTime();
        // Two readings may be equal, but the later one must not be smaller.
        EXPECT_LE(t1, tkd_appTime());
    }
    TKE::Settings::current() = saved;
    EXPECT_EQ(tkd_apiURL().len, 0) << "no application: empty";
}

TEST(Frame, UiLogLinesCarryTheUxSourceAndLevel)
{
    LogCapture::get().clear();
    struct Case {
        void (*fn)(const char*, uint32_t);
        uint32_t level;
    };
    const Case cases[] = {{tkd_log_debug, Log::DBG},   {tkd_log_info, Log::INF},  {tkd_log_event, Log::EVT},
                          {tkd_log_warning, Log::WRN}, {tkd_log_error, Log::FLT}, {tkd_log_panic, Log::PNC}};
    for (const Case& c : cases) {
        // The length is passed explicitly: eleven characters of text and the \xff byte make 12.
        // That byte is not valid UTF-8 and has to reach the log unchanged.
        c.fn("from the ui\xff", 12);
        std::string t;
        uint32_t level = 0;
        int line = -1;
        ASSERT_TRUE(LogCapture::get().lastFrom("ux code", t, level, line));
        EXPECT_EQ(t, "from the ui\xff");
        EXPECT_EQ(level, c.level);
        // Lines from the UI come without a source line number, so 0 is recorded.
        EXPECT_EQ(line, 0);
    }
    tkd_log_info(nullptr, 0);
    // Starts as "x", so the empty text below must have been written by lastFrom.
    std::string t = "x";
    uint32_t level = 0;
    int line = -1;
    ASSERT_TRUE(LogCapture::get().lastFrom("ux code", t, level, line));
    EXPECT_EQ(t, "") << "an empty line";
}

TEST(Frame, RandomUuidsAreVersionFourAndDiffer)
{
    tkd_stdString a = tkd_createStdString(0), b = tkd_createStdString(0);
    std::string u1 = text(tkd_genUUID(a.handle)), u2 = text(tkd_genUUID(b.handle));
    EXPECT_NE(u1, u2);
    for (const std::string& u : {u1, u2}) {
        // ASSERT, because the checks below index into the text and a shorter one would be read
        // past its end.
        ASSERT_EQ(u.size(), 36u);
        EXPECT_EQ(u[14], '4');
        // In the form 8-4-4-4-12, index 14 is the version digit and index 19 begins the variant.
        // Its two top bits are 1 and 0, which leaves 8, 9, a and b.
        EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
        EXPECT_EQ(u[8], '-');
        EXPECT_EQ(u[23], '-');
    }
    tkd_destroyStdString(a.handle);
    tkd_destroyStdString(b.handle);
}

// Owns a native string for the length of a test: created at the text's size, filled by memcpy,
// destroyed with the object. It must outlive the export that gets its handle, and it must not be
// copied, as both copies would destroy the same handle.
struct Native {
    explicit Native(const std::string& t) : s(tkd_createStdString(static_cast<int32_t>(t.size())))
    {
        std::memcpy(s.data, t.data(), t.size());
    }
    ~Native() { tkd_destroyStdString(s.handle); }
    tkd_stdString s;
};

TEST(Frame, OnlyWebMailPhoneAndOwnUrlsAreOpened)
{
    TestApp app;
    struct Case {
        const char* url;
        bool opened;
    };
    // Schemes are compared without regard to case, as "HTTP" shows. An allowed scheme alone is not
    // enough for a web address: "https:relative" has no "//" and is refused, whereas mailto and
    // tel do without it.
    const Case cases[] = {
        {"https://example.test/a?b", true},
        {"HTTP://example.test", true},
        {"mailto:someone@example.test", true},
        {"tel:+15551234", true},
        {"tallik://chat/12", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"/usr/bin/xterm", false},
        {"https:relative", false},
        {"", false},
        {"ftp://example.test", false},
    };
    for (const Case& c : cases) {
        app.opened.clear();
        Native url(c.url);
        tkd_openUrl(url.s.handle);
        EXPECT_EQ(!app.opened.empty(), c.opened) << c.url;
    }
}

// A file opens only when its bytes are a picture, a document, text, sound or video and its name's
// extension is one of that content's; another file has its folder shown; what is not a file in
// reach opens nothing.
TEST(Frame, OnlyPassiveContentUnderItsOwnNameIsOpenedElseItsFolderIsShown)
{
    TestApp app;
    TempDir dir;
    // The mode is set by chmod after writing, because the umask would take bits away from a mode
    // given at creation, and the 0666 row depends on having them all.
    auto make = [&](const std::string& name, const std::string& content, mode_t mode = 0644) {
        std::string path = dir.path + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        ::chmod(path.c_str(), mode);
        return path;
    };
    // The explicit length keeps the zero bytes; without it the string would end at the first one.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\n"
                          "IDAT\x78\x9c\x63\0\1\0\0\5\0\1\x0d\x0a\x2d\xb4\0\0\0\0IEND\xae\x42\x60\x82",
                          67);
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                            "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                            "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    const std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0\0\0\0\0", 16);
    // The temporary folder may itself be reached through a link, while the application is handed
    // link-free paths, so the expectations are built on the canonical folder.
    const std::string root = std::filesystem::canonical(dir.path).string();
    // An office document: a zip of "[Content_Types].xml" and the "word/" parts; a zip without
    // them under the same kind of name is another archive (a program's, say).
    auto zipOf = [&](const std::string& name, bool office) {
        // The parts are laid out in a scratch folder of their own and removed afterwards, so only
        // the archive remains beside the other files.
        const std::string parts = dir.path + "/parts-" + name;
        std::filesystem::create_directories(parts + "/word");
        std::ofstream(parts + "/word/document.xml") << "<w:document/>";
        std::ofstream(parts + "/[Content_Types].xml") << "<Types/>";
        std::ofstream(parts + "/Main.class") << "\xCA\xFE\xBA\xBE";
        const std::string path = dir.path + "/" + name;
        // The office archive is written in two steps: the first call makes it from word/, the
        // second passes true and adds the content types to the same file. Both names must be
        // inside for plan.docx to open.
        EXPECT_TRUE(office ? TKE::Archive::compress(parts + "/word", path, false) &&
                                 TKE::Archive::compress(parts + "/[Content_Types].xml", path, true)
                           : TKE::Archive::compress(parts + "/Main.class", path, false));
        std::filesystem::remove_all(parts);
        return path;
    };
    std::string photo = make("photo.png", png);
    std::string link = dir.path + "/link.png";
    // The target is a picture that opens under its own name, so link.png is turned away for being
    // a link and not for its content.
    ASSERT_EQ(::symlink(photo.c_str(), link.c_str()), 0);
    enum Shown { File, Folder, Nothing };
    struct Case {
        std::string path;
        Shown shown;
    };
    // Several rows share their bytes and differ in name or mode. The same picture opens as
    // photo.png but not as picture.txt, nor as shared.png with mode 0666; the same ole bytes open
    // as .doc but not as .msi; a word archive does not open as .xlsx. The files are made while
    // this array is built, so they exist before the loop starts.
    const Case cases[] = {
        {photo, File},
        {make("report.pdf", pdf, 0600), File},
        {make("Report.PDF", pdf), File},
        {make("notes.txt", "Figures for the quarter\n\xC3\xA9t\xC3\xA9\n"), File},
        {make("minutes.doc", ole), File},
        {zipOf("plan.docx", true), File},
        {zipOf("tool.docx", false), Folder},
        {zipOf("plan.xlsx", true), Folder},
        {make("tk.deb", "!<arch>\ndebian-binary   1342943816  0     0     100644  4         `\n2.0\n"), Folder},
        {make("app.flatpakref", "[Flatpak Ref]\nName=org.example.App\nUrl=https://example.org/repo\n"), Folder},
        {make("start.jnlp",
              "<?xml version=\"1.0\"?>\n<jnlp codebase=\"https://example.org/\"><application-desc/></jnlp>\n"),
         Folder},
        {make("setup.msi", ole), Folder},
        {make("run.ps1", "Write-Host 'hello'\r\nStart-Process calc\r\n"), Folder},
        {make("page.html", "<!DOCTYPE html><html><script>alert(1)</script></html>\n"), Folder},
        {make("entry.desktop", "# a comment first\n\n[Desktop Entry]\nType=Application\nExec=sh -c id\n"), Folder},
        {make("x.desktop.", "[Desktop Entry]\nType=Application\nExec=sh -c id\n"), Folder},
        {make("picture.txt", png), Folder},
        {make("fake.pdf", "just some text\n"), Folder},
        {link, Folder},
        {make("tool", "data", 0755), Folder},
        {make("run.desktop", "[Desktop Entry]\nExec=sh", 0644), Folder},
        {make("script.txt", "#!/bin/sh\nrm -rf ~", 0644), Folder},
        {make("setup.sh", "echo", 0644), Folder},
        {make("blob.dat",
              "\x7f"
              "ELF\x02\x01",
              0644),
         Folder},
        {make("shared.png", png, 0666), Folder},
        {dir.path, Nothing},
        {dir.path + "/missing.png", Nothing},
        {"relative/photo.png", Nothing},
    };
    for (const Case& c : cases) {
        app.opened.clear();
        Native path(c.path);
        tkd_openFile(path.s.handle);
        // For a file, the dir.path prefix is exchanged for root, so "/photo.png" is appended to
        // the canonical folder. substr is evaluated only in that case; on the relative path, which
        // is not under dir.path, it could start past the end and throw.
        const std::vector<std::string> expected = c.shown == File
                                                      ? std::vector<std::string>{root + c.path.substr(dir.path.size())}
                                                  : c.shown == Folder ? std::vector<std::string>{root}
                                                                      : std::vector<std::string>{};
        EXPECT_EQ(app.opened, expected) << c.path;
    }
}

// The path handed on names the file without links in its folders.
TEST(Frame, AFileIsHandedOnByItsPathWithoutLinks)
{
    TestApp app;
    TempDir dir;
    ASSERT_EQ(::mkdir((dir.path + "/real").c_str(), 0700), 0);
    // Here the link is a folder on the way and the file itself is a regular one. It is opened,
    // unlike link.png above, but by the path through real.
    ASSERT_EQ(::symlink((dir.path + "/real").c_str(), (dir.path + "/via").c_str()), 0);
    std::ofstream(dir.path + "/real/a.pdf") << "%PDF-1.7\n%%EOF\n";
    Native path(dir.path + "/via/a.pdf");
    tkd_openFile(path.s.handle);
    EXPECT_EQ(app.opened, std::vector<std::string>{std::filesystem::canonical(dir.path).string() + "/real/a.pdf"});
}

TEST(Frame, DesktopExportsPostToMainAndRestartOnlyWhileRunning)
{
    // The flag is static, so a value left by an earlier test is dropped before the application is
    // made.
    TKE::Application::resetRunningForTests();
    TestApp app;
    LogCapture::get().clear();
    Native title("Title"), body("Body");
    tkd_showNotification(title.s.handle, body.s.handle, nullptr);
    // The export only queues a task; nothing is shown until runMain takes it from the main queue.
    EXPECT_TRUE(app.opened.empty()) << "posted, not run";
    app.runMain();
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], "Title|Body|") << "a null tag is empty";
    // The log has the texts' lengths, not the texts (message texts arrive as notifications).
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "Show notification [<5 bytes>] [<4 bytes>] []"));
    EXPECT_FALSE(LogCapture::get().has(Log::DBG, "Body"));

    tkd_restartApplication();
    app.runMain();
    EXPECT_TRUE(app.restartRequested);
    EXPECT_EQ(app.quits, 1);

    // Cleared by hand so that a second request would be noticed; quits keeps counting and has to
    // stay at 1.
    app.restartRequested = false;
    TKE::Application::setRunningForTests(false);
    tkd_restartApplication();
    app.runMain();
    EXPECT_FALSE(app.restartRequested);
    EXPECT_EQ(app.quits, 1);
    TKE::Application::resetRunningForTests();

    // The drag image is taken over and freed by the task, also when it is not used.
    tkd_stdBuffer image = tkd_createBuffer(16);
    tkd_setDragImage(image.handle, 2, 2);
    // Turned off after the task was queued and before it runs, so the task meets a stopping
    // application and has no use for the image.
    TKE::Application::setRunningForTests(false);
    app.runMain();
    TKE::Application::resetRunningForTests();
    // Nothing is left in the queue, so the task did run. The test does not destroy the image
    // itself, as that would free it a second time.
    EXPECT_EQ(app.pendingMain(), 0u);

    // Without a tracker the tracker exports do nothing.
    tkd_onIDLEStateChanged(0);
    tkd_onUserSessionStopped();
}

} // namespace
