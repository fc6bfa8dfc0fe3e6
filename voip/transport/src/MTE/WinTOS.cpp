/*
 * Implements a QoS library on top of socket options, and the WinTOS object that reaches it through
 * function pointers. The handle is a FlowTable: adding a socket marks it and files it under a flow
 * id, and removing that flow looks up its sockets and clears their marks. A handler registered
 * during static initialization creates and deletes the WinTOS, whose constructor publishes it for
 * instance().
 */
#include "MTE/WinTOS.h"

#include "Log/Log.h"
#include "Utils/SOM.h"

#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace qv::MTE {

namespace {

std::atomic<WinTOS*> g_instance{nullptr};

// The handle of the socket-mark library: the flows and their sockets.
struct FlowTable {
    // Guards lastId and flows. The socket calls are made outside it.
    std::mutex lock;
    uint32_t lastId = 0;
    std::map<uint32_t, std::vector<int>> flows;
};

// Any type other than voice sets both marks to 0, which is how marks are taken off again. The
// voice value is 46 << 2 = 184, since DSCP fills the upper six bits of the byte. If the priority
// call fails, the result is false but the traffic class stays set.
bool markSocket(int socket, int32_t trafficType)
{
    const bool voice = trafficType == QOSLibrary::QOSTrafficTypeVoice;
    const int tos = voice ? QOSLibrary::kVoiceTos : 0;
    const int priority = voice ? QOSLibrary::kVoicePriority : 0;
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    // The family decides which option applies, and the descriptor alone does not tell it.
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
    const int rc = local.ss_family == AF_INET6 ? ::setsockopt(socket, IPPROTO_IPV6, IPV6_TCLASS, &tos, sizeof(tos))
                                               : ::setsockopt(socket, IPPROTO_IP, IP_TOS, &tos, sizeof(tos));
    return rc == 0 && ::setsockopt(socket, SOL_SOCKET, SO_PRIORITY, &priority, sizeof(priority)) == 0;
}

bool createHandle(uint16_t major, uint16_t minor, QOSLibrary::Handle* handle)
{
    if (major != QOSLibrary::kVersionMajor || minor != QOSLibrary::kVersionMinor) return false;
    // The kernel must take the voice marks from this process.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    // The result is kept so that the probe socket is closed on success and failure alike.
    const bool marked = markSocket(probe, QOSLibrary::QOSTrafficTypeVoice);
    ::close(probe);
    if (!marked) return false;
    *handle = new FlowTable;
    return true;
}

// Frees the table without touching the marks of sockets still listed in it. No other call may be
// using the handle at this point.
bool closeHandle(QOSLibrary::Handle handle)
{
    delete static_cast<FlowTable*>(handle);
    return true;
}

bool addSocketToFlow(QOSLibrary::Handle handle, int socket, const sockaddr*, int32_t trafficType, uint32_t,
                     uint32_t* flowId)
{
    auto* table = static_cast<FlowTable*>(handle);
    // Marking comes first, so a socket that cannot be marked leaves the table and *flowId
    // unchanged.
    if (!table || !flowId || !markSocket(socket, trafficType)) return false;
    std::lock_guard<std::mutex> guard(table->lock);
    // An id that is not in the table is treated like 0: a new flow is made and its id replaces the
    // caller's.
    if (*flowId == 0 || !table->flows.count(*flowId)) {
        // After 4294967295 the counter wraps to 0, which is skipped because it means no flow; ids
        // still in use are skipped too.
        do {
            ++table->lastId;
        } while (table->lastId == 0 || table->flows.count(table->lastId));
        *flowId = table->lastId;
    }
    table->flows[*flowId].push_back(socket);
    return true;
}

// The sockets of a flow, taken out of the table with erase.
bool socketsOf(FlowTable* table, uint32_t flowId, bool erase, std::vector<int>& sockets)
{
    if (!table) return false;
    std::lock_guard<std::mutex> guard(table->lock);
    auto it = table->flows.find(flowId);
    if (it == table->flows.end()) return false;
    // Copied under the lock, so the caller can mark the sockets after it is released.
    sockets = it->second;
    if (erase) table->flows.erase(it);
    return true;
}

// Only a whole flow (kNoSocket) is removed here.
bool removeSocketFromFlow(QOSLibrary::Handle handle, int socket, uint32_t flowId, uint32_t)
{
    std::vector<int> sockets;
    // The socket argument is tested first, so a request for a single socket fails without erasing
    // the flow.
    if (socket != QOSLibrary::kNoSocket || !socketsOf(static_cast<FlowTable*>(handle), flowId, true, sockets))
        return false;
    // The sockets are still open: their owners remove them before they close them.
    for (int s : sockets) markSocket(s, QOSLibrary::QOSTrafficTypeBestEffort);
    // The flow is already out of the table, so a socket that could not be reset does not change
    // the result.
    return true;
}

bool setFlow(QOSLibrary::Handle handle, uint32_t flowId, int32_t trafficType)
{
    std::vector<int> sockets;
    if (!socketsOf(static_cast<FlowTable*>(handle), flowId, false, sockets)) return false;
    bool ok = true;
    // markSocket stands before ok, so the remaining sockets are still tried after one fails.
    for (int s : sockets) ok = markSocket(s, trafficType) && ok;
    return ok;
}

// The initializers go by position and must follow the order of the pointers in QOSLibrary.
const QOSLibrary kSystemLibrary{createHandle, closeHandle, addSocketToFlow, removeSocketFromFlow, setFlow};

// Priority 20: made before the singletons of 25 and up (data network, codec thread, console
// plug-ins) and destroyed after them.
class Handler : public Utils::SOM::Handler {
public:
    Handler() noexcept : Utils::SOM::Handler(20, 20) {}
    void create() override
    {
        // A repeated create keeps the existing object.
        if (!m_tos) m_tos = new WinTOS();
    }
    void destroy() override
    {
        delete m_tos;
        m_tos = nullptr;
    }

private:
    WinTOS* m_tos = nullptr;
};

const bool g_registered = [] {
    Utils::SOM::instance().addHandler(new Handler());
    return true;
}();

} // namespace

