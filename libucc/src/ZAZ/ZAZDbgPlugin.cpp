#include "ZAZ/ZAZDbgPlugin.h"

#include "ASIO/IOStream.h"
#include "Exception.h"
#include "Log/Log.h"
#include "Utils/Format.h"
#include "Utils/StrBuffer.h"
#include "Utils/functions.h"
#include "ZAZ/PhoneUID.h"

#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace ZAZ {

ZAZDbgPlugin* ZAZDbgPlugin::instance = nullptr;

namespace {

const char kHelp[] = "--- ZAZ plugin commands ---\r\n"
                     "  zaz_list          - list active User Chat Clients\r\n"
                     "  zaz_select <id>   - select specific client for future commands.\r\n"
                     "                      '0' for \"unselect\".\r\n"
                     "                      By default first client from list is used.\r\n"
                     "  zaz_info          - show information about selected client\r\n"
                     "  zaz_resolver_info - show resolver information\r\n"
                     "  zaz_resolver_user <uid>  - show resolver info about a user\r\n"
                     "  zaz_resolver_group <gid> - show resolver info about a group\r\n"
                     "  zaz_persona_list         - list personas\r\n"
                     "  zaz_persona_info <uid>   - show information about some prosona\r\n"
                     "  zaz_chat_info <chat-id>  - show resolver and UI chat id\r\n"
                     "  zaz_chat_invalidate <ucid> - invalidate chat information, mark it unresolved\r\n"
                     "  zaz_cup_info [uid] - show contact users priority info\r\n"
                     "  zaz_force_ac_refresh - force refresh acess token\r\n";

bool isHex(Utils::StrSlice s)
{
    for (int32_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

UCP::ChatID fromBytes(const uint8_t* bytes)
{
    UCP::ChatID id;
    std::memcpy(&id.first, bytes, 8);
    std::memcpy(&id.second, bytes + 8, 8);
    return id;
}

uint64_t userOf(Utils::StrSlice part)
{
    return part[0] == '+' ? phoneToUID(part) : part.toUInt64();
}

// The log form of a chat id with its owner ('P' when the high nibble of byte 7 is 0).
std::string chatLogForm(const UCP::ChatID& id, uint64_t owner)
{
    return Utils::format(ZAZ_CHAT_FMT, (id.first >> 60) == 0 ? 'P' : 'G', static_cast<unsigned long long>(id.first),
                         static_cast<unsigned long long>(id.second), static_cast<unsigned long long>(owner));
}

// The resolver of a persona: created through the UI client when there is one, else only found.
DbgResolver* resolverOf(DbgClient& client, uint64_t persona)
{
    if (client.hasUIClient()) return client.needResolver(persona);
    for (DbgResolver* r : client.resolvers())
        if (r->ownerId() == persona) return r;
    return nullptr;
}

} // namespace

ZAZDbgPlugin::ZAZDbgPlugin() = default;

ZAZDbgPlugin::~ZAZDbgPlugin() = default;

RefObj::Ptr<DbgClient>& ZAZDbgPlugin::selected()
{
    static auto* client = new RefObj::Ptr<DbgClient>();
    return *client;
}

void ZAZDbgPlugin::addClient(DbgClient* client)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.insert(client);
}

void ZAZDbgPlugin::removeClient(DbgClient* client)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clients.erase(client);
}

void ZAZDbgPlugin::help(ASIO::IOStream* stream)
{
    stream->send(kHelp, sizeof kHelp - 1, 0);
}

