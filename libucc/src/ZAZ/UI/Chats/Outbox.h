#pragma once
// ZAZ::UI::Outbox: the text messages of one account that the service has not acknowledged yet,
// kept in a file so that a quit while offline loses none of them. The file (mode 0600) is a
// journal of JSON lines: an entry's line adds it or replaces the entry of the same id, a removal
// line ({"removed":id}) drops it. Each change appends its line on the OutboxWriter's thread, which
// syncs once for every change waiting; when the journal holds more than twice the live entries
// (plus kSlack lines), after a failed write, or after a load that found a damaged or cut-off line,
// the next change replaces the file whole (temporary file, rename). A damaged line is skipped on
// load and the others are kept. Entries of this run are bound to their message by its serial;
// loaded ones are bound when they are sent again. A write that fails (a full disk) keeps the
// entries in memory, marks the ones the file lacks as not stored and is reported to
// Utils::WriteFaults under storeName() with their number; the next write that succeeds stores all,
// and retry() replaces the file with no change of its own.
// Outcomes are applied on the UI thread: posted there by the writer through post, or by flush().
// UI thread; the destructor waits until the file holds every change handed on.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/MessageMentions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZAZ::UI {

class OutboxWriter;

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
        // The number of the entry's last change handed to the writer (0: none since the load).
        uint64_t change = 0;
    };

    // Called after a write for each bound entry whose stored state it changed.
    using StoredChanged = std::function<void(const ZAZ::UserChatID& chat, uint64_t serial)>;

    // Runs a function once on the UI thread, from any thread.
    using Post = std::function<void(std::function<void()>)>;
    // Journal lines beyond twice the live entries before the file is rewritten whole.
    static constexpr size_t kSlack = 64;

    explicit Outbox(std::string path, Post post = {});
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;
    ~Outbox();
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

    // Each hands the change to the writer when something changed (false: nothing did); the
    // entries in memory change at once.
    bool add(Entry entry);
    bool bind(const std::string& id, uint64_t serial);
    bool updateText(uint64_t serial, const std::string& text, const std::string& appMeta,
                    const MessageMentions& mentions);
    bool remove(uint64_t serial);
    // Hands on a whole new file while entries are held in memory only; true once none is.
    bool retry();
    // Waits until every change handed on is written or failed and applies the outcomes; false
    // while an entry is held in memory only.
    bool flush();

    // One entry as its line (no line end), and back; false for a damaged line.
    static std::string lineOf(const Entry& entry);
    static bool parseLine(const std::string& line, Entry& entry);
    // The journal's line that removes the entry with that id, and back (false for another line).
    static std::string removalLine(const std::string& id);
    static bool parseRemoval(const std::string& line, std::string& id);

private:
    Entry* find(uint64_t serial) noexcept;
    // Hands on the change whose journal line is line; changed is the entry it concerns (null: a removal).
    void handOn(std::string line, Entry* changed);
    // Hands on the whole file as change seq.
    void replaceWhole(uint64_t seq);
    // The outcomes the writer has given: stored states, their notices and the reports.
    void applyOutcomes();
    OutboxWriter& writer();

    std::string m_path;
    Post m_post;
    std::vector<Entry> m_entries;
    StoredChanged m_storedChanged;
    uint64_t m_changes = 0; // the number of the last change handed on
    uint64_t m_applied = 0; // the last change whose outcome is applied
    size_t m_lines = 0;     // lines of the file as the writer leaves it
    bool m_rewrite = false; // the next change replaces the file whole
    // Posted outcomes check it: the outbox may be gone when they run.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<OutboxWriter> m_writer;
};

} // namespace ZAZ::UI
