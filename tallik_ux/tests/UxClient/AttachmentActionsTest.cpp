// Open, save and drag of a message's attachment through the exports: at once when the cached file
// is there, otherwise once its download (here the sender's own copy) has ended, with one pending
// action per attachment.
#include "UxClient/UxClientWorld.h"
#include "TKD/Handle.h"

#include "TestSupport/FileBytes.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentDownloader.h"
#include "ZAZ/UI/Attachments/AttachmentUploader.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"
#include "ZAZ/UxChatsList.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>
#include <fstream>

using namespace UxClientTest;
using TestSupport::readFile;

namespace {

// The id reappears in decimal in the cache file's name and as the value of a drag that waited for
// its download.
constexpr uint64_t kMessageId = 0x6000000100000002ull;

// Creates missing folders and replaces what the file held. Writing to a path below cachePath()
// therefore turns the cache path itself into a folder, which one test uses to block it.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The write faults told while it lives, from any thread.
class ToldFaults {
public:
    ToldFaults()
    {
        // Faults left from earlier work are dropped before the listener is set, so that a test
        // counts what it caused itself.
        Utils::WriteFaults::instance().clear();
        Utils::WriteFaults::instance().setListener([this](const Utils::WriteFaults::Fault& f) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_told.push_back(f);
        });
    }
    // The listener captures this, so it must be removed before the mutex and the vector are gone.
    ~ToldFaults() { Utils::WriteFaults::instance().setListener(nullptr); }
    // Returns a copy made under the lock, since a report may come from the copying thread while
    // the test reads.
    std::vector<Utils::WriteFaults::Fault> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_told;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Utils::WriteFaults::Fault> m_told;
};

// Fixture with a client and a file that plays the sender's own copy. Tests call makeMessage when
// their name and source are final, and then use the exports with index 0, the message's one
// attachment.
class AttachmentActions : public UxClientWorld {
protected:
    void SetUp() override
    {
        UxClientWorld::SetUp();
        createClient();
        source = dir.path + "/own/" + name;
        writeFile(source, content);
    }
    void TearDown() override
    {
        // Drops the reference on the UI thread, where the message was made, while the client still
        // exists.
        onUi([&] { message = nullptr; });
        UxClientWorld::TearDown();
    }
    // An own message with one attachment whose sender's copy is source.
    void makeMessage()
    {
        onUi([&] {
            message = makeRef<ZAZ::UI::AMessage>(kMessageId);
            // The text is put together from name and content as they are at this moment, so a test
            // that wants another file name must change it first. With the defaults it has the name
            // report.pdf and the size 43.
            message->meta = R"({"type":"attachment","atype":"file","status":"ready","name":")" + name + R"(","size":)" +
                            std::to_string(content.size()) + R"(,"sid":"s1"})";
            auto data = std::make_unique<ZAZ::UI::UploaderAppData>();
            data->paths = {{source, ""}};
            message->uploaderData = std::move(data);
        });
    }
    std::string cachePath() const
    {
        // Must match the path the client computes: the decimal message id, the attachment index
        // and the extension of the attachment's name. For the defaults that is
        // 6917529031936049154_0.pdf.
        return app->appDir + "/tmp/attachments/" + std::to_string(kMessageId) + "_0" +
               std::filesystem::path(name).extension().string();
    }
    // A download record with flags 3 marks success, while a failed one ends with 2. A failure
    // therefore shows here as a wait that runs out and returns false.
    bool downloadEnded()
    {
        return until([] {
            for (const Seen& s : Recorder::get().all())
                if (s.what == "download" && s.flags == 3) return true;
            return false;
        });
    }
    size_t opened(const std::string& path) const
    {
        return static_cast<size_t>(std::count(app->opened.begin(), app->opened.end(), path));
    }

    std::string name = "report.pdf";
    std::string content = "%PDF-1.4\nattachment bytes 0123456789\n%%EOF\n";
    std::string source;
    ZAZ::UI::AMessage::Ptr message;
};