UCP::ChatID ZAZDbgPlugin::parseChatId(Utils::StrSlice text)
{
    const int32_t n = text.size();
    if (n >= 3 && text[1] == ':') {
        if (text[0] != 'p') {
            Utils::StrSlice rest = text.sub(2);
            const int32_t colon = rest.findChar(':');
            if (colon < 0) return UCP::ChatID();
            return UCP::ChatID{rest.sub(0, colon).hexToUInt64(), rest.sub(colon + 1).hexToUInt64()};
        }
        std::vector<Utils::StrSlice> parts;
        text.split(':', parts, true);
        if (parts.size() != 3) return UCP::ChatID();
        return ChatID::privateChat(userOf(parts[1]), userOf(parts[2]));
    }
    uint8_t bytes[16];
    if (n == 32) {
        if (!isHex(text)) return UCP::ChatID();
        hex2bin(text.data(), 32, bytes);
        return fromBytes(bytes);
    }
    if (n == 36) {
        std::vector<Utils::StrSlice> groups;
        text.split('-', groups);
        static const int32_t kLengths[] = {8, 4, 4, 4, 12};
        if (groups.size() != 5) return UCP::ChatID();
        uint32_t at = 0;
        for (size_t i = 0; i < 5; ++i) {
            if (groups[i].size() != kLengths[i] || !isHex(groups[i])) return UCP::ChatID();
            at += hex2bin(groups[i].data(), static_cast<uint32_t>(groups[i].size()), bytes + at);
        }
        return fromBytes(bytes);
    }
    return UCP::ChatID();
}

void ZAZDbgPlugin::list(ASIO::IOStream* stream)
{
    auto* buffer = new Utils::StrBuffer();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (DbgClient* c : m_clients) buffer->appendFormat("Client #%u %p\r\n", c->id(), c->address());
    }
    stream->sendBuffer(buffer);
}

void ZAZDbgPlugin::select(ASIO::IOStream* stream, const Args& args)
{
    selected() = nullptr;
    const uint32_t id = args.at(0).digitsToUInt();
    if (id == 0) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (DbgClient* c : m_clients)
            if (c->id() == id) {
                selected().reset(c);
                break;
            }
    }
    ASIO::IOStream::sendFormat(stream, selected() ? "Client %u selected\r\n" : "Client %u not found\r\n", id);
}

void ZAZDbgPlugin::cupInfo(ASIO::IOStream* stream)
{
    RefObj::Ptr<DbgClient> client = selected();
    if (!client) throw Exception("ZAZ client not selected");
    auto buffer = std::make_unique<Utils::StrBuffer>();
    buffer->appendFormat("Contacts Users Priority (%u):\r\n", client->cupEntryCount());
    client->cupDump(buffer->text);
    stream->sendBuffer(buffer.release());
}

void ZAZDbgPlugin::runAsync(ASIO::IOStream* stream, std::function<void(DbgClient&, std::string&, const End&)> task)
{
    RefObj::Ptr<DbgClient> client = selected();
    if (!client) throw Exception("ZAZ client not selected");
    // Throws when the connection is already going away.
    std::shared_ptr<ASIO::IOStream> keep = stream->shared_from_this();
    markAsync(stream);
    DbgClient* target = client.get();
    target->postToNetwork([keep, client, task = std::move(task)]() mutable {
        // The answer may be written from the UI queue, whose tasks can outlive the connection's loop:
        // only this network task holds the connection, the answer takes it only while it writes.
        End end = [weak = std::weak_ptr<ASIO::IOStream>(keep)](const std::string& text) {
            if (auto stream = weak.lock()) Protocols::AppDebug::writeText(stream.get(), text);
        };
        try {
            std::string text;
            task(*client, text, end);
        } catch (const std::exception& e) {
            LOG_FLT("ZAZ:: debug command failed: %s", e.what());
            end(Utils::format("ERROR: %s\r\n", e.what()));
        }
        client = nullptr;
    });
}

