#include "TKE/FileAppConfig.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/TreeBuilder.h"
#include "Log/Log.h"
#include "Utils/SafeFile.h"
#include "Utils/functions.h"
#include "Utils/WriteFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace TKE {

namespace {

// Forwards the events of one top-level member to the listener that fills it and notes when
// that member's scope ended.
class ScopeWatch : public JSON::Parser::Listener {
public:
    ScopeWatch(JSON::Parser::Listener* target, bool* ended) : m_target(target), m_ended(ended) {}
    ~ScopeWatch() override { m_target->release(); }

    void onValue(const Utils::StrSlice* value, JSON::Kind kind, const Utils::StrSlice* name) override
    {
        m_target->onValue(value, kind, name);
    }
    Listener* onObject(const Utils::StrSlice* name) override { return m_target->onObject(name); }
    Listener* onArray(const Utils::StrSlice* name) override { return m_target->onArray(name); }
    bool onEnd() override
    {
        bool own = m_target->onEnd();
        if (own) *m_ended = true;
        return own;
    }

private:
    JSON::Parser::Listener* m_target;
    bool* m_ended;
};

// Reads the document's top level into root and remembers whether the member being read ended,
// so that after a syntax error that member can be dropped and the others kept.
class TopLevel : public JSON::Parser::Listener {
public:
    void release() override {}

    void onValue(const Utils::StrSlice* value, JSON::Kind kind, const Utils::StrSlice* name) override
    {
        m_ended = true;
        m_builder.onValue(value, kind, name);
    }
    Listener* onObject(const Utils::StrSlice* name) override
    {
        Listener* child = m_builder.onObject(name);
        return watch(name, child);
    }
    Listener* onArray(const Utils::StrSlice* name) override
    {
        Listener* child = m_builder.onArray(name);
        return watch(name, child);
    }
    // Drops the member whose reading did not end.
    void dropIncomplete()
    {
        if (!m_ended) root.remove(m_pending);
        m_ended = true;
    }

    JSON::Object root;

private:
    Listener* watch(const Utils::StrSlice* name, Listener* child)
    {
        m_pending = name ? std::string(name->ptr, static_cast<size_t>(name->len)) : std::string();
        m_ended = false;
        return new ScopeWatch(child, &m_ended);
    }

    JSON::TreeBuilder m_builder{root};
    std::string m_pending;
    bool m_ended = true;
};

// The file read in one go: not opened, opened but read short, or read whole. size is the file's
// size found before the read; got what the read gave (-1 when it failed), error its errno.
struct WholeRead {
    enum Outcome { NotOpened, Short, Whole } outcome = NotOpened;
    uint64_t size = 0;
    int64_t got = 0;
    int error = 0;
};

WholeRead readWhole(const std::string& path, std::string& out)
{
    WholeRead r;
    const int fd = Utils::openUtf8(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return r;
    r.outcome = WholeRead::Short;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.got = -1;
        r.error = errno;
    } else {
        r.size = static_cast<uint64_t>(st.st_size);
        out.resize(static_cast<size_t>(r.size));
        const int64_t got = Utils::readFull(fd, out.data(), out.size());
        r.got = got < 0 ? -1 : got;
        r.error = got < 0 ? static_cast<int>(-got) : 0;
        if (got == static_cast<int64_t>(r.size)) r.outcome = WholeRead::Whole;
    }
    ::close(fd);
    if (r.outcome != WholeRead::Whole) out.clear();
    return r;
}

} // namespace

FileAppConfig::FileAppConfig(std::string directory, std::unique_ptr<TokenStore> tokens)
    : m_directory(std::move(directory)), m_tokens(std::move(tokens))
{
    m_path = m_directory + "/" + kFileName;
    m_account = m_path;
}

FileAppConfig::~FileAppConfig()
{
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_quit = true;
    }
    m_jobsReady.notify_all();
    if (m_writer.joinable()) m_writer.join();
}

bool FileAppConfig::fileExists()
{
    struct stat st;
    return ::stat(m_path.c_str(), &st) == 0;
}

