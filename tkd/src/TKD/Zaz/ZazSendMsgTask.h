#pragma once
// TKD::Zaz::ZazSendMsgTask: an outgoing message (text, mentions, quote, attachments, shared
// contacts, application metadata) and the work it needs before it can go: attachment previews,
// contacts turned into files or metadata, links to users' pages resolved to user ids. Made and
// filled by its caller, then owned by the chat (ZazChat::sendMessageEx). Number lookups that stay
// unanswered end after lookupTimeoutMs or a disconnect, as numbers without a user. Thread: the UI
// thread.
#include "TKD/Zaz/ZazMention.h"
#include "TKD/Zaz/ZazSendUrlsInfo.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazContact;
class ZazMessage;
class ZazSendAttachmentInfo;

class ZazSendMsgTask : public std::enable_shared_from_this<ZazSendMsgTask> {
public:
    static constexpr int kLookupTimeoutMs = 10000;
    // Answers the contact as a file (its path), or nothing.
    using ContactResolver =
        std::function<void(const std::shared_ptr<ZazContact>&, std::function<void(std::optional<QString> path)>)>;

    explicit ZazSendMsgTask(UiContext& ctx) : m_ctx(ctx) {}
    ZazSendMsgTask(const ZazSendMsgTask&) = delete;
    ZazSendMsgTask& operator=(const ZazSendMsgTask&) = delete;

    QString text;
    QString appMeta; // JSON; empty: none
    std::vector<Mention> mentions;
    std::vector<std::shared_ptr<ZazSendAttachmentInfo>> attachments;
    std::vector<std::shared_ptr<ZazContact>> sharedContacts;
    std::shared_ptr<ZazMessage> quotedMessage;
    QString quoteText;
    std::optional<ZazSendUrlsInfo> links;
    ContactResolver contactResolver;
    int lookupTimeoutMs = kLookupTimeoutMs;

    // Collects the links to users' pages in the text (not for shared contacts).
    void initUrls();
    bool isReady2Send();
    // Prepares the task, then calls ready (at once when nothing has to wait).
    void prepare(std::function<void()> ready);
    bool isWaitingLookups() const { return !m_waiting.empty(); }

    // The client's number lookup answered: uid for number (0: no user).
    static void onNLEntryUpdate(UiContext& ctx, const QString& number, uint64_t uid);
    // The client lost its connection: every waiting lookup ends as a number without a user.
    static void onClientDisconnected(UiContext& ctx);

private:
    void prepareItems(size_t from, std::function<void()> next);
    void _prepareItem(size_t index, std::function<void()> next);
    void _prepareContacts(std::function<void()> next);
    void prepareContact(size_t index, bool textWasEmpty, std::shared_ptr<nlohmann::ordered_json> contacts,
                        std::function<void()> next);
    void _prepareUrls();
    // Number settled: uid (0: no user); the last one writes the metadata and calls ready. With
    // byContact (a late lookup answer) the user counts only through a contact that carries its id.
    void settle(const QString& number, uint64_t uid, bool byContact = false);
    void finishUrls();
    void stopWaiting();

    UiContext& m_ctx;
    std::set<QString> m_waiting; // numbers asked of the client's lookup
    uint64_t m_timer = 0;
};

} // namespace TKD::Zaz
