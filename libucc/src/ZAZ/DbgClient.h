#pragma once
// What the debug console's ZAZ commands see of one chat client: the network side of a UI client
// (ZAZ::UI::NetClient implements it), its resolvers, the chat information they hold, and the UI
// side reached through the client's UI post. Each operation names the thread it runs on.
#include "RefObj.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZAZ {

// Chat information held by a resolver.
class DbgChatInfo {
public:
    virtual ~DbgChatInfo() = default;
    virtual void describe(std::string& text) const = 0;
};

// One resolver of a client (one per persona). Network thread.
class DbgResolver {
public:
    virtual ~DbgResolver() = default;
    virtual uint64_t ownerId() const = 0;
    virtual void dump(std::string& text) = 0;
    // Line 1 of dump only.
    virtual void dumpSummary(std::string& text) = 0;
    virtual void dumpUser(uint64_t user, std::string& text) = 0;
    virtual void dumpGroup(uint64_t group, std::string& text) = 0;
    // The chat information of the key, or null.
    virtual DbgChatInfo* findChatInfo(const UserChatID& key) = 0;
    virtual void invalidateChat(DbgChatInfo* chat) = 0;
    virtual void reset() = 0;
};

class DbgClient : public RefObj {
public:
    // Any thread.
    virtual uint32_t id() const = 0;
    // The address the client's own dumps and log lines show; fixed while it is registered.
    virtual const void* address() const { return this; }
    virtual uint64_t signedInUser() const = 0;
    // Runs the task on the client's network loop.
    virtual void postToNetwork(std::function<void()> task) = 0;
    // The contact priority table: its entry count under the table's lock, and its dump.
    virtual uint32_t cupEntryCount() = 0;
    virtual void cupDump(std::string& text) = 0;

    // Network thread.
    virtual void dump(std::string& text) = 0;
    virtual bool hasUIClient() const = 0;
    // The main resolver first.
    virtual std::vector<DbgResolver*> resolvers() = 0;
    // The persona's resolver, created when missing; needs the UI client.
    virtual DbgResolver* needResolver(uint64_t persona) = 0;
    virtual void forceTokenRefresh() = 0;
    // Runs the task on the UI thread; needs the UI client.
    virtual void postToUI(std::function<void()> task) = 0;

    // UI thread; false when the UI client is gone or the object is not found.
    virtual bool dumpUIClient(std::string& text) = 0;
    virtual bool dumpPersona(uint64_t persona, std::string& text) = 0;
    virtual bool describeUIChat(const UserChatID& key, std::string& text) = 0;
};

} // namespace ZAZ
