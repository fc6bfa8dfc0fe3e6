#pragma once
// ZAZ::UI::Outbox: the text messages of one account that the service has not acknowledged yet,
// kept in a file so that a quit while offline loses none of them. One line of JSON per entry; the
// file is replaced whole (temporary file, mode 0600, rename) on every change. A damaged line is
// skipped on load and the others are kept. Entries of this run are bound to their message by its
// serial; loaded ones are bound when they are sent again. UI thread.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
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
    };

    explicit Outbox(std::string path);

    // Reads the file (a missing one is empty); gives the number of damaged lines skipped.
    size_t load();
    const std::vector<Entry>& entries() const noexcept { return m_entries; }
    const std::string& path() const noexcept { return m_path; }

    // Each writes the file when something changed; false when it could not be written (the
    // entries in memory stay as changed).
    bool add(Entry entry);
    bool bind(const std::string& id, uint64_t serial);
    bool updateText(uint64_t serial, const std::string& text, const std::string& appMeta,
                    const MessageMentions& mentions);
    bool remove(uint64_t serial);

    // One entry as its line (no line end), and back; false for a damaged line.
    static std::string lineOf(const Entry& entry);
    static bool parseLine(const std::string& line, Entry& entry);

private:
    Entry* find(uint64_t serial) noexcept;
    bool save() const;

    std::string m_path;
    std::vector<Entry> m_entries;
};

} // namespace ZAZ::UI