bool ZAZDbgPlugin::onCommand(ASIO::IOStream* stream, const Utils::StrSlice& command, const Args& args)
{
    auto is = [&command](const char* word) { return command == Utils::StrSlice(word); };
    using Task = std::function<void(DbgClient&, std::string&, const End&)>;

    if (is("zaz_list")) {
        list(stream);
    } else if (is("zaz_select")) {
        select(stream, args);
    } else if (is("zaz_info")) {
        runAsync(stream, Task([](DbgClient& c, std::string& text, const End& end) {
                     c.dump(text);
                     if (!c.hasUIClient()) return end(text);
                     RefObj::Ptr<DbgClient> ref(&c);
                     c.postToUI([ref, text, end]() mutable {
                         ref->dumpUIClient(text);
                         end(text);
                     });
                 }));
    } else if (is("zaz_resolver_info")) {
        runAsync(stream, Task([](DbgClient& c, std::string& text, const End& end) {
                     bool first = true;
                     for (DbgResolver* r : c.resolvers()) {
                         if (!first) text += "\r\n-----------------------------------------------------\r\n\r\n";
                         first = false;
                         r->dump(text);
                     }
                     end(text);
                 }));
    } else if (is("zaz_resolver_user")) {
        const uint64_t uid = args.at(0).digitsToUInt64();
        runAsync(stream, Task([uid](DbgClient& c, std::string& text, const End& end) {
                     for (DbgResolver* r : c.resolvers()) r->dumpUser(uid, text);
                     end(text);
                 }));
    } else if (is("zaz_resolver_group")) {
        const uint64_t gid = args.at(0).digitsToUInt64();
        runAsync(stream, Task([gid](DbgClient& c, std::string& text, const End& end) {
                     for (DbgResolver* r : c.resolvers()) r->dumpGroup(gid, text);
                     end(text);
                 }));
    } else if (is("zaz_persona_list")) {
        runAsync(stream, Task([](DbgClient& c, std::string& text, const End& end) {
                     for (DbgResolver* r : c.resolvers()) r->dumpSummary(text);
                     end(text);
                 }));
    } else if (is("zaz_persona_info")) {
        const uint64_t uid = args.at(0).toUInt64();
        runAsync(stream, Task([uid](DbgClient& c, std::string& text, const End& end) {
                     if (DbgResolver* r = resolverOf(c, uid)) r->dump(text);
                     if (!c.hasUIClient()) return end(text);
                     RefObj::Ptr<DbgClient> ref(&c);
                     c.postToUI([ref, uid, text, end]() mutable {
                         text += "\r\n  -----------------------------------------\r\n\r\n";
                         ref->dumpPersona(uid, text);
                         end(text);
                     });
                 }));
    } else if (is("zaz_chat_info")) {
        const UCP::ChatID chat = parseChatId(args.at(0));
        runAsync(stream, Task([chat](DbgClient& c, std::string& text, const End& end) {
                     const UserChatID key(chat, c.signedInUser());
                     for (DbgResolver* r : c.resolvers()) {
                         if (DbgChatInfo* info = r->findChatInfo(key)) {
                             Utils::appendFormat(text, "Resolver %llu", static_cast<unsigned long long>(r->ownerId()));
                             info->describe(text);
                         }
                     }
                     if (!c.hasUIClient()) return end(text);
                     RefObj::Ptr<DbgClient> ref(&c);
                     c.postToUI([ref, key, text, end]() mutable {
                         text += "\r\n";
                         std::string chatText;
                         if (ref->describeUIChat(key, chatText))
                             text += "UIClient " + chatText;
                         else
                             text += "Chat " + chatLogForm(key.chatId, key.user) + " not found in UI client\r\n";
                         end(text);
                     });
                 }));
    } else if (is("zaz_chat_invalidate")) {
        const Utils::StrSlice arg = args.at(0);
        const int32_t at = arg.findChar('@');
        const UCP::ChatID chat = at < 0 ? UCP::ChatID() : parseChatId(arg.sub(0, at));
        const uint64_t owner = at < 0 ? 0 : arg.sub(at + 1).toUInt64();
        runAsync(stream, Task([chat, owner](DbgClient& c, std::string&, const End& end) {
                     if (DbgResolver* r = resolverOf(c, owner))
                         if (DbgChatInfo* info = r->findChatInfo(UserChatID(chat, owner))) r->invalidateChat(info);
                     end(std::string());
                 }));
    } else if (is("zaz_chat_test01")) {
        runAsync(stream, Task([](DbgClient& c, std::string&, const End& end) {
                     std::vector<DbgResolver*> all = c.resolvers();
                     if (!all.empty()) all.front()->reset();
                     end(std::string());
                 }));
    } else if (is("zaz_cup_info")) {
        cupInfo(stream);
    } else if (is("zaz_force_ac_refresh")) {
        runAsync(stream, Task([](DbgClient& c, std::string&, const End& end) {
                     c.forceTokenRefresh();
                     end("DONE\r\n");
                 }));
    } else {
        return false;
    }
    return true;
}

} // namespace ZAZ
