/*
 * Drives one download through two layers of state: the base loader's state covers a single
 * request, while downloadState spans every attempt. startStep opens the file and startAttempt
 * sends a request; the answer then comes in through the header callbacks, onBodyData and
 * onStateChanged, which picks completion, failure or another attempt by retryStep. The count in
 * written links the parts: it is the next byte's place in the file, the start of the next Range
 * and the figure checked against expectedSize. setDownloadState closes or deletes the file before
 * it tells the subclass.
 */
#include "ASIO/HTTPDownloader.h"

#include "ASIO/ClientConnection.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Protocols/HTTP/Header.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"
#include "Utils/Format.h"
#include "Utils/functions.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ASIO {

namespace TP = Protocols::HTTP::TextParts;
using Protocols::HTTP::view;

HTTPDownloader::HTTPDownloader(EventLoop& l, uint32_t readChunk) : BaseHTTPLoader(l, readChunk)
{
    streamBody = true;
    traceBodyReads = false;
    tlsInputSize = kTLSInput;
    LOG_MA1("HTTPDownloader[%p]::HTTPDownloader()", static_cast<void*>(this));
}

HTTPDownloader::~HTTPDownloader()
{
    LOG_MA1("HTTPDownloader[%p]::~HTTPDownloader()", static_cast<void*>(this));
    if (m_retryTimer) m_retryTimer->stop();
    // A file still open here means the download reached neither Complete nor DownloadFailed, so
    // what lies on disk is partial and is removed.
    if (file) {
        dropFile();
        Utils::removeFileUtf8(targetPath.c_str());
    }
}

void HTTPDownloader::start(const std::string& u, const std::string& path)
{
    // The reference held by the task keeps the loader alive until the loop has run it.
    RefObj::Ptr<HTTPDownloader> self(this);
    loop.post([self, u, path] {
        self->sourceUrl = u;
        self->targetPath = path;
        // A cancel that came before this task ends the download before any request.
        if (self->cancelled) {
            self->networkFailure();
            return;
        }
        self->startStep();
    });
}

void HTTPDownloader::cancel()
{
    // The flag is set before anything else, so a start() task, a retry already posted or the end
    // of the running request sees it and does not begin another attempt.
    cancelled = true;
    RefObj::Ptr<HTTPDownloader> self(this);
    loop.dispatch([self] {
        // A retry waiting out its pause ends here.
        if (self->m_retryTimer && self->m_retryTimer->isActive()) {
            self->m_retryTimer->stop();
            self->networkFailure();
        }
    });
    close();
}

void HTTPDownloader::startStep()
{
    LOG_DBG("HTTPDownloader[%p] start downloading [%s] to [%s]", static_cast<void*>(this),
            Log::urlHost(sourceUrl).c_str(), Log::textSize(targetPath).c_str());
    if (state != Idle) BaseHTTPLoader::reset();
    if (file) dropFile();
    expectedSize = written = 0;
    acceptsRanges = wroteData = m_sizeFromLength = m_rangeRequested = false;
    retries = 0;
    m_furthest = 0;
    setDownloadState(Opening);
    uint32_t oldMode = 0;
    // This has to come before fopen: "wb" would empty a large old file in place and free its
    // blocks on the loop. Once it is unlinked, fopen creates a new file.
    int old = setAsideOldFile(oldMode);
    file = Utils::fopenUtf8(targetPath.c_str(), "wb");
    // The new file keeps the permissions of the one it replaces, as a truncated one would.
    if (file && old >= 0) ::fchmod(fileno(file), static_cast<mode_t>(oldMode));
    if (!file) {
        // errno is saved first because close() may change it.
        int e = errno;
        if (old >= 0) ::close(old);
        onDownloadError(FileOpenError, e, std::strerror(e));
        if (downloadState != DownloadFailed) setDownloadState(DownloadFailed);
        return;
    }
    // The writer works on the bare descriptor and the FILE serves for opening and closing, so the
    // writer must be gone before fclose.
    m_writer = std::make_unique<FileWriter>(fileno(file));
    if (old >= 0) m_writer->closeLater(old);
    setDownloadState(Requesting);
    startAttempt();
}

