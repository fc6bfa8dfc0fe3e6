#pragma once
// TestSupport::LogCapture: while it lives, a logger of its own keeps every record, so tests can
// check what was logged (and nothing reaches standard output). get() is the one capture on the
// process logger instead, made on first use and kept for the process's life, for tests whose code
// needs that logger to stay. Any thread may log while a test reads: the records are read under the
// capture's lock.
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class LogCapture {
public:
    struct Record {
        uint32_t level;
        std::string file;
        std::string text;
        int line = 0;
    };

    explicit LogCapture(uint32_t mask = 0xFFFFFFFFu) : m_logger(std::make_unique<Log::Logger>())
    {
        m_logger->setRepeatSuppression(false);
        auto* h = new Sink(*this);
        h->setMask(mask);
        m_logger->addHandler(h);
    }

    // The capture on the process logger (Logger::instance()), every level, repeats kept; it
    // captures nothing when logging has been shut down.
    static LogCapture& get()
    {
        static LogCapture* capture = new LogCapture(OnProcessLogger{});
        return *capture;
    }

    // A copy: records may arrive meanwhile.
    std::vector<Record> records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
    }
    // Every text, each followed by a line feed.
    std::string lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out;
        for (const Record& r : m_records) out += r.text + '\n';
        return out;
    }
    // The texts logged since the last take().
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (Record& r : m_records) out.push_back(std::move(r.text));
        m_records.clear();
        return out;
    }
    std::vector<std::string> texts() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const Record& r : m_records) out.push_back(r.text);
        return out;
    }
    bool has(const std::string& text) const { return count(text) > 0; }
    // Records whose text is exactly text.
    size_t count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Record& r : m_records) n += r.text == text;
        return n;
    }
    // Records whose text contains part.
    size_t countContaining(const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Record& r : m_records) n += r.text.find(part) != std::string::npos;
        return n;
    }
    // Records of level whose text contains part.
    size_t count(uint32_t level, const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const Record& r : m_records) n += r.level == level && r.text.find(part) != std::string::npos;
        return n;
    }
    bool has(uint32_t level, const std::string& part) const { return count(level, part) > 0; }
    // The text, level and line of the last record logged from the source file named file.
    bool lastFrom(const std::string& file, std::string& text, uint32_t& level, int& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
            if (it->file == file) {
                text = it->text;
                level = it->level;
                line = it->line;
                return true;
            }
        }
        return false;
    }
    // Texts of the records at a level.
    std::vector<std::string> texts(uint32_t level) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const Record& r : m_records)
            if (r.level == level) out.push_back(r.text);
        return out;
    }

private:
    struct OnProcessLogger {};
    explicit LogCapture(OnProcessLogger)
    {
        Log::Logger* logger = Log::Logger::instance();
        if (!logger) return;
        logger->setRepeatSuppression(false);
        auto* h = new Sink(*this);
        h->setMask(0xFFFFFFFFu);
        logger->addHandler(h);
    }

    class Sink : public Log::Handler {
    public:
        explicit Sink(LogCapture& owner) : Log::Handler("capture"), m_owner(owner) {}
        void write(uint32_t level, const char* file, int line, Utils::StrSlice text) override
        {
            std::lock_guard<std::mutex> lock(m_owner.m_mutex);
            m_owner.m_records.push_back({level, file ? file : "", text.str(), line});
        }

    private:
        LogCapture& m_owner;
    };

    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    std::unique_ptr<Log::Logger> m_logger;
};

} // namespace TestSupport
