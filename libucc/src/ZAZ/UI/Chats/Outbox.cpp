#include "ZAZ/UI/Chats/Outbox.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "Utils/SafeFile.h"
#include "Utils/WriteFaults.h"
#include "Utils/functions.h"
#include "ZAZ/UI/Chats/MetaJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace ZAZ::UI {

namespace {

using MetaJson::sliceOf;

bool isHex(const std::string& text) noexcept
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

} // namespace

Outbox::Outbox(std::string path) : m_path(std::move(path)) {}

size_t Outbox::load()
{
    m_entries.clear();
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return 0;
    size_t damaged = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Entry entry;
        if (parseLine(line, entry) && !entry.id.empty()) {
            bool known = false;
            for (const Entry& e : m_entries) known = known || e.id == entry.id;
            if (!known) m_entries.push_back(std::move(entry));
        } else {
            ++damaged;
        }
    }
    if (damaged) LOG_WRN("ZAZ::UI::Outbox %u damaged entries skipped", static_cast<uint32_t>(damaged));
    LOG_INF("ZAZ::UI::Outbox %u messages to send", static_cast<uint32_t>(m_entries.size()));
    return damaged;
}

bool Outbox::add(Entry entry)
{
    if (entry.id.empty()) return false;
    m_entries.push_back(std::move(entry));
    return save(&m_entries.back());
}

bool Outbox::bind(const std::string& id, uint64_t serial)
{
    for (Entry& e : m_entries) {
        if (e.id != id) continue;
        e.serial = serial;
        return true;
    }
    return false;
}

bool Outbox::updateText(uint64_t serial, const std::string& text, const std::string& appMeta,
                        const MessageMentions& mentions)
{
    Entry* e = find(serial);
    if (!e || (e->text == text && e->appMeta == appMeta && e->mentions == mentions)) return false;
    e->text = text;
    e->appMeta = appMeta;
    e->mentions = mentions;
    return save(e);
}

bool Outbox::remove(uint64_t serial)
{
    if (serial == 0) return false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->serial != serial) continue;
        m_entries.erase(it);
        return save(nullptr);
    }
    return false;
}

bool Outbox::retry()
{
    return unsaved() == 0 || save(nullptr);
}

Outbox::Entry* Outbox::find(uint64_t serial) noexcept
{
    if (serial == 0) return nullptr;
    for (Entry& e : m_entries)
        if (e.serial == serial) return &e;
    return nullptr;
}

std::string Outbox::lineOf(const Entry& entry)
{
    JSON::Object o;
    o.putString("id", sliceOf(entry.id));
    const std::string chat = entry.chat.toString();
    o.putString("chat", sliceOf(chat));
    o.putString("text", sliceOf(entry.text));
    if (!entry.altText.empty()) o.putString("altText", sliceOf(entry.altText));
    if (!entry.meta.empty()) o.putString("meta", sliceOf(entry.meta));
    if (!entry.appMeta.empty()) o.putString("appMeta", sliceOf(entry.appMeta));
    if (entry.peer != 0) o.putUInt64("peer", entry.peer);
    if (!entry.guestId.empty()) o.putString("guestId", sliceOf(entry.guestId));
    if (!entry.peerName.empty()) o.putString("peerName", sliceOf(entry.peerName));
    if (!entry.mentions.empty()) {
        std::string hex;
        for (const MessageMention& m : entry.mentions) hex += Utils::bytesToHex(m.data(), m.size());
        o.putString("mentions", sliceOf(hex));
    }
    std::string line;
    o.write(line);
    return line;
}

bool Outbox::parseLine(const std::string& line, Entry& entry)
{
    JSON::Object o;
    std::string error;
    if (!MetaJson::parseObject(sliceOf(line), o, error)) return false;
    const JSON::Text none("", 0);
    entry.id = o.getString("id", none).str();
    const std::string chat = o.getString("chat", none).str();
    if (entry.id.empty() || chat.size() != 48 || !isHex(chat) || !o.findValue("text")) return false;
    entry.chat = ZAZ::UserChatID::fromString(sliceOf(chat));
    if (entry.chat.chatId.isZero()) return false;
    entry.text = o.getString("text", none).str();
    entry.altText = o.getString("altText", none).str();
    entry.meta = o.getString("meta", none).str();
    entry.appMeta = o.getString("appMeta", none).str();
    entry.peer = o.getUInt64("peer", 0);
    entry.guestId = o.getString("guestId", none).str();
    entry.peerName = o.getString("peerName", none).str();
    const std::string mentions = o.getString("mentions", none).str();
    constexpr size_t kMentionDigits = 2 * sizeof(MessageMention);
    if (mentions.size() % kMentionDigits != 0 || !isHex(mentions)) return false;
    entry.mentions.clear();
    for (size_t at = 0; at < mentions.size(); at += kMentionDigits) {
        MessageMention m{};
        hex2bin(mentions.data() + at, static_cast<uint32_t>(kMentionDigits), m.data());
        entry.mentions.push_back(m);
    }
    return true;
}

std::string Outbox::storeName() const
{
    return "messages waiting to be sent (" + m_path + ")";
}

bool Outbox::isStored(uint64_t serial) const noexcept
{
    for (const Entry& e : m_entries)
        if (e.serial == serial && serial != 0) return e.stored;
    return true;
}

size_t Outbox::unsaved() const noexcept
{
    size_t n = 0;
    for (const Entry& e : m_entries) n += e.stored ? 0 : 1;
    return n;
}

bool Outbox::save(Entry* changed)
{
    std::vector<bool> before;
    before.reserve(m_entries.size());
    for (const Entry& e : m_entries) before.push_back(e.stored && &e != changed);
    const bool ok = writeFile(static_cast<size_t>(std::count(before.begin(), before.end(), false)));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        const bool was = e.stored; // a new entry starts as stored: told only when left in memory
        e.stored = ok || before[i];
        if (e.stored != was && e.serial && m_storedChanged) m_storedChanged(e.chat, e.serial);
    }
    return ok;
}

bool Outbox::writeFile(size_t held) const
{
    std::string text;
    for (const Entry& e : m_entries) {
        text += lineOf(e);
        text.push_back('\n');
    }
    int err = 0;
    if (!Utils::SafeFile::writeAll(m_path, text, S_IRUSR | S_IWUSR, err)) {
        LOG_FLT("ZAZ::UI::Outbox not written, %u messages held in memory only: %s", static_cast<uint32_t>(held),
                std::strerror(err));
        Utils::WriteFaults::instance().failed(storeName(), err, held);
        return false;
    }
    Utils::WriteFaults::instance().written(storeName());
    return true;
}

} // namespace ZAZ::UI
