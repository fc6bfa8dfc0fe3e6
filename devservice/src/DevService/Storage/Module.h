#pragma once
// DevService::Storage::Module: the service's file storage on its own loopback HTTPS origin:
// multipart uploads into a user's container (blobs under random 128-bit SIDs, size capped; the
// body is spooled to disk as it arrives, parsed and written off the I/O thread),
// downloads by SID with a user's Bearer (byte ranges from an offset) and unauthorised public
// links. A file lives for the lifetime ("lifecycle_ttl") it was stored with: then neither reads
// it, and it is deleted. A second origin serves the public links too, as the target of the redirect knob.
// Each user's Bearer is kept only as its SHA-256. Handlers run on the server's I/O thread; the
// knobs and accessors below may be called from any thread while the server runs, or before
// start() from the creating thread, but not after stop().
#include "DevService/Server.h"
#include "DevService/Storage/Listener.h"
#include "DevService/Storage/Settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace DevService::Storage {

class Module {
public:
    Module(Server& server, Settings settings);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // What a client needs to reach a user's storage (a new Bearer at each call; earlier ones stay
    // valid until their lifetime, Settings::bearerLifetimeSec, is over).
    struct Credentials {
        std::string baseUrl;
        std::string containerSid;
        std::string bearer;
    };
    Credentials credentials(const std::string& user);

    // A file put into a user's container by the service itself (the container is made when
    // missing): its SID and public link.
    struct Stored {
        std::string sid, publishUri;
    };
    Stored put(const std::string& user, const std::string& name, const std::string& bytes);

    std::string baseUrl() const;
    // The second origin (redirect target), scheme, host and port.
    std::string otherOrigin() const;
    // Failed accepts of both origins (for tests).
    uint64_t acceptErrors() const;

    // How upload replies name the stored file.
    enum class UploadReply { Normal, WithoutFileSid, NestedFileSid };

    // Knobs for tests; each acts on the next request(s) it fits.
    void cutNextDownload(uint64_t afterBytes); // the body is cut after this many bytes
    void answerNextRangeWhole();               // the next Range request gets 200 and the whole file
    void failNext(int status, int count = 1);  // 401, 500 … to the next requests
    void stallNext(int count = 1);             // the next requests are never answered
    void redirectNextDownload();               // 302 to the file's public link on the other origin
    void setNextUploadReply(UploadReply kind);
    // The next count uploads are stored, but their answers wait for releaseHeldUploads.
    void holdNextUploads(int count = 1);
    // Sends the held upload answers (one whose body is still being stored goes once it is);
    // gives how many there were.
    size_t releaseHeldUploads();

    struct Logged {
        int origin = 0; // 0 the storage, 1 the other origin
        std::string method;
        std::string target;
        bool authorization = false;
        std::string range;
    };
    std::vector<Logged> requests() const;
    // Deletes a file (row and blob): its SID and public link no longer read it. On any thread.
    void revoke(const std::string& sid);
    // Moves the storage's clock ahead (files outlive their lifetime sooner) and prunes.
    void advanceClock(uint64_t seconds);
    // Path of a stored blob, for tests.
    std::optional<std::string> blobPath(const std::string& sid);

private:
    template <class F>
    auto onIo(F&& fn) const -> decltype(fn());
    void createSchema();
    // The storage's clock: Unix seconds, plus what advanceClock added.
    uint64_t now() const;
    // Drops the files past their lifetime (rows and blobs) and the expired Bearers; on the I/O thread.
    void pruneExpired();
    // On the I/O thread: the storage user's id and container, made when missing.
    std::pair<int64_t, std::string> storageUser(const std::string& user);
    // On the I/O thread: writes the blob and its row; throws std::runtime_error when it cannot.
    Stored storeFile(int64_t user, const std::string& container, const std::string& name, const std::string& bytes,
                     uint64_t ttl);
    // On the I/O thread: the row of a blob written; throws std::runtime_error when it cannot.
    Stored recordFile(int64_t user, const std::string& container, const std::string& name, const std::string& sid,
                      uint64_t size, uint64_t ttl);
    // What a worker made of an upload's body: its blob written (status 200), or why not.
    struct Prepared {
        int status = 0;
        std::string error, name, sid;
        uint64_t ttl = 0, size = 0;
    };
    // On a worker: parses the multipart body (spooled to bodyFile, or body) and writes the blob.
    Prepared prepareUpload(const std::string& bodyFile, std::string body, const std::string& boundary,
                           const std::string& container) const;
    void answer(int origin, const HttpRequest& req, Reply& res);
    bool knobAnswered(const HttpRequest& req, Reply& res, bool download);
    std::optional<int64_t> bearerUser(const HttpRequest& req);
    void upload(const HttpRequest& req, Reply& res);
    void download(const HttpRequest& req, const std::string& sid, Reply& res);
    void publicLink(const HttpRequest& req, const std::string& key, Reply& res);
    // Sets the file's bytes as the body, honouring "Range: bytes=N-" unless the knob says otherwise.
    void fileBody(const HttpRequest& req, const std::string& sid, uint64_t size, Reply& res);

    Server& m_server;
    Settings m_settings;
    std::string m_blobDir;
    std::unique_ptr<Listener> m_primary;
    std::unique_ptr<Listener> m_other;

    // Knob state and the test view; touched on the I/O thread.
    std::optional<uint64_t> m_cutAfter;
    bool m_wholeForRange = false;
    int m_failCount = 0;
    int m_failStatus = 0;
    int m_stallCount = 0;
    bool m_redirect = false;
    UploadReply m_uploadReply = UploadReply::Normal;
    int m_holdCount = 0;
    size_t m_heldInFlight = 0;     // held uploads whose body is still being stored
    size_t m_releasedInFlight = 0; // of those, released before they were stored
    std::vector<std::function<void()>> m_held;
    static constexpr size_t kMaxLog = 100000;
    std::vector<Logged> m_log;
    uint64_t m_clockAhead = 0;
};

// Installs the storage on server (call before server.start()). Keep the module until the server
// has stopped, and drop it before the server is destroyed.
std::shared_ptr<Module> install(Server& server, Settings settings = {});

} // namespace DevService::Storage