void HTTPDownloader::finishHeaders(std::string& out)
{
    // written is zero for a first request or after a restart, and then the whole file is asked
    // for. With 1000 bytes held the line reads "bytes=1000-", as offsets count from 0.
    m_rangeRequested = written != 0;
    if (m_rangeRequested) {
        Utils::appendFormat(out, "Range: bytes=%llu-\r\n", static_cast<unsigned long long>(written));
        // The server sends the rest only of the version the file holds, else the whole new one.
        const std::string& validator = m_fileETag.empty() ? m_fileLastModified : m_fileETag;
        if (!validator.empty() && !Protocols::HTTP::appendField(out, "If-Range", validator))
            LOG_WRN("HTTPDownloader[%p] validator not sendable", static_cast<void*>(this));
    }
    BaseHTTPLoader::finishHeaders(out);
}

void HTTPDownloader::watchResponseHeader()
{
    responseHeader->listener = this;
}

void HTTPDownloader::onStatusLine(Utils::StrSlice, uint32_t, Utils::StrSlice)
{
    // Each answer begins with nothing known, so a validator or range start from an earlier answer
    // cannot be taken for this one's. acceptsRanges is kept across attempts.
    m_hasContentRange = false;
    m_rangeStart = 0;
    m_answerETag.clear();
    m_answerLastModified.clear();
}

void HTTPDownloader::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    std::string_view n = view(name), v = view(value);
    if (TP::equalsNoCase(n, "Accept-Ranges") && TP::equalsNoCase(v, "bytes")) acceptsRanges = true;
    // Only a strong ETag may validate a range (a weak one starts with W/).
    if (TP::equalsNoCase(n, "ETag") && !v.empty() && v[0] == '"') m_answerETag.assign(v);
    if (TP::equalsNoCase(n, "Last-Modified")) m_answerLastModified.assign(v);
    if (TP::equalsNoCase(n, "Content-Range") && v.size() > 6 && TP::equalsNoCase(v.substr(0, 6), "bytes ")) {
        std::string_view r = TP::trim(v.substr(6));
        if (!r.empty() && r[0] >= '0' && r[0] <= '9') {
            m_hasContentRange = true;
            m_rangeStart = TP::leadingDecimal(r);
        }
    }
}

void HTTPDownloader::onBodyData(uint32_t size)
{
    if (size == 0 || downloadState != Receiving || !file) return;
    // written includes bytes from earlier attempts, so the limit holds for the file and not for
    // one answer. A limit of 0 means none.
    if (maxBodySize && written + size > maxBodySize) {
        readBuffer.lshift(size);
        onDownloadError(BadFileSize, -1, "File too large");
        failDownload();
        close();
        return;
    }
    // append copies the bytes, which is why the read buffer can be shifted below while the block
    // may still wait to be written. written therefore counts bytes accepted, not bytes already in
    // the file.
    if (m_writer->append(readBuffer.data(), size)) {
        written += size;
        wroteData = true;
        onProgress(written);
        batchReceive();
    } else {
        int e = m_writer->error();
        onDownloadError(FileWriteError, e, std::strerror(e));
        if (downloadState != DownloadFailed) setDownloadState(DownloadFailed);
        close();
    }
    readBuffer.lshift(size);
}

