// The chat steps of the scenario, in the private chat with the first other user: a text and an
// image sent and taken by the service, the text edited and reacted to, a search paged through,
// and the messages the service injects of each kind, loaded as message models. Sending, editing
// and reacting go through the chat model.
#include "TKD/Driver/Scenario.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSearchRequest.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"

#include <QImage>
#include <QJsonArray>

namespace TKD::Driver {

namespace {

// The first other user of the service (the chat the steps run in).
constexpr uint64_t kPeer = 101;
// The upper half of a time stamp while the message is not yet taken by the service.
constexpr uint64_t kPending = 0xFFFFFFFFull;
constexpr uint32_t kThumbsUp = 0x1F44D;

// A stamp of 0 is no stamp yet. One such as 0xFFFFFFFF00000005 shifts down to kPending and is
// still waiting, while any other upper half counts as taken.
bool taken(const tkd_zaz_MsgInfo& info)
{
    return info.ts != 0 && (info.ts >> 32) != kPending;
}

// A picture on disk with its size, sent as it is (no preview).
class PictureAttachment : public Zaz::ZazSendAttachmentInfo {
public:
    PictureAttachment(QString path, uint32_t width, uint32_t height)
        : m_path(std::move(path)), m_width(width), m_height(height)
    {}
    // With nothing to prepare, the task can go out inside sendMessageEx itself.
    bool isReady2Send() const override { return true; }
    // Reports completion within the call, with no error text, so a caller that does ask for
    // preparation is not left waiting.
    void prepare(Prepared done) override { done(nullptr, QString()); }
    void addToSMR(UiContext& ctx, tkd_zaz_smr* request) override
    {
        addFile(ctx, request, m_path, m_width, m_height, QString(), 0, 0);
    }
    QString describe() const override { return m_path; }

private:
    QString m_path;
    uint32_t m_width, m_height;
};

} // namespace

// Builds a fresh model on each call, so the fields show the message as it is now. A failed load is
// reported in "loaded" and does not end the step.
QJsonObject Scenario::describeModel(tkd_zaz_msg* message)
{
    Zaz::ZazMessage model(m_ctx, message);
    const bool loaded = model.load();
    return {{"loaded", loaded},
            {"type", static_cast<int>(model.type)},
            {"metaIndex", static_cast<int>(model.meta.index())},
            {"flags", static_cast<int>(model.flags)},
            {"emojis", static_cast<int>(model.emojis.size())},
            {"text", model.text},
            {"displayText", model.displayText()}};
}

// Identifiers and stamps of 64 bits are written as strings, because a JSON number read as a double
// loses digits above 2^53.
QJsonObject Scenario::describe(tkd_zaz_msg* message)
{
    const tkd_zaz_MsgInfo info = m_ctx.zaz.msg_info(message, 1);
    QJsonArray runs;
    for (uint32_t i = 0; info.pieces && i < info.piecesCount; ++i) runs.append(static_cast<int>(info.pieces[i].kind));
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

// The reference keeps the message alive after the callback that delivered it, since the steps hold
// bare pointers in m_sent, m_image, m_arrived and m_found. Call it before storing such a pointer;
// m_kept records each reference taken.
void Scenario::keep(tkd_zaz_msg* message)
{
    m_ctx.zaz.msg_addRef(message);
    m_kept.push_back(message);
}

// Replaces the check in force and runs the new one at once, because the awaited state may already
// have been reached and no further event might come.
void Scenario::awaitEvents(std::function<std::optional<QJsonObject>()> check)
{
    m_check = std::move(check);
    recheck();
}

// The heart of the waiting: events lead here, the check reads the current state, and nullopt means
// wait for the next event while fields end the step through pass. A nested call is dropped, not
// queued.
void Scenario::recheck()
{
    // A check may call back into the native side, which may report at once: no nesting.
    if (!m_check || m_checking) return;
    m_checking = true;
    // A copy: the check may replace itself.
    const std::function<std::optional<QJsonObject>()> check = m_check;
    std::optional<QJsonObject> fields = check();
    // Lowered before pass, so that a check installed from within pass can run at once and is not
    // turned away as nested.
    m_checking = false;
    if (fields) pass(*fields);
}

// Sorts the messages of the scenario's chat into the step's own sent one and those arriving from
// the peer. Messages of other chats are not kept, but still cause a recheck.
void Scenario::Watch::onNewMessage(Zaz::ZazChat& chat, tkd_zaz_msg* message, uint32_t flags)
{
    Scenario& self = m_run;
    if (message && self.m_chatModel.get() == &chat) {
        const tkd_zaz_MsgInfo info = self.m_ctx.zaz.msg_info(message, 0);
        if (self.m_awaitingSent) {
            // The chat tells of its own sent message at once, inside the send.
            self.m_awaitingSent = false;
            // Clearing the flag first means that only one message is claimed per send.
            self.keep(message);
            // Both sending steps share this path, so the step's name decides which slot is filled.
            if (std::string(self.currentName()) == "sendImage") {
                self.m_image = message;
                self.m_imageFlags = flags;
            } else {
                self.m_sent = message;
                self.m_sentFlags = flags;
            }
        } else if (info.party == self.m_peer && info.type == 3) {
            self.keep(message);
            self.m_arrived.push_back(message);
        }
    }
    self.recheck();
}

void Scenario::Watch::onMessageChanged(Zaz::ZazChat&, tkd_zaz_msg*)
{
    m_run.recheck();
}

// Also sets the peer, the chat model and m_sent, which the later chat steps use without checking,
// so it has to run before them.
void Scenario::sendText()
{
    m_peer = kPeer;
    Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx);
    m_chatModel = client ? client->privateChat(m_uid, m_peer) : nullptr;
    if (!m_chatModel || !m_chatModel->handle()) return fail("no private chat");
    m_chat = m_chatModel->handle();
    // Must come before the send: m_sent is filled by this listener while sendMessage is still
    // running.
    m_chatModel->addListener(&m_watch);
    m_awaitingSent = true;
    m_chatModel->sendMessage("Hello Alice, see " + m_link);
    // Lowered even when no message was reported, so that a later arrival is not mistaken for the
    // sent one.
    m_awaitingSent = false;
    if (!m_sent) return fail("no message");
    awaitEvents([this]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        if (!m.value("taken").toBool()) return std::nullopt;
        m["echoFlags"] = static_cast<int>(m_sentFlags);
        m["model"] = describeModel(m_sent);
        return m;
    });
}

