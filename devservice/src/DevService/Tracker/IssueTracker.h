#pragma once
// DevService::Tracker::IssueTracker: the stand-in of the issue tracker on a second HTTPS listener
// of a DevService::Server (its certificates, its I/O thread, its store): POST /uploads.json takes
// a file (Basic user:key, application/octet-stream, exactly Content-Length bytes, at most the
// upload limit) and answers its token; POST /issues.json creates an issue naming known unused
// tokens. One request per connection. Knobs script the next replies; the test view lists the
// issues with their upload bytes. Knobs and views may be called from any thread while the server
// runs (they hop onto the I/O thread); destroy the tracker before the server.
#include "DevService/Listener.h"
#include "DevService/Server.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DevService::Tracker {

struct Settings {
    // The listener's port; 0: an ephemeral one.
    uint16_t port = 0;
    // The account of the Basic authorisation (development values of the local stand-in).
    std::string user = "tallik-reporter";
    std::string key = "dev0key042";
    // Uploads larger than this are refused with 413 before their body is read (from the
    // Content-Length), or as soon as a body without one passes it.
    uint64_t uploadLimit = 20000000;
    // The id of the first issue.
    int64_t firstIssueId = 57;
};

enum class UploadKnob {
    None,
    Refuse413BeforeBody,
    Refuse413AfterBody,
    Status500,
    EmptyObject,   // 201 {}
    UploadNoToken, // 201 {"upload":{}}
    NotJson,       // 201 with a text that is no JSON
    Silence,       // never answers
    CloseMidBody,  // closes after half of the body
    HeadThenDrop,  // a 201 head, part of its body, then the connection is cut
};

enum class IssueKnob { None, Status401, Status403, Status404, Status422, Status500, WithoutIssue };

class IssueTracker {
public:
    struct Upload {
        int64_t id = 0;
        std::string token;
        std::string bytes;
        std::string authorization;
    };
    struct Issue {
        int64_t id = 0;
        std::string body;            // the request body as sent
        std::vector<Upload> uploads; // named by the issue, in its order
    };

    IssueTracker(Server& server, Settings settings);
    ~IssueTracker();
    IssueTracker(const IssueTracker&) = delete;
    IssueTracker& operator=(const IssueTracker&) = delete;

    uint16_t port() const { return m_listener.port(); }
    // "https://127.0.0.1:<port>": the tracker URL setting of a client.
    std::string baseUrl() const;
    const Settings& settings() const { return m_settings; }

    // Knobs: the next count uploads or issue requests are answered so.
    void setNextUpload(UploadKnob knob, int count = 1);
    void setNextIssue(IssueKnob knob, int count = 1);
    void setUploadLimit(uint64_t bytes);

    // Test view.
    std::vector<Issue> issues() const;
    std::vector<Upload> uploads() const;
    std::vector<std::string> requestLog() const; // "METHOD /path" in order
    // Requests of the log that were answered, refused, cut or silenced.
    size_t requestsEnded() const;

    // I/O thread: the connection's steps.
    struct Head {
        std::string method, path, authorization, contentType;
        uint64_t contentLength = 0;
    };
    enum class BodyPlan { Read, RefuseBefore, CloseMidBody };
    // What to do with a request whose head arrived; fills res when refused before the body.
    BodyPlan planBody(const Head& head, HttpResponse& res);
    // The most body bytes a request may send, whatever its head announced (a chunked body has no
    // length); past it the request is refused with 413 as the body streams in.
    uint64_t bodyLimit(const Head& head) const;
    void refuseTooLarge(HttpResponse& res);
    void answer(const Head& head, const std::string& body, HttpResponse& res, bool& dropAfterHead);

private:
    template <class F>
    auto onIo(F&& fn) const -> decltype(fn());
    bool authorized(const Head& head, HttpResponse& res) const;
    BodyPlan planBodyOf(const Head& head, HttpResponse& res);
    void answerUpload(const Head& head, const std::string& body, HttpResponse& res, bool& dropAfterHead);
    void answerIssue(const Head& head, const std::string& body, HttpResponse& res);

    Server& m_server;
    Settings m_settings;
    Listener m_listener;
    std::vector<std::string> m_log;
    UploadKnob m_uploadKnob = UploadKnob::None;
    int m_uploadCount = 0;
    IssueKnob m_issueKnob = IssueKnob::None;
    int m_issueCount = 0;
    size_t m_ended = 0;
};

// "Basic " and the Base64 form of user, colon and key: the Authorization the tracker expects.
std::string basicAuthorization(const std::string& user, const std::string& key);

// Installs the tracker on server (before server.start()).
std::shared_ptr<IssueTracker> install(Server& server, Settings settings = {});

} // namespace DevService::Tracker