void FileAppConfig::load()
{
    std::string text;
    const WholeRead read = readWhole(m_path, text);
    if (read.outcome == WholeRead::NotOpened) {
        LOG_EVT("Can't open config file: [%s]", m_path.c_str());
    } else {
        LOG_EVT("Load config file [%s] (%u bytes)...", m_path.c_str(), static_cast<unsigned>(read.size));
    }
    if (read.outcome == WholeRead::Short) {
        // The sections keep their defaults.
        LOG_PNC("Failed load JSON config: fail read data, ret: %i, error: %i", static_cast<int>(read.got), read.error);
    } else if (read.outcome == WholeRead::Whole) {
        TopLevel top;
        bool damaged = false;
        {
            JSON::Parser parser(&top);
            try {
                if (!parser.parse(text)) LOG_WRN("TKE:: config file [%s] is empty", m_path.c_str());
            } catch (const std::exception&) {
                // The parser's message quotes the text, which may hold tokens: log the offset only.
                LOG_PNC("Failed load JSON config: [%s] is damaged near byte %u, the sections read before stay",
                        m_path.c_str(), parser.position());
                damaged = true;
            }
        }
        // Only once the parser released its listeners.
        if (damaged) {
            top.dropIncomplete();
            keepDamagedCopy(text);
        }
        loadDocument(top.root);
    }
    if (m_tokens) {
        Tokens kept;
        bool found = m_tokens->load(m_account, kept);
        std::lock_guard<std::mutex> lock(mutex());
        IdentitySection& id = storedIdentity();
        Tokens inFile{id.ws_token, id.access_token, id.refresh_token};
        if (!inFile.empty()) {
            // Left in the file by a write whose store failed: the next save moves them.
            markChangedLocked();
        } else if (found) {
            id.ws_token = kept.wsToken;
            id.access_token = kept.accessToken;
            id.refresh_token = kept.refreshToken;
        }
    }
    ensureDeviceId();
}

void FileAppConfig::onTextGenerated(const std::string& text)
{
    (void)text;
    m_pendingStore = m_tokens != nullptr;
    if (!m_pendingStore) return;
    IdentitySection& id = storedIdentity();
    m_pendingTokens = Tokens{id.ws_token, id.access_token, id.refresh_token};
    id.ws_token.clear();
    id.access_token.clear();
    id.refresh_token.clear();
    m_pendingRedacted = generateText();
    id.ws_token = m_pendingTokens.wsToken;
    id.access_token = m_pendingTokens.accessToken;
    id.refresh_token = m_pendingTokens.refreshToken;
}

void FileAppConfig::write(std::string text)
{
    Job job;
    job.text = std::move(text);
    job.useStore = m_pendingStore;
    if (job.useStore) {
        job.redacted = std::move(m_pendingRedacted);
        job.tokens = std::move(m_pendingTokens);
    }
    m_pendingStore = false;
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        m_jobs.push_back(std::move(job));
        if (!m_writer.joinable()) m_writer = std::thread([this] { writerLoop(); });
    }
    m_jobsReady.notify_one();
}

void FileAppConfig::writerLoop()
{
    Log::Logger::setThreadName("CFGSAVE");
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_jobsMutex);
            m_jobsReady.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const std::string* text = &job.text;
        if (job.useStore) {
            if (m_tokens->store(m_account, job.tokens))
                text = &job.redacted;
            else
                LOG_WRN("TKE:: token store %s failed, tokens stay in the config file", m_tokens->name());
        }
        writeFile(*text);
        saveTaskCompleted();
    }
}

void FileAppConfig::keepDamagedCopy(const std::string& text)
{
    // The next save rewrites the file from what could be read; the whole damaged text stays beside
    // it, private like the file since it may hold tokens. A copy from an earlier damage is kept:
    // this one takes the first free number.
    const std::string copy = damagedCopyPath();
    int err = 0;
    if (Utils::SafeFile::writeAll(copy, text, S_IRUSR | S_IWUSR, err)) {
        LOG_WRN("TKE:: damaged config file kept as [%s]", copy.c_str());
        Utils::WriteFaults::instance().readDamaged(copy);
        return;
    }
    LOG_FLT("TKE:: damaged config file not kept as [%s]: %s", copy.c_str(), std::strerror(err));
    Utils::WriteFaults::instance().notWritten(damagedStoreName(), err, Utils::WriteFaults::Kind::Aside);
}

std::string FileAppConfig::damagedCopyPath() const
{
    const std::string first = m_path + kDamagedSuffix;
    std::string name = first;
    struct stat st;
    for (unsigned n = 2; n <= kDamagedCopies && ::lstat(name.c_str(), &st) == 0; ++n)
        name = first + "." + std::to_string(n);
    return name;
}

std::string FileAppConfig::damagedStoreName() const
{
    return "a copy of the damaged settings (" + damagedCopyPath() + ")";
}

std::string FileAppConfig::storeName() const
{
    return "the settings (" + m_path + ")";
}

bool FileAppConfig::writeFile(const std::string& text)
{
    Utils::SafeFile file(m_path);
    if (!file.create() || ::fchmod(file.fd(), S_IRUSR | S_IWUSR) != 0) {
        const int err = file.error() ? file.error() : errno;
        LOG_FLT("Can't open config file: [%s] for write", m_path.c_str());
        Utils::WriteFaults::instance().failed(storeName(), err);
        return false;
    }
    if (!file.write(text.data(), text.size()) || !file.commit()) {
        LOG_FLT("Fail write config file: [%s] for write", m_path.c_str());
        Utils::WriteFaults::instance().failed(storeName(), file.error());
        return false;
    }
    Utils::WriteFaults::instance().written(storeName());
    return true;
}

} // namespace TKE