const QOSLibrary* QOSLibrary::system() noexcept
{
    return &kSystemLibrary;
}

WinTOS* WinTOS::instance() noexcept
{
    return g_instance.load(std::memory_order_acquire);
}

// A missing library, a missing entry point or a failed handle each leave m_handle null. The object
// is still published, and addSocket then returns 0.
WinTOS::WinTOS(const QOSLibrary* library)
{
    if (!library) {
        LOG_FLT("QWave library not found");
    } else {
        m_library = library;
        m_QOSCreateHandle = library->QOSCreateHandle;
        m_QOSCloseHandle = library->QOSCloseHandle;
        m_QOSAddSocketToFlow = library->QOSAddSocketToFlow;
        m_QOSRemoveSocketFromFlow = library->QOSRemoveSocketFromFlow;
        m_QOSSetFlow = library->QOSSetFlow;
        LOG_DBG("QWave library loaded: %p", static_cast<const void*>(library));
        // QOSSetFlow is never called, but a library without it is not taken.
        if (m_QOSCreateHandle && m_QOSCloseHandle && m_QOSAddSocketToFlow && m_QOSRemoveSocketFromFlow &&
            m_QOSSetFlow) {
            QOSLibrary::Handle handle = nullptr;
            if (m_QOSCreateHandle(QOSLibrary::kVersionMajor, QOSLibrary::kVersionMinor, &handle) && handle) {
                m_handle = handle;
                LOG_DBG("Flow for TOS created");
            } else {
                LOG_FLT("Can't create QoS handle");
            }
        }
    }
    // Stored last and with release, so a thread that loads the pointer in instance() sees the
    // members already set.
    g_instance.store(this, std::memory_order_release);
}

WinTOS::~WinTOS()
{
    WinTOS* self = this;
    // Clears the pointer only if it still names this object, so another instance published later
    // stays reachable. This happens before the handle is closed.
    g_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    if (m_handle) m_QOSCloseHandle(m_handle);
    m_handle = nullptr;
    m_library = nullptr;
}

uint32_t WinTOS::addSocket(int socket)
{
    if (!m_handle) return 0;
    // Starting from 0 asks for a new flow, so each socket gets one of its own.
    uint32_t flowId = 0;
    if (m_QOSAddSocketToFlow(m_handle, socket, nullptr, QOSLibrary::QOSTrafficTypeVoice,
                             QOSLibrary::QOS_NON_ADAPTIVE_FLOW, &flowId)) {
        LOG_DBG("Socket %u added to QOS Flow with id %u", static_cast<unsigned>(socket), flowId);
    } else {
        LOG_FLT("Can't add socket to QOS Flow");
        // The library may have written an id before failing, and callers must see 0.
        flowId = 0;
    }
    return flowId;
}

void WinTOS::removeSocket(uint32_t flowId)
{
    if (!m_handle) return;
    // The result is not checked. With the system library, an id that is not in the table, such as
    // the 0 of a failed addSocket, changes nothing.
    m_QOSRemoveSocketFromFlow(m_handle, QOSLibrary::kNoSocket, flowId, 0);
    LOG_DBG("Socket with flow ID %u removed from QOS", flowId);
}

} // namespace qv::MTE