TEST_F(AttachmentActions, AFileAlreadyCachedOpensAtOnceWithoutADownload)
{
    makeMessage();
    writeFile(cachePath(), content);
    tkd_zaz_DownloaderInfo info{};
    onUi([&] {
        tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
        // Asked in the same UI job as the open, so state 0 means that no downloader was started,
        // not that one had already finished.
        info = tkd_zaz_cli_downloaderInfo(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
    });
    settle();
    EXPECT_EQ(opened(cachePath()), 1u);
    EXPECT_EQ(info.state, 0u) << "no downloader";
    EXPECT_EQ(info.bytesReceived, 0u);
    EXPECT_TRUE(ux().attachmentActions().empty());
}

TEST_F(AttachmentActions, OpeningTwiceBeforeTheDownloadEndsKeepsOneEntryAndOpensOnce)
{
    makeMessage();
    size_t entries = 0;
    onUi([&] {
        tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
        tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
        // Read before the UI thread can handle the end of the download. The second open found the
        // entry of the first and added none.
        entries = ux().attachmentActions().size();
    });
    EXPECT_EQ(entries, 1u);
    ASSERT_TRUE(downloadEnded());
    settle();
    EXPECT_EQ(readFile(cachePath()), content) << "the download was renamed to the cache path";
    // The data is collected under the .tmp name and renamed at the end, so the cache path does not
    // show a half-written file.
    EXPECT_FALSE(std::filesystem::exists(cachePath() + ".tmp"));
    EXPECT_EQ(opened(cachePath()), 1u);
    EXPECT_TRUE(ux().attachmentActions().empty());
    tkd_zaz_DownloaderInfo info{};
    // Zeros again, this time because the downloader is gone after its end. The progress callback
    // is the place where the final size can be seen.
    onUi([&] { info = tkd_zaz_cli_downloaderInfo(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0); });
    EXPECT_EQ(info.state, 0u) << "the finished downloader was removed";
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u);
    for (const Seen& s : Recorder::get().all())
        if (s.what == "download" && s.flags == 3) {
            EXPECT_EQ(s.object, static_cast<void*>(message.get()));
            EXPECT_EQ(s.value, content.size());
        }
}

TEST_F(AttachmentActions, SaveReplacesTheTargetOnceTheDownloadEnds)
{
    makeMessage();
    const std::string target = dir.path + "/saved/report.pdf";
    writeFile(target, "older and longer content of the user's file");
    onUi([&] {
        NativeText path(target);
        tkd_zaz_cli_saveAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0, path.handle());
    });
    ASSERT_TRUE(downloadEnded());
    // The copy runs on a thread of its own: bounded wait for its rename.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(target) != content && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(opened(cachePath()), 0u);
}

// A save to a folder that takes no writes: the download still fills the cache, the person's file
// keeps what it had, and the person is told once which file could not be saved and why.
TEST_F(AttachmentActions, ASaveThatCannotBeWrittenIsToldOnce)
{
    const int errors[] = {ENOSPC, EDQUOT, EACCES};
    for (const int error : errors) {
        SCOPED_TRACE(error);
        Recorder::get().clear();
        // Without this the second round would find the file of the first in the cache and start no
        // download.
        std::filesystem::remove(cachePath());
        // Held in an optional so that the listener can be removed before the round ends, and the
        // next round starts with an empty one.
        std::optional<ToldFaults> faults(std::in_place);
        makeMessage();
        const std::string folder = dir.path + "/full-" + std::to_string(error);
        const std::string target = folder + "/report.pdf";
        // The user's file has to be written before the failures are switched on for its folder.
        writeFile(target, "the user's own file");
        Utils::SafeFile::failWritesUnder(folder, error);
        onUi([&] {
            NativeText path(target);
            tkd_zaz_cli_saveAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0, path.handle());
        });
        // The download succeeds, because the cache lies outside the failing folder. Just the copy
        // to the target fails.
        ASSERT_TRUE(downloadEnded());
        // The copy runs on a thread of its own: bounded wait for its report.
        EXPECT_TRUE(until([&] { return !faults->all().empty(); }));
        Utils::SafeFile::failWritesUnder({}, 0);
        // The wait ended at the first report. This gives a second one time to arrive, so that the
        // count of 1 below means something.
        settle();
        EXPECT_EQ(readFile(cachePath()), content);
        EXPECT_EQ(readFile(target), "the user's own file");
        const auto told = faults->all();
        faults.reset();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].store, "the file (" + target + ")");
        EXPECT_EQ(told[0].error, error);
        EXPECT_EQ(told[0].kind, Utils::WriteFaults::Kind::File);
        onUi([&] { message = nullptr; });
    }
}

