// The chat steps of the scenario, in the private chat with the first other user: a text and an
// image sent and taken by the service, the text edited and reacted to, a search paged through,
// and the messages the service injects of each kind.
#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"

#include <QImage>
#include <QJsonArray>

namespace TKD::Driver {

namespace {

// The first other user of the service (the chat the steps run in).
constexpr uint64_t kPeer = 101;
// The upper half of a time stamp while the message is not yet taken by the service.
constexpr uint64_t kPending = 0xFFFFFFFFull;
// The page size of the search's further pages.
constexpr uint32_t kSearchPage = 20;
constexpr uint32_t kThumbsUp = 0x1F44D;

// A zero stamp is not taken, nor is one whose upper 32 bits are all ones: 0xFFFFFFFF00000005
// shifts down to 0xFFFFFFFF and is refused, while 0x6500000000000001 shifts to 0x65000000 and
// counts as taken.
bool taken(const tkd_zaz_MsgInfo& info) { return info.ts != 0 && (info.ts >> 32) != kPending; }

} // namespace

// Reads the message anew on each call, so a check that calls it after an event sees the current
// text, flags and reactions. The computed "taken" field is what the sending steps wait on.
QJsonObject Scenario::describe(void* message)
{
    const tkd_zaz_MsgInfo info = m_ctx.zaz.msg_info(message, 1);
    QJsonArray runs;
    // A null piece list gives an empty array, whatever the count says.
    for (uint32_t i = 0; info.pieces && i < info.piecesCount; ++i) runs.append(static_cast<int>(info.pieces[i].kind));
    // The 64-bit values are written as decimal text, because a JSON number handled as a double is
    // exact only up to 2^53.
    return {{"ts", QString::number(info.ts)},
            {"party", QString::number(info.party)},
            {"type", static_cast<int>(info.type)},
            {"kind", static_cast<int>(info.kind)},
            {"reactions", static_cast<int>(info.reactions)},
            {"flags", static_cast<int>(info.flags)},
            {"text", Tkd::str(info.text)},
            {"meta", Tkd::str(info.meta)},
            {"runs", runs},
            {"taken", taken(info)}};
}

// Takes a reference before storing the bare pointer. The later steps and the delayed checks read
// these messages long after the call or callback that delivered them has returned.
void Scenario::keep(void* message)
{
    m_ctx.zaz.msg_addRef(message);
    m_kept.push_back(message);
}

// Replaces any earlier check and tries the new one at once, since the awaited state may already
// hold and no further event might come to reveal it.
void Scenario::awaitEvents(std::function<std::optional<QJsonObject>()> check)
{
    m_check = std::move(check);
    recheck();
}

// The common end of the event callbacks: runs the waiting check and passes the step if it yields
// fields. An event that arrives during a check is dropped, not queued, so a check has to read the
// full state rather than count calls.
void Scenario::recheck()
{
    // A check may call back into the native side, which may report at once: no nesting.
    if (!m_check || m_checking) return;
    m_checking = true;
    // A copy: the check may replace itself.
    const std::function<std::optional<QJsonObject>()> check = m_check;
    std::optional<QJsonObject> fields = check();
    m_checking = false;
    // An empty result leaves the check in place for the next event. A check that called fail also
    // returns empty.
    if (fields) pass(*fields);
}

// Collects only messages from the peer's chat with type 3, and none before sendText has opened the
// chat. The recheck runs for the other messages too.
void Scenario::__onNewMessage(UiContext& ctx, int32_t, int32_t, void* message, uint32_t)
{
    Scenario& self = ctx.single<Scenario>();
    if (message && self.m_chat) {
        const tkd_zaz_MsgInfo info = ctx.zaz.msg_info(message, 0);
        if (info.party == self.m_peer && info.type == 3) {
            // The reference is taken before the pointer enters m_arrived, which injectedKinds
            // reads later.
            self.keep(message);
            self.m_arrived.push_back(message);
        }
    }
    self.recheck();
}

void Scenario::__onMessageChanged(UiContext& ctx, int32_t, int32_t, void*)
{
    ctx.single<Scenario>().recheck();
}

// Sets m_peer, m_chat and m_sent, on which the image, edit, reaction and search steps depend, so
// it has to run before them.
void Scenario::sendText()
{
    m_peer = kPeer;
    m_chat = m_ctx.zaz.cli_privateChat(m_client, m_uid, m_peer);
    if (!m_chat) return fail("no private chat");
    m_sent = m_ctx.zaz.chat_sendMessage(m_chat, m_ctx.tkd.tmpStr1("Hello Alice, see " + m_link));
    if (!m_sent) return fail("no message");
    keep(m_sent);
    awaitEvents([this]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        // The message exists locally as soon as it is sent; the step waits until its time stamp
        // shows that the service has taken it.
        if (!m.value("taken").toBool()) return std::nullopt;
        return m;
    });
}