// Unlike the text, the image may be sent after this method returns. The awaiting flag therefore
// stays up until the message appears, and the check accepts a missing m_image as not yet.
void Scenario::sendImage()
{
    const QString path = m_dir + "/picture.png";
    // The size must match the one given to PictureAttachment below, which is passed on without
    // reading the file.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!picture.save(path)) return fail("no picture");
    auto task = std::make_shared<Zaz::ZazSendMsgTask>(m_ctx);
    task->attachments.push_back(std::make_shared<PictureAttachment>(path, 40, 20));
    m_awaitingSent = true;
    // Sent at once when the task needs no preparing, else once it is prepared.
    m_chatModel->sendMessageEx(task);
    awaitEvents([this]() -> std::optional<QJsonObject> {
        if (!m_image) return std::nullopt;
        QJsonObject m = describe(m_image);
        if (!m.value("taken").toBool()) return std::nullopt;
        m["echoFlags"] = static_cast<int>(m_imageFlags);
        m["model"] = describeModel(m_image);
        // Created only after the early returns, so each view made here reaches its atm_destroy.
        tkd_zaz_atm* view = m_ctx.zaz.atm_create(m_image);
        m["attachments"] = static_cast<int>(m_ctx.zaz.atm_itemsCount(view));
        // Without items the name, size and dimensions are left out, and "attachments" shows 0.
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

void Scenario::editText()
{
    const QString edited = "Hello Alice, edited";
    m_chatModel->editMessage(m_sent, edited, {});
    awaitEvents([this, edited]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        // Both signs of the edit are required: the new text, and the bit of value 2 in the flags.
        // Flags of 3 pass, while 5 keeps waiting.
        if (m.value("text").toString() != edited || !(m.value("flags").toInt() & 2)) return std::nullopt;
        m["model"] = describeModel(m_sent);
        return m;
    });
}

void Scenario::react()
{
    m_chatModel->setMsgEmoji(m_sent, kThumbsUp);
    awaitEvents([this]() -> std::optional<QJsonObject> {
        QJsonObject m = describe(m_sent);
        // At least one reaction must exist before entry 0 is read below.
        if (m.value("reactions").toInt() < 1) return std::nullopt;
        const tkd_zaz_MsgEmoji e = m_ctx.zaz.msg_emoji(m_sent, 0);
        m["emoji"] = static_cast<int>(e.code);
        m["emojiUser"] = QString::number(e.userId);
        Zaz::ZazMessage model(m_ctx, m_sent);
        model.load();
        // -1 marks a model without emojis, so a difference from the native message shows in the
        // trace and the step still ends.
        m["modelEmoji"] = model.emojis.empty() ? -1 : model.emojis.front().emoji;
        return m;
    });
}

void Scenario::search()
{
    // The other user writes enough matching messages for more than one page.
    m_control->call("seedSearch", {{"user", QString::number(m_uid)}, {"peer", QString::number(m_peer)}},
                    [this](const QJsonObject& answer) {
                        if (answer.value("messages").toInt() <= 0) return fail("nothing seeded");
                        m_searchModel = Zaz::ZazSearchRequest::create(m_ctx, *m_chatModel);
                        if (!m_searchModel || !m_searchModel->handle()) return fail("no search");
                        m_search = m_searchModel->handle();
                        // Listening starts before the search does, so results reported during the
                        // call are counted too.
                        m_searchListener = m_searchModel->createListener(
                            [this](const std::shared_ptr<Zaz::ZazMessage>& message) {
                                if (!message || !message->handle()) return;
                                keep(message->handle());
                                m_found.push_back(message->handle());
                            },
                            [this] { searchProgress(); });
                        m_searchModel->search(answer.value("text").toString());
                        m_searchPages = 1;
                        searchProgress();
                    });
}

// Runs both from the listener and directly after the search starts, so it first leaves if another
// step is current or a page is still loading.
void Scenario::searchProgress()
{
    if (std::string(currentName()) != "search" || !m_searchModel || m_searchModel->isLoading()) return;
    if (m_searchModel->isCanLoadmore()) {
        // Each further page adds one to the first: two calls of loadMore give 3 pages. The
        // listener brings control back here when a page is done.
        ++m_searchPages;
        m_searchModel->loadMore();
        return;
    }
    QJsonArray texts;
    for (tkd_zaz_msg* m : m_found) texts.append(Tkd::str(m_ctx.zaz.msg_info(m, 0).text));
    // Two counts kept apart: the messages handed to the listener, and the list the model holds
    // itself.
    pass({{"found", static_cast<int>(m_found.size())},
          {"modelFound", static_cast<int>(m_searchModel->found().size())},
          {"pages", m_searchPages},
          {"texts", texts}});
}

void Scenario::injectedKinds()
{
    // Taken before the request, since injected messages may arrive ahead of its answer.
    const size_t before = m_arrived.size();
    m_control->call("injectKinds", {{"user", QString::number(m_uid)}, {"peer", QString::number(m_peer)}},
                    [this, before](const QJsonObject& answer) {
                        // An answer without the field gives -1 and fails the step, as does 0.
                        m_expectedKinds = answer.value("messages").toInt(-1);
                        if (m_expectedKinds <= 0) return fail("nothing injected");
                        awaitEvents([this, before]() -> std::optional<QJsonObject> {
                            // With 4 messages there before and 9 injected, this waits for 13 and
                            // then describes indexes 4 to 12.
                            if (m_arrived.size() < before + static_cast<size_t>(m_expectedKinds)) return std::nullopt;
                            QJsonArray messages;
                            for (size_t i = before; i < m_arrived.size(); ++i) {
                                QJsonObject m = describe(m_arrived[i]);
                                m["model"] = describeModel(m_arrived[i]);
                                messages.append(m);
                            }
                            return QJsonObject{{"messages", messages}};
                        });
                    });
}

} // namespace TKD::Driver
