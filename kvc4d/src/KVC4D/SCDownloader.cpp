/*
 * Downloads a file over HTTP into a temporary file, which is committed to the target path when the
 * answer is done. The public starts post to the event loop, where doStart or doResume opens the
 * file and runs the request. The loader's callbacks then check the head against the range asked
 * for, write the body block by block and commit. bytesInFile ties these steps together: it is the
 * offset of the next Range request and the count of what the file holds. After a loader error a
 * file that is not empty is kept, so resume can ask for the rest.
 */
#include "KVC4D/SCDownloader.h"

#include "Exception.h"
#include "Log/Log.h"
#include "Protocols/HTTP/Header.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"
#include "Utils/Format.h"
#include "Utils/functions.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KVC4D {

namespace TP = Protocols::HTTP::TextParts;
using Protocols::HTTP::view;

SCDownloader::SCDownloader(ASIO::EventLoop& l, const StorageSettings& s) : StorageLoader(l, s)
{
    // The body comes through onBodyData in pieces that are written and dropped, so the file need
    // not fit in memory.
    streamBody = true;
    traceBodyReads = false;
    LOG_MA1("KVC4D::SCDownloader[%p]::SCDownloader()", static_cast<void*>(this));
}

SCDownloader::~SCDownloader()
{
    LOG_MA1("KVC4D::SCDownloader[%p]::~SCDownloader()", static_cast<void*>(this));
    closeFile();
}

// Common part of both starts. It forgets the validators and the finished-target mark of an earlier
// download, but leaves expectedSize and resumeFlag as they were set before the start.
void SCDownloader::accept(const std::string& path)
{
    acceptStart("SCDownloader");
    targetPath = path;
    m_file.setTarget(path);
    m_targetComplete = false;
    m_fileETag.clear();
    m_fileLastModified.clear();
    m_sizeLearned = false;
}

void SCDownloader::start(const std::string& path, const std::string& fileSID)
{
    accept(path);
    if (const char* problem = fileSIDProblem(fileSID)) {
        // A bad SID or address is not reported from here: it is kept in m_refusal, and doStart
        // turns it into a failure on the loop.
        m_refusal = problem;
    } else {
        std::string address = settings.url;
        address.append("/files/");
        appendPathSegment(address, fileSID);
        address.append("/data");
        try {
            setURL(address);
            // The credentials go only to the storage's own https origin.
            replacePlugin(authAllowedFor(settings, *url) ? createAuthPlugin(settings) : nullptr);
        } catch (const std::exception& e) {
            m_refusal = e.what();
        }
    }
    // The captured pointer holds a reference, so the object lives until the posted call has run.
    RefObj::Ptr<SCDownloader> self(this);
    loop.post([self] { self->doStart(); });
}

void SCDownloader::startURL(const std::string& path, const std::string& address)
{
    accept(path);
    try {
        setURL(address);
    } catch (const std::exception& e) {
        m_refusal = e.what();
    }
    // A given URL is never sent the storage's credentials, also after a start by SID.
    replacePlugin(nullptr);
    RefObj::Ptr<SCDownloader> self(this);
    loop.post([self] { self->doStart(); });
}

void SCDownloader::resume()
{
    RefObj::Ptr<SCDownloader> self(this);
    loop.post([self] { self->doResume(); });
}

// Once the state is Idle, a doStart or doResume still queued on the loop returns without doing
// anything. The temporary file is discarded, so nothing is left to resume.
void SCDownloader::reset()
{
    discardFile();
    m_targetComplete = false;
    transferState = TransferState::Idle;
    targetPath.clear();
    expectedSize = 0;
    bytesInFile = 0;
    resumeFlag = false;
    m_refusal.clear();
    m_rangeAsked = 0;
    m_fileETag.clear();
    m_fileLastModified.clear();
    m_sizeLearned = false;
    ASIO::HTTPLoader::reset();
}

void SCDownloader::transferStateChanged(uint32_t previous)
{
    onStateChanged(previous);
}

void SCDownloader::transferFailed(uint32_t kind, int32_t code, const std::string& text)
{
    onDownloadError(kind, code, text);
}

