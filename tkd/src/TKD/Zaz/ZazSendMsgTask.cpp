/*
 * Gets an outgoing message ready: prepares its attachments one after another, then turns either
 * the shared contacts or the numbers linked in the text into user ids and stores them as JSON in
 * appMeta. The steps are chained by callbacks that hold the task alive, and the caller's ready
 * callback runs at the end. Numbers without an immediate answer put the task on a waiting list of
 * its context; a later update, the timeout or a disconnect settles them. initUrls() has to run
 * before prepare() for links to be considered.
 */
#include "TKD/Zaz/ZazSendMsgTask.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatHooks.h"
#include "TKD/Zaz/ZazLinkMatcher.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"

#include <algorithm>

namespace TKD::Zaz {

namespace {

// The context's tasks that wait for number lookups.
struct ZazSendLookupWaiters {
    explicit ZazSendLookupWaiters(UiContext&) {}
    // Weak, so waiting alone does not keep a task alive.
    std::vector<std::weak_ptr<ZazSendMsgTask>> tasks;

    // Returns a strong snapshot, because settling a number can finish a task and erase it from
    // tasks while the caller is still looping.
    std::vector<std::shared_ptr<ZazSendMsgTask>> live()
    {
        std::vector<std::shared_ptr<ZazSendMsgTask>> out;
        for (auto& w : tasks)
            if (auto t = w.lock()) out.push_back(t);
        return out;
    }
};

// A local file without preview, for contacts turned into files.
class PlainFileAttachment final : public ZazSendAttachmentInfo {
public:
    explicit PlainFileAttachment(QString path) : m_path(std::move(path)) {}
    bool isReady2Send() const override { return true; }
    // prepareItems() skips ready items and so does not call this; a null result would leave the
    // item in its slot.
    void prepare(Prepared done) override { done(nullptr, QString()); }
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override
    {
        addFile(ctx, request, m_path, 0, 0, QString(), 0, 0);
    }
    QString describe() const override { return m_path; }

private:
    QString m_path;
};

// User ids from 1 up to but excluding 2^56 go into the contacts metadata; 0 and larger ids take
// the resolver path in prepareContact().
constexpr uint64_t kPstnBit = uint64_t(1) << 56;

std::string utf8(const QString& s)
{
    return s.toStdString();
}

} // namespace

void ZazSendMsgTask::initUrls()
{
    // Shared contacts and links both write appMeta, so a message with contacts gets no links.
    // prepare() picks its branch by whether links is set.
    if (!sharedContacts.empty()) return;
    const ZazLinkMatcher& matcher = m_ctx.single<ZazLinkMatcher>();
    const QStringList found = matcher.isTallikLinkInText(text);
    if (!found.isEmpty()) links.emplace(matcher, found, text);
}

bool ZazSendMsgTask::isReady2Send()
{
    for (const auto& a : attachments)
        if (a && !a->isReady2Send()) return false;
    if (!sharedContacts.empty()) {
        if (contactResolver) return false;
        m_ctx.log.panic("Message have contacts without pstn resolving method");
    }
    if (links && !links->links().empty()) return false;
    return true;
}

void ZazSendMsgTask::prepare(std::function<void()> ready)
{
    auto self = shared_from_this();
    prepareItems(0, [self, ready = std::move(ready)]() mutable {
        if (!self->links) {
            if (self->sharedContacts.empty())
                ready();
            else
                self->_prepareContacts(std::move(ready));
            return;
        }
        // Stored first, because _prepareUrls() may finish at once, and finishUrls() takes the
        // callback from here.
        self->links->ready = std::move(ready);
        self->_prepareUrls();
    });
}

void ZazSendMsgTask::prepareItems(size_t from, std::function<void()> next)
{
    size_t i = from;
    while (i < attachments.size() && (!attachments[i] || attachments[i]->isReady2Send())) ++i;
    if (i >= attachments.size()) {
        next();
        return;
    }
    auto self = shared_from_this();
    // Continues at i + 1 whatever the outcome: an external or failed item may still report not
    // ready, and trying i again would never end. With a ready, an unready and a null slot, only
    // index 1 is prepared; the next round then reaches the end and calls next.
    _prepareItem(i, [self, i, next = std::move(next)]() mutable { self->prepareItems(i + 1, std::move(next)); });
}

void ZazSendMsgTask::_prepareItem(size_t index, std::function<void()> next)
{
    std::shared_ptr<ZazSendAttachmentInfo> item = attachments[index];
    if (item->isExternal()) {
        next();
        return;
    }
    auto self = shared_from_this();
    item->prepare([self, index, item, next = std::move(next)](std::shared_ptr<ZazSendAttachmentInfo> prepared,
                                                              const QString& error) {
        if (prepared) {
            // The list may have changed by the time the callback runs, so the index is checked
            // again.
            if (index < self->attachments.size()) self->attachments[index] = std::move(prepared);
        } else {
            // A failed preparation does not stop the message: the unprepared attachment keeps its
            // slot and the chain goes on.
            self->m_ctx.log.warning("Failed prepare attachment [" + item->describe() + "], error: " + error);
        }
        next();
    });
}

void ZazSendMsgTask::_prepareContacts(std::function<void()> next)
{
    // Whether the text was empty is recorded now, because prepareContact() appends to it and a
    // later test would give another answer from the second contact on.
    prepareContact(0, text.isEmpty(), std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::array()),
                   std::move(next));
}

