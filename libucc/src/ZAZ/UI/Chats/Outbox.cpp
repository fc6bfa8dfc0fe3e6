/*
 * Keeps the messages to send in m_entries and mirrors their changes to a journal file through a
 * background writer. load() rebuilds the entries by replaying the lines. add(), updateText() and
 * remove() change memory first and pass one line to handOn(), which numbers it and either appends
 * it or lets replaceWhole() write everything. Results come back through applyOutcomes(), which
 * compares those numbers with each entry's change to set stored.
 */
#include "ZAZ/UI/Chats/Outbox.h"

#include "JSON/Object.h"
#include "Log/Log.h"
#include "Utils/WriteFaults.h"
#include "Utils/functions.h"
#include "ZAZ/UI/Chats/MetaJson.h"
#include "ZAZ/UI/Chats/OutboxWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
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

Outbox::Outbox(std::string path, Post post) : m_path(std::move(path)), m_post(std::move(post)) {}

Outbox::~Outbox()
{
    // The order matters: with m_alive gone, a function already posted finds its weak_ptr expired
    // and leaves this object alone. Resetting the writer then joins its thread, which may still be
    // calling m_post, so it has to end before the members are destroyed.
    m_alive.reset();
    m_writer.reset();
}

// Replays the journal from its first line, so the last line for an id wins, and an id added again
// after its removal goes to the end. The file is read directly: changes still waiting in the
// writer would be missed.
size_t Outbox::load()
{
    m_entries.clear();
    m_lines = 0;
    m_rewrite = false;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return 0;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t damaged = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        // Removal and damaged lines count too, since handOn() weighs the file's length against the
        // live entries.
        ++m_lines;
        Entry entry;
        std::string removed;
        if (parseRemoval(line, removed)) {
            m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                           [&](const Entry& e) { return e.id == removed; }),
                            m_entries.end());
        } else if (parseLine(line, entry) && !entry.id.empty()) {
            auto known =
                std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == entry.id; });
            if (known != m_entries.end())
                *known = std::move(entry);
            else
                m_entries.push_back(std::move(entry));
        } else {
            ++damaged;
        }
    }
    // A line cut off by a crash or one damaged otherwise: nothing is appended after it.
    m_rewrite = damaged > 0 || (!text.empty() && text.back() != '\n');
    if (damaged) LOG_WRN("ZAZ::UI::Outbox %u damaged entries skipped", static_cast<uint32_t>(damaged));
    LOG_INF("ZAZ::UI::Outbox %u messages to send", static_cast<uint32_t>(m_entries.size()));
    return damaged;
}

bool Outbox::add(Entry entry)
{
    if (entry.id.empty()) return false;
    m_entries.push_back(std::move(entry));
    handOn(lineOf(m_entries.back()), &m_entries.back());
    return true;
}

// Writes nothing: the serial holds for this run only and lineOf() leaves it out.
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
    handOn(lineOf(*e), e);
    return true;
}

bool Outbox::remove(uint64_t serial)
{
    if (serial == 0) return false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->serial != serial) continue;
        // Copied first, because erase destroys the entry that owns the id. The entry is also gone
        // before handOn() counts the live ones.
        const std::string id = it->id;
        m_entries.erase(it);
        handOn(removalLine(id), nullptr);
        return true;
    }
    return false;
}

bool Outbox::retry()
{
    // Outcomes still waiting come first, or a failure already made good would cause another
    // rewrite. After handing on the file the result is still false, since its outcome arrives
    // later.
    applyOutcomes();
    if (unsaved() == 0) return true;
    // The whole file, with no change of its own: its success stores every entry held.
    replaceWhole(++m_changes);
    return false;
}

bool Outbox::flush()
{
    // The outcomes are taken right after the wait; an applyOutcomes() posted for the same batch
    // then finds an empty list and does nothing.
    if (m_writer) m_writer->wait();
    applyOutcomes();
    return unsaved() == 0;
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

std::string Outbox::removalLine(const std::string& id)
{
    JSON::Object o;
    o.putString("removed", sliceOf(id));
    std::string line;
    o.write(line);
    return line;
}

bool Outbox::parseRemoval(const std::string& line, std::string& id)
{
    JSON::Object o;
    std::string error;
    if (!MetaJson::parseObject(sliceOf(line), o, error) || !o.findValue("removed")) return false;
    id = o.getString("removed", JSON::Text("", 0)).str();
    return !id.empty();
}

// On false, entry may be partly filled, and load() drops it. An absent optional field reads as
// empty or 0, matching what lineOf() leaves out.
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
    // Mentions are stored end to end, two hex digits a byte with no separator, so a remainder
    // means a damaged list. No digits at all is a valid empty list.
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

OutboxWriter& Outbox::writer()
{
    if (!m_writer) {
        std::function<void()> ready;
        if (m_post)
            ready = [this, alive = std::weak_ptr<bool>(m_alive)] {
                // The writer's thread only posts. alive is checked inside the posted function, on
                // the thread that owns the outbox, so the outbox cannot go away between the check
                // and the call.
                m_post([this, alive] {
                    if (alive.lock()) applyOutcomes();
                });
            };
        m_writer = std::make_unique<OutboxWriter>(m_path, std::move(ready));
    }
    return *m_writer;
}

void Outbox::handOn(std::string line, Entry* changed)
{
    const uint64_t seq = ++m_changes;
    if (changed) changed->change = seq;
    if (m_rewrite || m_lines + 1 > 2 * m_entries.size() + kSlack) return replaceWhole(seq);
    ++m_lines;
    line.push_back('\n');
    writer().append(seq, std::move(line));
}

void Outbox::replaceWhole(uint64_t seq)
{
    // Every entry as it is now, so each not stored yet is stored with it.
    std::string text;
    for (const Entry& e : m_entries) {
        text += lineOf(e);
        text.push_back('\n');
    }
    m_lines = m_entries.size();
    // Cleared when the file is handed on, not when it is written; a failure sets it again in
    // applyOutcomes().
    m_rewrite = false;
    writer().replace(seq, std::move(text));
}

void Outbox::applyOutcomes()
{
    if (!m_writer) return;
    for (const OutboxWriter::Outcome& o : m_writer->take()) {
        const uint64_t from = m_applied;
        m_applied = o.last;
        // Failed: the file lacks the changes of the batch and appends nothing until rewritten.
        if (o.error) m_rewrite = true;
        for (Entry& e : m_entries) {
            const bool was = e.stored;
            // With m_applied at 4 and a batch up to 7, success stores every entry whose change is
            // 7 or less, those of an earlier failure included, because after a failure the writer
            // succeeds only by replacing the file. Failure marks just changes 5 to 7: an entry at
            // 4, or at 0 from the load, keeps its state, and one changed again as 8 waits for its
            // own batch.
            if (o.error == 0 && e.change <= o.last)
                e.stored = true;
            else if (o.error != 0 && e.change > from && e.change <= o.last)
                e.stored = false;
            // The callback must not add or remove entries, as this loop is walking m_entries.
            if (e.stored != was && e.serial && m_storedChanged) m_storedChanged(e.chat, e.serial);
        }
        if (o.error) {
            const size_t held = unsaved();
            LOG_FLT("ZAZ::UI::Outbox not written, %u messages held in memory only: %s", static_cast<uint32_t>(held),
                    std::strerror(o.error));
            Utils::WriteFaults::instance().failed(storeName(), o.error, held);
        } else {
            Utils::WriteFaults::instance().written(storeName());
        }
    }
}

} // namespace ZAZ::UI