bool HTTPDownloader::truncateFile()
{
    if (!file) return false;
    // Blocks still queued must land before the cut, or they would be written at their old offsets
    // into the emptied file.
    if (!m_writer->flush()) {
        errno = m_writer->error();
        return false;
    }
    if (ftruncate(fileno(file), 0) != 0) return false;
    // Without this the next byte would go to the old offset and leave a hole before it.
    m_writer->seek(0);
    written = 0;
    expectedSize = 0;
    m_sizeFromLength = false;
    // Clearing the validators together with written lets the next answer supply its own in
    // onStateChanged. m_furthest stays, so bytes fetched again do not pass for progress.
    m_fileETag.clear();
    m_fileLastModified.clear();
    return true;
}

bool HTTPDownloader::restartFile()
{
    if (truncateFile()) return true;
    int e = errno;
    onDownloadError(FileWriteError, e, std::strerror(e));
    failDownload();
    close();
    return false;
}

void HTTPDownloader::onStateChanged()
{
    // Runs for each change of the base loader's state, but matters at two points: when the body
    // begins, to judge the answer, and when the request has ended, to judge the result.
    if (downloadState != Requesting && downloadState != Receiving) return;
    if (!isFinished()) {
        if (state != ReceivingBody) return;
        const uint32_t status = responseHeader->status;
        // written is tested as well because a restart on this same answer empties the file while
        // m_rangeRequested stays set.
        if (m_rangeRequested && written) {
            // With a stored ETag the answer must repeat it, so a missing one counts as another
            // version. Without one, Last-Modified rules out a match when both sides have it and
            // they differ.
            const bool sameVersion = !m_fileETag.empty() ? m_answerETag == m_fileETag
                                                         : m_fileLastModified.empty() || m_answerLastModified.empty() ||
                                                               m_answerLastModified == m_fileLastModified;
            if (status == 206 && m_hasContentRange && m_rangeStart == written && sameVersion) {
                // The server continues where the file ends.
            } else if (status == 206 && !sameVersion) {
                LOG_WRN("HTTPDownloader[%p] range answer of another version: restart from 0", static_cast<void*>(this));
                if (restartFile()) close(); // the retry goes out without a Range
                return;
            } else if (status == 206) {
                LOG_WRN("HTTPDownloader[%p] range answer starts at %llu, expected %llu: restart from 0",
                        static_cast<void*>(this), static_cast<unsigned long long>(m_rangeStart),
                        static_cast<unsigned long long>(written));
                if (restartFile()) close(); // the retry goes out without a Range
                return;
            } else {
                LOG_WRN("HTTPDownloader[%p] range ignored (status %u): restart from 0", static_cast<void*>(this),
                        status);
                // The body of this answer starts at byte 0, so the connection is kept and the
                // emptied file takes it from the start.
                if (!restartFile()) return;
            }
        } else if (status == 206) {
            // Part of the file, though the whole was asked for: written from 0 it would be complete.
            LOG_FLT("HTTPDownloader[%p] partial content without a range request", static_cast<void*>(this));
            fail(ProtocolError, static_cast<int32_t>(status), "Partial content without a range request");
            return;
        }
        if (written == 0) {
            // This answer begins the file: its validator is the one a resume must match.
            m_fileETag = m_answerETag;
            m_fileLastModified = m_answerLastModified;
        }
        // Normally set by the first answer and kept over resumes. If that one gave no length and
        // broke off at 600 bytes, a resumed answer of length 400 sets 400 + 600 = 1000.
        if (expectedSize == 0) {
            expectedSize = responseHeader->contentLength + written;
            m_sizeFromLength = responseHeader->hasContentLength;
            LOG_DBG("HTTPDownloader[%p] set file size as %llu", static_cast<void*>(this),
                    static_cast<unsigned long long>(expectedSize));
        }
        if (downloadState != Receiving) setDownloadState(Receiving);
        batchReceive();
        return;
    }
    if (state == Done && isSuccess()) {
        // A chunked body that ended with its last chunk has the size that arrived.
        bool complete = written == expectedSize || (responseHeader->chunked && !m_sizeFromLength);
        if (complete) {
            // Closing before Complete is announced lets a late write error still fail the
            // download. closeFile has cleared file by then, so setDownloadState would not delete
            // the target and it is removed here.
            if (!closeFile()) {
                int e = errno;
                onDownloadError(FileWriteError, e, std::strerror(e));
                Utils::removeFileUtf8(targetPath.c_str());
                if (downloadState != DownloadFailed) setDownloadState(DownloadFailed);
                return;
            }
            setDownloadState(Complete);
            return;
        }
        LOG_FLT("HTTPDownloader[%p] downloaded %llu bytes, expected %llu", static_cast<void*>(this),
                static_cast<unsigned long long>(written), static_cast<unsigned long long>(expectedSize));
        onDownloadError(BadFileSize, -1, "Bad file size");
        failDownload();
        return;
    }
    // An answer that only brings the same bytes again (an error page, a restart) is no progress.
    if (written > m_furthest) {
        m_furthest = written;
        retries = 0;
    }
    if (wroteData && acceptsRanges && !cancelled && retries < maxRetries) {
        LOG_DBG("HTTPDownloader[%p] try continue download", static_cast<void*>(this));
        // The file holds what arrived while the retry waits (a resume asks for the bytes after it).
        if (m_writer && !m_writer->flush()) {
            int e = m_writer->error();
            onDownloadError(FileWriteError, e, std::strerror(e));
            failDownload();
            return;
        }
        // With the defaults the pauses are 1000, 2000, 4000, 8000 and 16000 ms. Capping the shift
        // at 10 keeps the 64-bit value from overflowing when maxRetries is set high.
        uint64_t delay =
            std::min<uint64_t>(static_cast<uint64_t>(retryDelayMs) << std::min(retries, 10u), maxRetryDelayMs);
        ++retries;
        RefObj::Ptr<HTTPDownloader> self(this);
        if (delay == 0) {
            // Even without a pause the retry is a task of its own, since it resets the loader
            // whose state callback is still running.
            loop.post([self] { self->retryStep(); });
        } else {
            if (!m_retryTimer) m_retryTimer = makeRef<Timer>(loop.ioContext());
            m_retryTimer->start(static_cast<uint32_t>(delay), [self] { self->retryStep(); });
        }
        return;
    }
    networkFailure();
}