void ZazSendMsgTask::prepareContact(size_t index, bool textWasEmpty, std::shared_ptr<nlohmann::ordered_json> contacts,
                                    std::function<void()> next)
{
    auto self = shared_from_this();
    // Contacts with a user id are handled within the loop. One that needs the resolver leaves it,
    // and the resolver's callback resumes at index + 1 with the same shared JSON array, which
    // keeps the order.
    for (; index < sharedContacts.size(); ++index) {
        const std::shared_ptr<ZazContact>& contact = sharedContacts[index];
        ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
        const ZazSharedContactInfo info =
            hooks.sharedContactInfo ? hooks.sharedContactInfo(contact) : ZazSharedContactInfo{};
        QString link;
        if (!info.firstE164.isEmpty())
            link = "https://" + m_ctx.single<ZazLinkMatcher>().webHost() + "/u/" + info.firstE164;
        const QString line = (link.isEmpty() ? info.name : link) + "\n";
        if (info.uid != 0 && info.uid < kPstnBit) {
            nlohmann::ordered_json c;
            c["user_id"] = info.uid;
            c["action"] = "";
            c["name"] = utf8(info.name);
            c["url"] = utf8(link);
            c["offset"] = 0;
            c["length"] = 0;
            contacts->push_back(std::move(c));
            // Text written by the user is left alone; only an empty text is filled, with one line
            // for each contact: its link, or its name if it has no number.
            if (textWasEmpty) text += line;
        } else if (contactResolver) {
            contactResolver(contact, [self, index, textWasEmpty, contacts, next](std::optional<QString> path) mutable {
                if (path) {
                    ZazChatHooks& h = self->m_ctx.single<ZazChatHooks>();
                    self->attachments.push_back(h.regularFileAttachment ? h.regularFileAttachment(*path)
                                                                        : std::make_shared<PlainFileAttachment>(*path));
                }
                self->prepareContact(index + 1, textWasEmpty, contacts, std::move(next));
            });
            return;
        }
    }
    // If no contact had a usable user id, for example when each became a file, appMeta stays as it
    // was.
    if (!contacts->empty()) {
        nlohmann::ordered_json meta;
        meta["type"] = "contacts";
        meta["shared"] = true;
        meta["text_provided"] = !textWasEmpty;
        meta["contacts"] = *contacts;
        appMeta = QString::fromStdString(meta.dump());
    }
    next();
}

