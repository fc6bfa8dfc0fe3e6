#pragma once
// TKE::SchemeHandler: turns the program's links into actions of the signed-in user. A "tel:" link
// (also after "tallik://") opens the phone tab with the number; "tallik://-t%20<id>" fetches the
// shared configuration <id> from the web API and starts the call, video call, meeting call,
// private chat or user card it names. The actions are user-session tasks: they wait for a session.
// At most one fetch runs at a time; a link that comes meanwhile is dropped. A call, video call or
// meeting call waits for the confirmation hook's yes when one is set.
// One per process (bindInstance), owned by the C interface. Thread: processCommandLine and stop
// from any thread (they post); the slot and the fetch on the handler's loop; releaseInstance on
// the main thread after the loop has ended.
#include "ASIO/BaseHTTPLoader.h"
#include "RefObj.h"
#include "TKE/SharedConfig.h"
#include "TKE/UI/UserSessionTask.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace TKE {

class SchemeHandler : public std::enable_shared_from_this<SchemeHandler> {
public:
    // The fetch of one shared configuration.
    class SharedConfigRequest : public ASIO::BaseHTTPLoader {
    public:
        static constexpr uint32_t kReadBuffer = 4096;
        static constexpr uint32_t kIOTimeoutSec = 10;

        SharedConfigRequest(SchemeHandler* handler, ASIO::EventLoop& loop);
        ~SharedConfigRequest() override;
        void onStateChanged() override;

        // Cleared when the handler lets go of the request.
        SchemeHandler* handler;
    };

    // What a link text asks for.
    struct Link {
        // Chat: a bare user chat identifier, the payload of a chat's notification.
        enum Kind { None, Tel, Config, Chat };
        Kind kind = None;
        // The number, the configuration id as it stands in the text, or the chat identifier.
        std::string value;
    };

    // Asks the user whether a link may start what question describes; answer runs once, on any
    // thread.
    using Confirm = std::function<void(const std::string& question, std::function<void(bool)> answer)>;

    // loop: where the fetches run; null: the engine thread.
    explicit SchemeHandler(ASIO::EventLoop* loop = nullptr);
    ~SchemeHandler();
    SchemeHandler(const SchemeHandler&) = delete;
    SchemeHandler& operator=(const SchemeHandler&) = delete;

    // Makes a new, empty handler the process-wide one (keeps a bound one) and returns it.
    static std::shared_ptr<SchemeHandler> bindInstance(ASIO::EventLoop* loop = nullptr);
    static std::shared_ptr<SchemeHandler> instance();
    // Drops the process-wide handler and the request it still holds.
    static void releaseInstance();

    // Posts the handling of a copy of text (dropped once the application's running flag is clear).
    void processCommandLine(const std::string& text);
    // Posts a step that closes the fetch in flight and empties the slot.
    void stop();
    // Any thread; null: actions run unasked.
    void setConfirm(Confirm confirm);

    // Loop thread.
    void handle(std::string_view text);
    bool isFetching() const noexcept { return static_cast<bool>(m_request); }

    // A command line's leading "--" (the end of options before a link) is skipped.
    static Link parseLink(std::string_view text);
    // Settings::webOrigin() + "/api/v4/shared_configs/" + id as one percent-encoded path segment;
    // empty for the ids "", "." and "..".
    static std::string configURL(std::string_view id);
    // The task of the configuration's action, or null for an unknown action.
    static std::unique_ptr<UI::UserSessionTask> taskFor(const SharedConfig& config);
    // The question asked before the configuration's action runs; empty when none is asked.
    static std::string confirmationFor(const SharedConfig& config);

private:
    ASIO::EventLoop* eventLoop() const;
    void fetch(const std::string& id);
    void onFetchEnded(SharedConfigRequest* request);
    void emptySlot();
    void runConfirmed(std::unique_ptr<UI::UserSessionTask> task, const std::string& question);

    ASIO::EventLoop* m_loop;
    std::mutex m_confirmLock;
    Confirm m_confirm;
    RefObj::Ptr<SharedConfigRequest> m_request;
};

} // namespace TKE