void Scenario::sendImage()
{
    const QString path = m_dir + "/picture.png";
    // The 40 by 20 here must agree with the size given to smr_addAttachment below, since that call
    // states the dimensions itself.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(path)) return fail("no picture");
    void* request = m_ctx.zaz.smr_create();
    m_ctx.zaz.smr_addAttachment(request, m_ctx.tkd.tmpStr1(path), 40, 20, m_ctx.tkd.tmpStr2(QString()), 0, 0);
    m_image = m_ctx.zaz.chat_sendMessageEx(m_chat, request);
    // Destroyed before the result is tested, so the failing path releases the request too.
    m_ctx.zaz.smr_destroy(request);
    if (!m_image) return fail("no message");
    keep(m_image);
    awaitEvents([this]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_image);
        if (!m.value("taken").toBool()) return std::nullopt;
        // The view is made only once the message is taken, and everything needed is copied out of
        // it before it is destroyed. Without items the step still passes, with "attachments" 0 and
        // no name or size.
        void* view = m_ctx.zaz.atm_create(m_image);
        m["attachments"] = static_cast<int>(m_ctx.zaz.atm_itemsCount(view));
        if (m_ctx.zaz.atm_itemsCount(view) > 0) {
            const tkd_zaz_AtmItem item = m_ctx.zaz.atm_item(view, 0);
            m["name"] = Tkd::str(item.name);
            m["size"] = QString::number(item.size);
            m["width"] = static_cast<int>(item.width);
            m["height"] = static_cast<int>(item.height);
        }
        m_ctx.zaz.atm_destroy(view);
        return m;
    });
}

// Edits the message sendText left in m_sent and waits on that same object, not on a new message.
void Scenario::editText()
{
    const QString edited = "Hello Alice, edited";
    void* request = m_ctx.zaz.smr_create();
    m_ctx.zaz.chat_editMessage(m_chat, m_sent, m_ctx.tkd.tmpStr1(edited), request);
    m_ctx.zaz.smr_destroy(request);
    awaitEvents([this, edited]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        // The new text alone is not enough; the bit of value 2 must be set as well. Flags of 3
        // give 3 & 2 = 2 and pass, flags of 1 give 0 and wait.
        if (m.value("text").toString() != edited || !(m.value("flags").toInt() & 2)) return std::nullopt;
        return m;
    });
}

void Scenario::react()
{
    m_ctx.zaz.chat_setMsgEmoji(m_chat, m_sent, kThumbsUp);
    awaitEvents([this]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        // Entry 0 is read only after the count shows that there is one.
        if (m.value("reactions").toInt() < 1) return std::nullopt;
        const tkd_zaz_MsgEmoji e = m_ctx.zaz.msg_emoji(m_sent, 0);
        m["emoji"] = static_cast<int>(e.code);
        m["emojiUser"] = QString::number(e.userId);
        return m;
    });
}

void Scenario::search()
{
    // The other user writes enough matching messages for more than one page.
    m_control->call("seedSearch", {{"user", QString::number(m_uid)}, {"peer", QString::number(m_peer)}},
                    [this](const QJsonObject& answer) {
                        if (answer.value("messages").toInt() <= 0) return fail("nothing seeded");
                        m_search = m_ctx.zaz.msr_create(m_chat);
                        // Zeroed first, so the members not assigned below stay zero.
                        tkd_zaz_MessageSearchRequestLink link{};
                        link.context = 1;
                        link.onNewMessage = m_ctx.callables.get<&Scenario::__onSearchMessage>();
                        link.onStateChanged = m_ctx.callables.get<&Scenario::__onSearchState>();
                        m_ctx.zaz.msr_setLink(m_search, &link);
                        m_ctx.zaz.msr_search(m_search, m_ctx.tkd.tmpStr1(answer.value("text").toString()));
                        m_searchPages = 1;
                        // Called directly as well as from the state callback, in case the search
                        // is no longer loading by now.
                        searchProgress();
                    });
}

void Scenario::__onSearchMessage(UiContext& ctx, int32_t, void* message)
{
    Scenario& self = ctx.single<Scenario>();
    if (!message) return;
    // Kept because the texts are read only when the last page is in.
    self.keep(message);
    self.m_found.push_back(message);
}

void Scenario::__onSearchState(UiContext& ctx, int32_t) { ctx.single<Scenario>().searchProgress(); }

// Advances the search by one move per call: nothing while loading, another page while there is
// more, and the result at the end. Two further pages give "pages" 3, as the first search counts as
// 1.
void Scenario::searchProgress()
{
    // The name test makes state events outside this step harmless to other steps; between steps
    // currentName is "". The conversion to std::string compares characters, not pointers.
    if (std::string(currentName()) != "search" || !m_search || m_ctx.zaz.msr_isLoading(m_search)) return;
    if (m_ctx.zaz.msr_isCanLoadmore(m_search)) {
        ++m_searchPages;
        m_ctx.zaz.msr_loadMore(m_search, kSearchPage);
        return;
    }
    QJsonArray texts;
    for (void* m : m_found) texts.append(Tkd::str(m_ctx.zaz.msg_info(m, 0).text));
    pass({{"found", static_cast<int>(m_found.size())}, {"pages", m_searchPages}, {"texts", texts}});
}

void Scenario::injectedKinds()
{
    // Taken before the service is asked, because injected messages may arrive ahead of its answer.
    // With 1 earlier arrival and 5 injected, the check waits for 6 and describes indices 1 to 5.
    const size_t before = m_arrived.size();
    m_control->call("injectKinds", {{"user", QString::number(m_uid)}, {"peer", QString::number(m_peer)}},
                    [this, before](const QJsonObject& answer) {
                        m_expectedKinds = answer.value("messages").toInt(-1);
                        if (m_expectedKinds <= 0) return fail("nothing injected");
                        awaitEvents([this, before]() -> std::optional<QJsonObject> {
                            if (m_arrived.size() < before + static_cast<size_t>(m_expectedKinds)) return std::nullopt;
                            QJsonArray messages;
                            for (size_t i = before; i < m_arrived.size(); ++i) messages.append(describe(m_arrived[i]));
                            return QJsonObject{{"messages", messages}};
                        });
                    });
}

} // namespace TKD::Driver