void SCDownloader::doStart()
{
    if (transferState != TransferState::Started) return; // reset meanwhile
    setTransferState(TransferState::Opening);
    if (!m_refusal.empty()) {
        LOG_FLT("SCDownloader[%p] refused to start: %s", static_cast<void*>(this), m_refusal.c_str());
        return failWith(OtherError, 0, m_refusal);
    }
    if (!openFile(resumeFlag)) return;
    setTransferState(TransferState::Loading);
    runRequest();
}

void SCDownloader::doResume()
{
    // Only a failed transfer can go on, and not one whose SID or address was refused, since that
    // would fail the same way again.
    if (transferState != TransferState::Failed || !m_refusal.empty() || !url) return;
    if (!openFile(true)) return;
    setTransferState(TransferState::Loading);
    if (responseHeader) return restart(true);
    // The request never ran (the file could not be opened the first time): run it now.
    if (state != ASIO::BaseHTTPLoader::Idle) {
        std::string address = url->getText();
        // The base class's reset is called by name: this class's own would discard the partial
        // file and leave Loading. The address is copied before it because setURL needs it
        // afterwards.
        ASIO::HTTPLoader::reset();
        setURL(address);
    }
    runRequest();
}

void SCDownloader::runRequest()
{
    try {
        run();
    } catch (const std::exception& e) {
        // Closed, not discarded, so what the file already holds can still be resumed.
        closeFile();
        failWith(OtherError, 0, e.what());
    }
}

// Returns true only when a request is still needed. On false the transfer has already ended here,
// as Done or as failed, and the caller just returns.
bool SCDownloader::openFile(bool append)
{
    if (!m_file.isOpen() && !m_targetComplete) {
        bool opened = false;
        // The temporary file of an earlier attempt comes first, continued at bytesInFile. Without
        // one, resumeFlag allows going on from what is at the target path.
        if (append && !m_file.temporary().empty())
            opened = m_file.reopen(bytesInFile);
        else if (append && resumeFlag)
            opened = continueTarget();
        // Nothing could be continued, so the download begins with an empty file and no range.
        if (!opened && !m_targetComplete) {
            opened = m_file.create();
            bytesInFile = 0;
        }
        if (!opened && !m_targetComplete) {
            const int e = m_file.error();
            m_file.discard();
            failWith(FileOpenError, e, std::strerror(e));
            return false;
        }
    }
    if (bytesInFile > 0) onProgress(bytesInFile);
    // With 1000 bytes expected and 1000 held there is nothing to ask for, and the file is
    // committed without a request. An expectedSize of 0 means the size is not known.
    if (expectedSize != 0 && expectedSize == bytesInFile) {
        if (commitFile()) setTransferState(TransferState::Done);
        return false;
    }
    return true;
}

