#pragma once
// Channel::QueuedMessenger: one side of a messenger pair that delivers through posted tasks.
// Each side has a poster that runs a task later on that side's thread (the GUI thread's event
// queue in the host, a plain queue in tests). A message posted here runs as a task of the peer's
// poster and its reply as a task of this side's poster. Messages to a side that is gone or not
// connected are dropped; replies to a side that is gone too.
// Thread: each side on the thread its poster runs tasks on.
#include "Channel/Messenger.h"

#include <map>
#include <memory>
#include <mutex>

namespace Channel {

class QueuedMessenger : public Messenger {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    explicit QueuedMessenger(Poster poster);
    ~QueuedMessenger() override;
    QueuedMessenger(const QueuedMessenger&) = delete;
    QueuedMessenger& operator=(const QueuedMessenger&) = delete;

    // Links two sides both ways.
    static void connect(QueuedMessenger& a, QueuedMessenger& b);

    void post(const std::string& channel, Message message, ReplySink reply) override;
    void setReceiver(const std::string& channel, Receiver receiver) override;

private:
    struct Side {
        Poster poster;
        std::mutex lock;
        bool alive = true;
        std::map<std::string, Receiver> receivers;
        std::weak_ptr<Side> peer;
        // Runs task on this side's poster unless the side is gone by then.
        static void run(const std::shared_ptr<Side>& side, Task task);
    };

    std::shared_ptr<Side> m_side;
};

} // namespace Channel
