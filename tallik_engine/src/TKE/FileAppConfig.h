#pragma once
// TKE::FileAppConfig: the configuration kept in "Tallik.json" of a directory. Writes run on the
// configuration writer thread: the text goes to a temporary file (mode 0600) in the same folder,
// is flushed and renamed into place, so the file is never half-written. With a token store the
// identity's tokens are kept there and written to the file as empty texts; when the store fails
// they stay in the file. A write that fails is reported to Utils::WriteFaults under storeName();
// the document stays in memory and the next change writes it whole. A damaged file is copied aside
// under the first free name of "Tallik.json.damaged", "Tallik.json.damaged.2", … and the person is
// told once (Utils::WriteFaults::readDamaged); a copy that cannot be written is reported as a file
// not written, under damagedStoreName().
#include "TKE/AppConfig.h"
#include "TKE/TokenStore.h"

#include <deque>
#include <memory>
#include <thread>

namespace TKE {

class FileAppConfig : public AppConfig {
public:
    static constexpr const char* kFileName = "Tallik.json";
    // A file that does not read whole is copied to its name with this suffix before it is rewritten.
    static constexpr const char* kDamagedSuffix = ".damaged";
    // Copies kept at most; past them the last one is replaced.
    static constexpr unsigned kDamagedCopies = 100;

    // tokens may be null (tokens stay in the file).
    explicit FileAppConfig(std::string directory, std::unique_ptr<TokenStore> tokens = nullptr);
    // Waits for the writer thread.
    ~FileAppConfig() override;

    bool fileExists() override;
    void load() override;
    void write(std::string text) override;

    const std::string& path() const noexcept { return m_path; }
    // The name its write faults are reported under, as the person reads it.
    std::string storeName() const;
    std::string damagedStoreName() const;
    // Where the next damaged file's copy goes.
    std::string damagedCopyPath() const;
    TokenStore* tokenStore() const noexcept { return m_tokens.get(); }

protected:
    void onTextGenerated(const std::string& text) override;

private:
    struct Job {
        std::string text;     // with the tokens: written when there is no store or it fails
        std::string redacted; // without the tokens, written when the store kept them
        Tokens tokens;
        bool useStore = false;
    };

    void writerLoop();
    bool writeFile(const std::string& text);
    void keepDamagedCopy(const std::string& text);

    std::string m_directory;
    std::string m_path;
    std::unique_ptr<TokenStore> m_tokens;
    std::string m_account; // token-store account: the file's path
    // Set by onTextGenerated for the write that follows (one save runs at a time).
    std::string m_pendingRedacted;
    Tokens m_pendingTokens;
    bool m_pendingStore = false;

    std::mutex m_jobsMutex;
    std::condition_variable m_jobsReady;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::thread m_writer;
};

} // namespace TKE