// Copies the existing target into a new temporary file, so the target itself is not changed before
// the commit. False means either that it cannot be continued or that it is already complete;
// m_targetComplete tells the two apart.
bool SCDownloader::continueTarget()
{
    // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
    // from waiting on a FIFO. The type is then checked on the open descriptor, so it is that of
    // the file being read.
    int in = ::open(targetPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (expectedSize != 0 && size == expectedSize) {
        ::close(in);
        bytesInFile = size;
        m_targetComplete = true;
        return false;
    }
    bool ok = m_file.create();
    char buffer[kBufferSize];
    uint64_t copied = 0;
    while (ok) {
        const int64_t n = Utils::readFull(in, buffer, sizeof(buffer));
        // Zero is the end of the file and leaves ok true; a negative count is a read error, after
        // which openFile creates the file anew.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = m_file.write(buffer, static_cast<size_t>(n));
        copied += static_cast<uint64_t>(n);
    }
    ::close(in);
    if (!ok) return false;
    // The bytes copied are counted, not st_size, so the offset matches the temporary file even if
    // the target changed size meanwhile.
    bytesInFile = copied;
    return true;
}

void SCDownloader::closeFile()
{
    m_file.close();
}

void SCDownloader::discardFile() noexcept
{
    m_file.discard();
}

bool SCDownloader::commitFile()
{
    if (m_targetComplete || m_file.temporary().empty()) return true;
    if (m_file.commit()) return true;
    // The error is taken before discard, so the failure reported is that of the commit.
    const int e = m_file.error();
    m_file.discard();
    failWith(FileWriteError, e, std::strerror(e));
    return false;
}

void SCDownloader::finishHeaders(std::string& out)
{
    // Kept apart from bytesInFile, which moves on as the body arrives, so takeHead can compare the
    // answer with what was asked. With 500 bytes held, the request is for bytes=500-.
    m_rangeAsked = bytesInFile;
    if (m_rangeAsked > 0) {
        Utils::appendFormat(out, "Range: bytes=%llu-\r\n", static_cast<unsigned long long>(m_rangeAsked));
        // The server sends the rest only of the version the file holds, else the whole new one.
        const std::string& validator = m_fileETag.empty() ? m_fileLastModified : m_fileETag;
        if (!validator.empty() && !Protocols::HTTP::appendField(out, "If-Range", validator))
            LOG_WRN("SCDownloader[%p] validator not sendable", static_cast<void*>(this));
    }
    ASIO::HTTPLoader::finishHeaders(out);
}

void SCDownloader::reserveBody()
{
    if (readBuffer.getCapacity() < kBufferSize) readBuffer.reserve(kBufferSize);
}

void SCDownloader::onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason)
{
    // A status line begins a new answer, so the range and validators of an earlier one must not be
    // taken for its own.
    m_hasContentRange = false;
    m_contentRangeStart = 0;
    m_answerETag.clear();
    m_answerLastModified.clear();
    ASIO::HTTPLoader::onStatusLine(line, status, reason);
}

void SCDownloader::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    std::string_view n = view(name), v = TP::trim(view(value));
    if (TP::equalsNoCase(n, "Content-Range") && v.size() > 6 && TP::equalsNoCase(v.substr(0, 6), "bytes ")) {
        std::string_view range = TP::trim(v.substr(6));
        m_hasContentRange = !range.empty() && range[0] >= '0' && range[0] <= '9';
        m_contentRangeStart = m_hasContentRange ? TP::leadingDecimal(range) : 0;
    }
    // Only a strong ETag may validate a range (a weak one starts with W/).
    if (TP::equalsNoCase(n, "ETag") && !v.empty() && v[0] == '"') m_answerETag.assign(v);
    if (TP::equalsNoCase(n, "Last-Modified")) m_answerLastModified.assign(v);
    ASIO::HTTPLoader::onHeader(name, value);
}

// A file begun with an ETag needs the same one in the answer, and an answer without any counts as
// another version. Last-Modified decides only when the file has no ETag.
bool SCDownloader::sameVersion() const
{
    if (!m_fileETag.empty()) return m_answerETag == m_fileETag;
    // A 206 need not repeat Last-Modified; one that differs names another version.
    return m_fileLastModified.empty() || m_answerLastModified.empty() || m_answerLastModified == m_fileLastModified;
}

// Empties the file and forgets which version it held. On false the transfer has already failed.
bool SCDownloader::startOver()
{
    if (!m_file.truncate()) {
        const int e = m_file.error();
        failWith(FileWriteError, e, std::strerror(e));
        return false;
    }
    bytesInFile = 0;
    m_fileETag.clear();
    m_fileLastModified.clear();
    // A size learned from an answer belonged to the old version; one given before the start stays.
    if (m_sizeLearned) expectedSize = 0;
    m_sizeLearned = false;
    onProgress(0);
    return true;
}

