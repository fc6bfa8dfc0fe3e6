// The second window's part of the scenario: window 2 (the conference window, whose UI has no
// session) makes its own client model (ZazClient2) when the native side hands it the network client (request 1);
// later window 1 asks it to read the main persona's contacts through that client, and window 2
// answers with what it read once every contact expected is there or its wait
// (TK_DRIVER_CLIENT2_MS, 5 s) has ended.
#include "TKD/Driver/Scenario.h"

#include "TKD/Driver/ContactCodes.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient2.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace TKD::Driver {

namespace {

constexpr int32_t kSecondWindow = 2;
// The native side's request to window 2 once the main client is ready: make the second client
// now (its network client is handed over only during this request).
constexpr int32_t kInitClient2 = 1;
// Driver requests between windows: the ask (text: the contacts expected) and the answer (JSON).
constexpr int32_t kReadContacts = 1001;
constexpr int32_t kContactsRead = 1002;

} // namespace

using namespace ContactCodes;

void Scenario::secondWindow()
{
    m_ctx.channel.doIPC(kReadContacts, QString::number(m_expectedContacts), kSecondWindow);
}

void Scenario::serveSecondWindow()
{
    m_ctx.channel.setRequestHandler([this](int32_t code, const QString& text) { return onWindowRequest(code, text); });
    m_trace->write({{"step", "serve"}, {"window", m_ctx.windowId()}});
}

bool Scenario::isDriverRequest(int32_t code)
{
    return code == kReadContacts || code == kContactsRead;
}

std::optional<QString> Scenario::onDriverRequest(int32_t code, const QString& text)
{
    if (code == kInitClient2 && m_ctx.windowId() == kSecondWindow) {
        Zaz::ZazClient2& client2 = Zaz::ZazClient2::instance(m_ctx);
        if (!client2.handle()) client2.init();
        m_client2 = client2.handle();
        m_trace->write({{"step", "client2"}, {"window", m_ctx.windowId()}, {"made", m_client2 != nullptr}});
        // An ask that came first is served now.
        if (m_client2Asked >= 0) readClient2Contacts(m_client2Asked);
        return std::nullopt;
    }
    if (code == kReadContacts) {
        // Until the native side has handed over the second client, the ask waits for it.
        m_client2Asked = text.toInt();
        if (m_client2) readClient2Contacts(m_client2Asked);
        return QString("started");
    }
    if (code == kContactsRead && std::string(currentName()) == "secondWindow")
        pass(QJsonDocument::fromJson(text.toUtf8()).object());
    return std::nullopt;
}

void Scenario::readClient2Contacts(int expected)
{
    auto answer = [this](const QJsonObject& fields) {
        m_client2Answered = true;
        m_check = nullptr;
        m_ctx.channel.doIPC(kContactsRead, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)), 1);
    };
    if (!m_client2) return answer({{"error", "no client"}});
    m_client2Contacts = Zaz::ZazClient2::instance(m_ctx).personaContacts(0);
    if (!m_client2Contacts || !m_client2Contacts->handle()) return answer({{"error", "no contacts list"}});
    m_client2Filter = m_client2Contacts->createFilter(kSourceContacts, kModeAll);
    m_client2Listener = m_client2Filter->createSimpleListener([this] { recheck(); });
    // What the second client read: all that was expected, or what it has when the wait ends.
    auto read = [this, answer](bool complete) {
        answer({{"window", m_ctx.windowId()},
                {"owner", QString::number(m_client2Contacts->ownerUID())},
                {"complete", complete},
                {"rows", rows(*m_client2Filter)}});
    };
    m_check = [this, expected, read]() -> std::optional<QJsonObject> {
        m_client2Filter->setFilter(kModeAll, QString(), true);
        if (!m_client2Answered && static_cast<int>(m_client2Filter->size()) >= expected) read(true);
        return std::nullopt;
    };
    m_ctx.scheduler().after(m_client2WaitMs, [this, read] {
        if (!m_client2Answered) read(false);
    });
    recheck();
}

} // namespace TKD::Driver