int HTTPDownloader::setAsideOldFile(uint32_t& mode)
{
    struct stat st {};
    // Unlinking a symlink or one of several hard links would detach the path from data shared with
    // other names, so those are left for fopen to truncate in place, as small files are.
    if (::lstat(targetPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        static_cast<uint64_t>(st.st_size) < kSetAsideBytes)
        return -1;
    int fd = Utils::openUtf8(targetPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) return -1;
    struct stat opened {};
    // The path may have come to name another file between lstat and open; equal inode and device
    // numbers show that the descriptor is the file examined.
    if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev ||
        ::unlink(targetPath.c_str()) != 0) {
        ::close(fd);
        return -1;
    }
    mode = st.st_mode & 07777;
    return fd;
}

bool HTTPDownloader::closeFile()
{
    int e = 0;
    // The order matters: flush, then end the writer, then close the descriptor it used. The first
    // error wins and is put into errno last, after the calls that could overwrite it.
    if (m_writer && !m_writer->flush()) e = m_writer->error();
    m_writer.reset();
    FILE* f = file;
    file = nullptr;
    if (f && std::fclose(f) != 0 && e == 0) e = errno;
    errno = e;
    return e == 0;
}

void HTTPDownloader::dropFile()
{
    // Destroying the writer waits for a write under way, so none can reach the descriptor number
    // after fclose has freed it.
    m_writer.reset();
    if (file) std::fclose(file);
    file = nullptr;
}