// Decides whether the body may go into the file. With 500 bytes held, a 206 from 500 is appended,
// a 200 replaces them and a 206 from 0 fails. False means the transfer has failed or been
// restarted.
bool SCDownloader::takeHead()
{
    const ResponseHdr& h = *responseHeader;
    if (m_rangeAsked > 0 && h.status == 206 && !sameVersion()) {
        // The rest of another version: the file starts over with a request for the whole.
        LOG_EVT("SCDownloader[%p] range answer of another version: file [%s] starts over", static_cast<void*>(this),
                targetPath.c_str());
        // bytesInFile is 0 now, so the new request carries no Range and cannot end up in this
        // branch again.
        if (startOver()) restart(true);
        return false;
    }
    if (m_rangeAsked > 0 && h.status != 206) {
        // The whole file instead of the rest: start the file over, so it holds the file once.
        LOG_EVT("SCDownloader[%p] status %u to a range from %llu: file [%s] starts over", static_cast<void*>(this),
                h.status, static_cast<unsigned long long>(m_rangeAsked), targetPath.c_str());
        if (!startOver()) return false;
    } else if (m_rangeAsked > 0 && (!m_hasContentRange || m_contentRangeStart != m_rangeAsked)) {
        failWith(HTTPError, static_cast<int32_t>(h.status), "Partial content does not start at the offset asked for");
        return false;
    } else if (m_rangeAsked == 0 && h.status == 206) {
        // Part of a file, though the whole was asked for: it would end Done incomplete.
        failWith(HTTPError, static_cast<int32_t>(h.status), "Partial content without a range request");
        return false;
    }
    if (bytesInFile == 0) {
        // This answer begins the file: its validator is the one a resume must match.
        m_fileETag = m_answerETag;
        m_fileLastModified = m_answerLastModified;
    }
    if (expectedSize == 0 && h.hasContentLength) {
        // The length of a 206 covers only the rest: 500 bytes held and a length of 500 make 1000.
        expectedSize = h.contentLength + bytesInFile;
        m_sizeLearned = true;
        LOG_DBG("SCDownloader set file size as %llu", static_cast<unsigned long long>(expectedSize));
    }
    return true;
}

bool SCDownloader::writeBlock(const uint8_t* data, uint32_t size)
{
    if (!m_file.write(data, size)) {
        const int e = m_file.error();
        failWith(FileWriteError, e, std::strerror(e));
        return false;
    }
    // Counted only after the write succeeded, so a resume does not skip bytes the file lacks.
    bytesInFile += size;
    onProgress(bytesInFile);
    return true;
}

void SCDownloader::onBodyData(uint32_t size)
{
    if (size && m_file.isOpen() && transferState == TransferState::Loading) writeBlock(readBuffer.data(), size);
    // Removed from the buffer even when not written, so data arriving after a failure does not
    // pile up.
    readBuffer.lshift(size);
}

void SCDownloader::onStateChanged()
{
    // After a reset or a failure the loader may still change state; those changes no longer touch
    // the file.
    if (transferState != TransferState::Loading) return;
    if (state == ReceivingBody) {
        if (!m_file.isOpen()) return failWith(FileWriteError, EBADF, std::strerror(EBADF));
        takeHead();
    } else if (state == ASIO::BaseHTTPLoader::Done) {
        // What is still in the buffer at the end must be written before the commit. If that fails,
        // writeBlock has already reported it.
        if (m_file.isOpen() && readBuffer.size() && !writeBlock(readBuffer.data(), readBuffer.size())) return;
        readBuffer.resize(0);
        if (commitFile()) setTransferState(TransferState::Done);
    }
}

void SCDownloader::onError(uint32_t kind, int32_t code, const std::string& text)
{
    ASIO::HTTPLoader::onError(kind, code, text);
    // A failure raised by this class comes first, and a loader error after it is not reported as a
    // second one.
    if (transferState == TransferState::Done || transferState == TransferState::Failed) return;
    if (bytesInFile == 0) {
        LOG_EVT("SCDownloader remove empty file [%s]", targetPath.c_str());
        discardFile();
    } else {
        // The partial file stays for doResume, which reopens it at bytesInFile.
        closeFile();
    }
    failWith(mapLoaderError(kind), code, text);
}

// Called on errors, state changes and progress; empty here, so a plain SCDownloader runs without
// reporting.
void SCDownloader::onDownloadError(uint32_t, int32_t, const std::string&) {}
void SCDownloader::onStateChanged(uint32_t) {}
void SCDownloader::onProgress(uint64_t) {}

} // namespace KVC4D
