#pragma once
// ZAZ::UI::Outbox: the text messages of one account that the service has not acknowledged yet,
// kept in a file so that a quit while offline loses none of them. One line of JSON per entry; the
// file is replaced whole (temporary file, mode 0600, rename) on every change. A damaged line is
// skipped on load and the others are kept. Entries of this run are bound to their message by its
// serial; loaded ones are bound when they are sent again. A write that fails (a full disk) keeps
// the entries in memory, marks the ones the file lacks as not stored and is reported to
// Utils::WriteFaults under storeName() with their number; the next write that succeeds stores all,
// and retry() writes again with no change. UI thread.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZAZ::UI {

class Outbox {
public:
    struct Entry {
        std::string id; // the client's own id of the message
        ZAZ::UserChatID chat;
        std::string text;
        std::string altText;
        std::string meta;
        std::string appMeta;
        uint64_t peer = 0;
        std::string guestId;
        std::string peerName;
        MessageMentions mentions;
        // The message that carries the entry in this run (its serial; 0 for none yet).
        uint64_t serial = 0;
        // The file holds the entry as it is (false after a failed write, until one succeeds).
        bool stored = true;
    };

    // Called after a write for each bound entry whose stored state it changed.
    using StoredChanged = std::function<void(const ZAZ::UserChatID& chat, uint64_t serial)>;

    explicit Outbox(std::string path);
    void setStoredChanged(StoredChanged fn) { m_storedChanged = std::move(fn); }

    // Reads the file (a missing one is empty); gives the number of damaged lines skipped.
    size_t load();
    const std::vector<Entry>& entries() const noexcept { return m_entries; }
    const std::string& path() const noexcept { return m_path; }
    // The name its write faults are reported under, as the person reads it.
    std::string storeName() const;
    // False while the entry of the message with that serial is held in memory only.
    bool isStored(uint64_t serial) const noexcept;
    // Entries held in memory only.
    size_t unsaved() const noexcept;

    // Each writes the file when something changed; false when it could not be written (the
    // entries in memory stay as changed).
    bool add(Entry entry);
    bool bind(const std::string& id, uint64_t serial);
    bool updateText(uint64_t serial, const std::string& text, const std::string& appMeta,
                    const MessageMentions& mentions);
    bool remove(uint64_t serial);
    // Writes the file again while entries are held in memory only; true once none is.
    bool retry();

    // One entry as its line (no line end), and back; false for a damaged line.
    static std::string lineOf(const Entry& entry);
    static bool parseLine(const std::string& line, Entry& entry);

private:
    Entry* find(uint64_t serial) noexcept;
    // Writes every entry; changed is the entry that differs from the file (null: none).
    bool save(Entry* changed);
    // The file from the entries; reports the outcome (held: the entries only memory keeps if it fails).
    bool writeFile(size_t held) const;

    std::string m_path;
    std::vector<Entry> m_entries;
    StoredChanged m_storedChanged;
};

} // namespace ZAZ::UI