void ZazSendMsgTask::_prepareUrls()
{
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    std::vector<std::pair<QString, std::optional<uint64_t>>> asked;
    for (const auto& [number, list] : links->links()) {
        if (hooks.contactForNumber)
            if (auto c = hooks.contactForNumber(number); c && c->uid != 0 && c->known) {
                links->resolve(number, c->uid, c->name);
                // Counted down here and not through settle(): the number is not in m_waiting, and
                // the metadata must not be finished in the middle of this loop.
                --links->pending;
                continue;
            }
        m_waiting.insert(number);
        asked.emplace_back(number, std::nullopt);
    }
    if (!m_waiting.empty()) {
        // Registered, with the timer running, before the lookups below, so that an update arriving
        // during one of them finds the task.
        m_ctx.single<ZazSendLookupWaiters>().tasks.push_back(weak_from_this());
        std::weak_ptr<ZazSendMsgTask> weak = weak_from_this();
        m_timer = m_ctx.scheduler().after(lookupTimeoutMs, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // The timer has fired, so stopWaiting() must not cancel it.
            self->m_timer = 0;
            // A copy, because settle() erases from m_waiting.
            const std::set<QString> left = self->m_waiting;
            for (const QString& number : left) self->settle(number, 0);
        });
    }
    // Without the client's lookup a number has no user.
    for (auto& [number, uid] : asked)
        uid = hooks.numberLookup ? hooks.numberLookup(number) : std::optional<uint64_t>(0);
    // An empty answer means the result comes later, through onNLEntryUpdate(); 0 means no user and
    // settles now. If three numbers are pending, one is a known contact and one lookup returns 42,
    // then one stays open until an update, a disconnect or the timeout.
    for (const auto& [number, uid] : asked)
        if (uid) settle(number, *uid);
    // Needed when contacts answered every number and settle() never ran. If settle() has already
    // finished the task, links->ready is null and the callback does not run twice.
    if (links && links->pending == 0 && m_waiting.empty() && links->ready) finishUrls();
}

void ZazSendMsgTask::settle(const QString& number, uint64_t uid, bool byContact)
{
    // The first answer wins: a late or repeated one finds the number gone and returns, so pending
    // drops once for each number.
    if (!m_waiting.erase(number)) return;
    ZazChatHooks& hooks = m_ctx.single<ZazChatHooks>();
    const auto contact = uid != 0 && hooks.contactForUser ? hooks.contactForUser(uid) : std::nullopt;
    // A lookup's user id is accepted even without a known contact, with an empty name if there is
    // no contact at all. An update (byContact) counts only if the contact is known: id 42 without
    // one resolves from a lookup but is logged as not found from an update.
    if (uid != 0 && ((contact && contact->known) || !byContact)) {
        links->resolve(number, contact && byContact ? contact->uid : uid, contact ? contact->name : QString());
    } else {
        m_ctx.log.warning("Can't find user with number " +
                          QString::fromStdString(Log::maskedNumber(number.toStdString())));
    }
    // Unresolved numbers count down too, so they cannot hold the message back.
    --links->pending;
    if (links->pending == 0) finishUrls();
}

void ZazSendMsgTask::stopWaiting()
{
    auto& tasks = m_ctx.single<ZazSendLookupWaiters>().tasks;
    // Drops this task and, in the same pass, entries whose task no longer exists.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [this](const std::weak_ptr<ZazSendMsgTask>& w) {
                                   auto t = w.lock();
                                   return !t || t.get() == this;
                               }),
                tasks.end());
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
}

void ZazSendMsgTask::finishUrls()
{
    // Comes first, so that neither the timer nor an update can reach the task once its result is
    // being written.
    stopWaiting();
    nlohmann::ordered_json meta;
    meta["type"] = "contacts";
    meta["shared"] = false;
    meta["text_provided"] = true;
    meta["contacts"] = links->getUrlsInfo();
    appMeta = QString::fromStdString(meta.dump());
    // Moved out and cleared before the call: the null marks the task as finished for
    // _prepareUrls(), and the callback may then change the task freely.
    std::function<void()> ready = std::move(links->ready);
    links->ready = nullptr;
    if (ready) ready();
}

void ZazSendMsgTask::onNLEntryUpdate(UiContext& ctx, const QString& number, uint64_t uid)
{
    // Tasks without this number in their links are passed over; the others settle it under the
    // stricter rule for updates.
    for (const auto& task : ctx.single<ZazSendLookupWaiters>().live())
        if (task->links && task->links->linksOf(number)) task->settle(number, uid, true);
}

void ZazSendMsgTask::onClientDisconnected(UiContext& ctx)
{
    for (const auto& task : ctx.single<ZazSendLookupWaiters>().live()) {
        const std::set<QString> left = task->m_waiting;
        // The open numbers settle as not found, so the message goes on without waiting for the
        // timeout.
        for (const QString& number : left) task->settle(number, 0);
    }
}

} // namespace TKD::Zaz