void HTTPDownloader::batchReceive()
{
    // Without a known length the mark could exceed what is still to come, and the loop would wait
    // for bytes that never arrive.
    if (!connection || !m_sizeFromLength) return;
    const auto now = std::chrono::steady_clock::now();
    if (connection.get() != m_markedConnection) {
        // A new attempt: its rate is measured from its first body bytes.
        m_markedConnection = connection.get();
        m_receiveMark = 1;
        m_attemptStart = now;
        m_attemptBase = written;
        return;
    }
    // Without this reset the unsigned subtraction below would wrap, for instance with written at 0
    // and the base still at 600.
    if (written < m_attemptBase) {
        // The file started over on this connection: so does the rate.
        m_attemptStart = now;
        m_attemptBase = written;
    }
    const uint64_t left = expectedSize > written ? expectedSize - written : 0;
    const uint64_t got = written - m_attemptBase;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_attemptStart).count();
    int mark = 1;
    const uint64_t slack = kTailSlack + readBuffer.getCapacity();
    if (left >= kReceiveBatch + slack && got >= kRateSample && ms >= kRateSampleMs) {
        // What a quarter of a second brings at the rate so far, in steps, so the mark changes seldom.
        const uint64_t quarter = got * 250 / static_cast<uint64_t>(ms);
        for (int m = kReceiveBatch; m >= 4096; m /= 4) {
            if (quarter >= static_cast<uint64_t>(m)) {
                mark = m;
                break;
            }
        }
    }
    // Saves a system call per chunk. Near the end of the file the mark falls back to 1, so the
    // last bytes wake the loop at once.
    if (mark == m_receiveMark) return;
    m_receiveMark = mark;
    const int fd = connection->socket().native_handle();
    if (setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &mark, sizeof mark) != 0)
        LOG_DBG("HTTPDownloader[%p] receive mark %d not set: %s", static_cast<void*>(this), mark, std::strerror(errno));
}

void HTTPDownloader::startAttempt()
{
    // A new connection may get the address of the old one; forgetting the pointer makes
    // batchReceive measure afresh all the same.
    m_markedConnection = nullptr;
    try {
        setURL(sourceUrl);
        run();
    } catch (const std::exception& e) {
        onDownloadError(NetworkError, -1, e.what());
        failDownload();
    }
}

void HTTPDownloader::retryStep()
{
    if (downloadState == DownloadFailed || downloadState == Complete) return;
    if (cancelled) {
        networkFailure();
        return;
    }
    // Resets the request alone: written, the validators and the retry count survive, and so the
    // next attempt resumes.
    BaseHTTPLoader::reset();
    startAttempt();
}

void HTTPDownloader::networkFailure()
{
    // A download that has ended is left as it is, so late calls report no second error.
    if (downloadState == DownloadFailed || downloadState == Complete) return;
    onDownloadError(NetworkError, -1, "Network error");
    failDownload();
}

void HTTPDownloader::failDownload()
{
    if (downloadState != DownloadFailed) setDownloadState(DownloadFailed);
}

void HTTPDownloader::setDownloadState(uint32_t s)
{
    // Repeating a state does nothing, so the file is not handled twice and the subclass is not
    // told again.
    if (s == downloadState) return;
    if (file && s == Complete) {
        // The file is kept: every byte that arrived goes into it first.
        closeFile();
    } else if (file && s == DownloadFailed) {
        dropFile();
        Utils::removeFileUtf8(targetPath.c_str());
    }
    uint32_t previous = downloadState;
    downloadState = s;
    onDownloadStateChanged(previous);
}

void HTTPDownloader::onDownloadError(uint32_t kind, int32_t code, const std::string& text)
{
    LOG_FLT("HTTPDownloader[%p] download failed: %u, %i, [%s]", static_cast<void*>(this), kind, code, text.c_str());
}

void HTTPDownloader::onDownloadStateChanged(uint32_t previous)
{
    LOG_EVT("HTTPDownloader[%p] state changed from %u to %u", static_cast<void*>(this), previous, downloadState);
}

void HTTPDownloader::onProgress(uint64_t) {}

} // namespace ASIO