// A download that cannot take its place in the cache (here a folder holds the name): the open or
// save waiting for it does nothing, the download ends as failed, and the person is told once.
TEST_F(AttachmentActions, ADownloadThatCannotEnterTheCacheIsToldAndEndsAsFailed)
{
    const bool saves[] = {false, true};
    for (const bool save : saves) {
        SCOPED_TRACE(save ? "save" : "open");
        Recorder::get().clear();
        std::optional<ToldFaults> faults(std::in_place);
        // Puts a non-empty folder where the cached file belongs. The download can fill its .tmp
        // file, but that file cannot be renamed over the folder.
        writeFile(cachePath() + "/occupied", "x");
        makeMessage();
        const std::string target = dir.path + "/saved-" + std::to_string(save) + "/report.pdf";
        onUi([&] {
            if (save) {
                NativeText path(target);
                tkd_zaz_cli_saveAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0, path.handle());
            } else {
                tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
            }
        });
        ASSERT_TRUE(until([] {
            for (const Seen& s : Recorder::get().all())
                if (s.what == "download" && s.flags == 2) return true;
            return false;
        }));
        // Gives a late success record, an opened file or a second report the time to show up
        // before their absence is checked.
        settle();
        const auto told = faults->all();
        faults.reset();
        for (const Seen& s : Recorder::get().all()) EXPECT_FALSE(s.what == "download" && s.flags == 3) << "finished";
        EXPECT_EQ(opened(cachePath()), 0u);
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_FALSE(std::filesystem::exists(cachePath() + ".tmp"));
        EXPECT_TRUE(ux().attachmentActions().empty());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].store, "the file (" + cachePath() + ")");
        // Any error number will do, since it depends on how the system refuses to replace a folder
        // with a file.
        EXPECT_NE(told[0].error, 0);
        // The cache path is a folder here, so it needs remove_all. The next round sets up its own.
        std::filesystem::remove_all(cachePath());
        onUi([&] { message = nullptr; });
    }
}

TEST_F(AttachmentActions, DragWaitsForTheDownloadAndFinishesItsDragTask)
{
    makeMessage();
    // Registered before the download starts, so that its end can be passed on to the task. The id
    // and index tie it to this attachment.
    const uint32_t task = TKD::DLTasks::add(kMessageId, 0);
    onUi([&] { tkd_zaz_cli_tryStartDragAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0); });
    ASSERT_TRUE(downloadEnded());
    settle();
    ASSERT_EQ(Recorder::get().count("drag report.pdf"), 1u);
    for (const Seen& s : Recorder::get().all()) {
        if (s.what == "drag report.pdf") {
            EXPECT_EQ(s.value, kMessageId) << "the drag waits for this message's download";
        }
    }
    EXPECT_EQ(dragOut.lastPath, cachePath());
    EXPECT_EQ(TKD::DLTasks::state(task), 1) << "the drag task learnt of the download's success";
    TKD::DLTasks::remove(task);

    Recorder::get().clear();
    // The file is in the cache now, so the drag has no download to wait for. The record then has 0
    // in place of the message id.
    onUi([&] { tkd_zaz_cli_tryStartDragAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0); });
    settle();
    for (const Seen& s : Recorder::get().all()) {
        if (s.what == "drag report.pdf") {
            EXPECT_EQ(s.value, 0u) << "a cached file drags at once";
        }
    }
}

TEST_F(AttachmentActions, AnExecutableAttachmentIsNotHandedToTheDesktop)
{
    // Changed before makeMessage, which puts the name into the meta. The cached file gets the
    // extension .sh from it too.
    name = "run.sh";
    source = dir.path + "/own/" + name;
    writeFile(source, "#!/bin/sh\necho hi\n");
    makeMessage();
    onUi([&] { tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0); });
    ASSERT_TRUE(downloadEnded());
    settle();
    // The refusal concerns the opening alone: the file is still downloaded and kept in the cache.
    EXPECT_TRUE(std::filesystem::exists(cachePath()));
    EXPECT_EQ(opened(cachePath()), 0u);
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "open refused"));
}

TEST_F(AttachmentActions, AnIndexOutsideTheListsDoesNothing)
{
    makeMessage();
    onUi([&] {
        // The message has one attachment, so 0 is its one good index. Both 3 and kQuotedBase lie
        // outside and must leave no pending action.
        tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 3);
        tkd_zaz_cli_openAttachment(client, TKD::handleOf<tkd_zaz_msg>(message.get()),
                                   ZAZ::UI::AttachmentDownloader::kQuotedBase);
    });
    settle();
    EXPECT_TRUE(ux().attachmentActions().empty());
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Bad attachment index 3"));
}

// An upload that never transfers: its items and counters only.
class IdleUploader : public ZAZ::UI::AttachmentUploader {
public:
    using AttachmentUploader::AttachmentUploader;
    // With nothing transferred, the counters change just when the test calls the client's upload
    // callbacks itself.
    void run() override {}
    void stop() override {}
};

TEST_F(AttachmentActions, UploaderInfoChecksItsIndexAndUploadCallbacksCarryStatusOne)
{
    makeMessage();
    // Starts with ones, so that the zeros below must have been written by the export.
    tkd_zaz_UploaderInfo none{1, 1};
    onUi([&] { none = tkd_zaz_cli_uploaderInfo(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0); });
    EXPECT_EQ(none.bytesSent, 0u) << "no upload: zeros";
    EXPECT_EQ(none.totalBytes, 0u);

    RefObj::Ptr<IdleUploader> upload;
    RefObj::Ptr<ZAZ::UI::TransactionAction> action;
    tkd_zaz_UploaderInfo first{}, beyond{1, 1};
    onUi([&] {
        auto* chat =
            TKD::objectOrNull<ZAZ::UI::AChat>(tkd_zaz_chl_startPrivateChat(TKD::handleOf<tkd_zaz_chl>(ux().chatsList()),
                                                                           4242));
        action = makeRef<ZAZ::UI::TransactionAction>(chat, message.get(), false);
        upload = makeRef<IdleUploader>(ux().netClient(), action.get());
        ZAZ::UI::SendMessageRequest::Attachment a;
        a.path = source;
        a.name = name;
        upload->start({a});
        // From here the client can find the upload by its message. The two info calls that follow
        // depend on it: index 0 is the one item, index 1 is past the end.
        ux().addUploader(upload.get());
        first = tkd_zaz_cli_uploaderInfo(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 0);
        beyond = tkd_zaz_cli_uploaderInfo(client, TKD::handleOf<tkd_zaz_msg>(message.get()), 1);
        ux().onUploadProgress(upload.get(), 5);
        ux().onUploadFailed(upload.get(), 0, 0, "");
        ux().onUploadFinished(upload.get());
    });
    EXPECT_EQ(first.totalBytes, content.size());
    EXPECT_EQ(first.bytesSent, 0u);
    EXPECT_EQ(beyond.bytesSent, 0u) << "an index beyond the items reads as zeros";
    EXPECT_EQ(beyond.totalBytes, 0u);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "upload item 1 out of 1"));

    std::vector<std::pair<uint32_t, uint64_t>> uploads;
    for (const Seen& s : Recorder::get().all())
        if (s.what == "upload") {
            EXPECT_EQ(s.object, static_cast<void*>(message.get()));
            uploads.emplace_back(s.flags, s.value);
        }
    // Each pair is flags and value. The flags are 1 in all three, so failure and completion differ
    // from progress by the value alone: 5, then 0, then the full 43 bytes.
    const std::vector<std::pair<uint32_t, uint64_t>> expected = {{1, 5}, {1, 0}, {1, content.size()}};
    EXPECT_EQ(uploads, expected) << "progress, failure (0), completion (the total)";
    onUi([&] {
        // The client lets go of the upload first. The references follow on the UI thread, the
        // upload before the action, because the upload was built on a plain pointer to that
        // action.
        ux().onUploaderFinished(upload.get());
        upload = nullptr;
        action = nullptr;
    });
}

} // namespace
