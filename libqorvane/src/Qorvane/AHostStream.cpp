/*
 * Encodes a presenter's pictures and keeps one whiteboard painter in step with the participants
 * over the same stream. Painter requests run as tasks, and resizePainter withdraws, creates or
 * resizes the painter, telling participants its id through property 0x80000000. Remote drawing
 * items enter through processRData, go to the painter and come back out as draw states, one
 * property per changed user. By default a sent draw state also sets m_forceBlock, because a
 * participant applies a state only when a picture arrives after it.
 */
#include "Qorvane/AHostStream.h"

#include "DP/Net/Data.h"
#include "Exception.h"
#include "Log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Qorvane {

AHostStream::AHostStream(AClient& client, std::string name) : ADPStream(client)
{
    m_isHost = true;
    m_name = std::move(name);
}

AHostStream::~AHostStream()
{
    // The stream pointer belongs to the base class, so the encoder is detached while both still
    // exist.
    m_encoder.setStream(nullptr);
}

// The encoder lets go of the old stream before the base swaps it. A participant forgets the
// painter id and committed state on a new stream, so everything is replayed: the painter id, the
// users' draw states, then the encoder's stored picture.
void AHostStream::app_attachQVStream(DP::Net::QVStream* stream)
{
    LOG_DBG("Qorvane::AHostStream[%p]::app_attachQVStream(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    m_encoder.setStream(nullptr);
    ADPStream::app_attachQVStream(stream);
    m_encoder.setStream(m_stream.get());
    if (m_stream && m_painter) {
        announcePainter();
        // This scope has to end before sendDrawStates, which locks the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_painter->picture().lock);
        m_painter->markAllUsersChanged();
    }
    if (m_stream && m_painter) sendDrawStates();
    if (m_stream && m_encoder.hasEncoder()) m_encoder.resend();
}

void AHostStream::requestPainterID(uint32_t id)
{
    run([this, id] {
        if (id == kNewPainterId || (id == kSomePainterId && m_painterId == 0)) {
            const auto now =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            // With a current id of 7, kNewPainterId gives 8 while kSomePainterId keeps 7. With no
            // id yet, both take the clock value, a negative one being clamped to 0.
            m_painterId = m_painterId ? m_painterId + 1 : static_cast<uint32_t>(std::max<int64_t>(0, now));
            LOG_DBG("Qorvane::AHostStream[%p] generate new painter ID %u", static_cast<void*>(this), m_painterId);
        } else if (id == kSomePainterId) {
            LOG_DBG("Qorvane::AHostStream[%p] RE request painter ID %u", static_cast<void*>(this), m_painterId);
        } else {
            m_painterId = id;
            LOG_DBG("Qorvane::AHostStream[%p] request painter ID %u", static_cast<void*>(this), id);
        }
        // The old painter goes first (participants drop it); syncPainter makes the new one.
        if (m_painter && m_painter->painterId() != m_painterId) {
            LOG_DBG("Qorvane::AHostStream[%p] reset painter ID %u (requested: %u)", static_cast<void*>(this),
                    m_painter->painterId(), m_painterId);
            // This empties m_painter, so the resizePainter call made by syncPainter sees an old id
            // of 0 and does not withdraw the painter twice.
            resizePainter(0, 0, 0, 0);
        }
        syncPainter();
    });
}

void AHostStream::syncPainter()
{
    resizePainter(m_painterId, std::max(1, m_width), std::max(1, m_height), 0);
}

// Going from id 7 to 7 only resizes, 7 to 0 withdraws, and 7 to 8 withdraws, creates and
// announces. Without a stream the painter changes but nothing is sent; app_attachQVStream
// announces it later.
void AHostStream::resizePainter(uint32_t id, int32_t width, int32_t height, uint32_t background)
{
    const uint32_t old = m_painter ? m_painter->painterId() : 0;
    if (m_painter && old != id && m_stream) {
        // Participants drop the old painter and forget what it took over from them.
        LOG_DBG("WhiteBoard::AHostStream[%p] drop old painter %u, reset all user states", static_cast<void*>(this),
                old);
        const uint32_t none = 0;
        m_stream->sendProperty(reinterpret_cast<const uint8_t*>(&none), 4, 0x80000000u);
        {
            // The states come from the old painter, so they must go out before m_painter is
            // replaced below.
            std::lock_guard<std::mutex> lock(m_painter->picture().lock);
            m_painter->markAllUsersChanged();
        }
        sendDrawStates();
    }
    if (id == 0) {
        if (m_painter) LOG_DBG("Qorvane::ADPStream[%p] reset painter", static_cast<void*>(this));
        m_painter = nullptr;
    } else if (m_painter && old == id) {
        LOG_DBG("Qorvane::ADPStream[%p] resize painter %u (%ix%i)", static_cast<void*>(this), id, width, height);
        m_painter->resize(width, height);
    } else {
        LOG_DBG("Qorvane::ADPStream[%p] create local painter %u (%ix%i)", static_cast<void*>(this), id, width, height);
        m_painter = RefObj::Ptr<WhiteBoard::LocalPainter>::adopt(
            new WhiteBoard::LocalPainter(id, m_myUserId, width, height, background));
    }
    // announcePainter reads the id from m_painter, so it can only follow the replacement.
    if (id != old && id != 0 && m_stream) announcePainter();
    setPainterChanges(m_painter ? m_painter->changes() : nullptr);
    painterChanged();
}

void AHostStream::announcePainter()
{
    const uint32_t id = m_painter ? m_painter->painterId() : 0;
    m_stream->sendProperty(reinterpret_cast<const uint8_t*>(&id), 4, 0x80000000u);
}

// Needs a painter and a stream; the callers check both. Changed users are collected under the
// picture lock and sent after its release, so the lock is not held during the sends. User 5 at
// state 3, version 2 goes out as the words 3 and 2 under key 0x80000005.
bool AHostStream::sendDrawStates(const char* who)
{
    WhiteBoard::State state;
    uint32_t user;
    std::vector<std::pair<uint32_t, WhiteBoard::State>> states;
    {
        std::lock_guard<std::mutex> lock(m_painter->picture().lock);
        while ((user = m_painter->takeChangedUser(state)) != 0) states.emplace_back(user, state);
    }
    for (const auto& [u, st] : states) {
        LOG_DBG("%s[%p] set draw state for user %u to %u.%u", who, static_cast<void*>(this), u, st.id, st.version);
        const uint32_t value[2] = {st.id, st.version};
        m_stream->sendProperty(reinterpret_cast<const uint8_t*>(value), 8, u | 0x80000000u);
    }
    return !states.empty();
}

// The request holds x and y as two 32-bit integers in native byte order. The 20-byte answer starts
// with the word 2, by which AParticipantStream tells it from application data. Painter and stream
// must exist, which processRData has checked.
void AHostStream::answerDrawInfo(const DP::Net::Data& request)
{
    if (request.size() < 8) {
        LOG_PNC("Qorvane:: too small bytes for draw info request packet: %u", request.size());
        return;
    }
    WhiteBoard::LocalPainter::Nearest nearest;
    std::memcpy(&nearest.x, request.data(), 4);
    std::memcpy(&nearest.y, request.data() + 4, 4);
    LOG_DBG("Qorvane:: process draw info request from %u at %ix%i ...", request.sid() & 0x0FFFFFFFu, nearest.x,
            nearest.y);
    nearest.owner = m_myUserId;
    m_painter->findNearest(nearest);
    LOG_DBG("Qorvane:: draw info received as %u distance %u", nearest.owner, nearest.distance);
    const uint32_t answer[5] = {2, static_cast<uint32_t>(nearest.x), static_cast<uint32_t>(nearest.y), nearest.owner,
                                nearest.distance};
    m_stream->sendAppData(reinterpret_cast<const uint8_t*>(answer), sizeof answer);
}

// A request made on the presenter's own painter is answered directly through app_onDrawInfo,
// without a packet.
void AHostStream::answerLocalDrawInfo()
{
    WhiteBoard::LocalPainter::Nearest nearest;
    if (!m_painter || !m_painter->takeDrawInfoRequest(nearest.x, nearest.y)) return;
    nearest.owner = m_myUserId;
    m_painter->findNearest(nearest);
    app_onDrawInfo(nearest);
}

void AHostStream::app_onImage(const Picture& picture)
{
    encodePicture(picture, false);
}

void AHostStream::encodePicture(const Picture& picture, bool forceBlock)
{
    // Returning here leaves a pending m_forceBlock set for the next picture that has pixels.
    if (!picture.pixels) return;
    if (picture.width != m_width || picture.height != m_height) {
        m_width = picture.width;
        m_height = picture.height;
        if (m_painter) {
            m_painter->resize(m_width, m_height);
            painterChanged();
        }
    }
    m_encoder.encode(picture, true, forceBlock || m_forceBlock);
    m_forceBlock = false;
}

void AHostStream::app_sendProperty(uint32_t id, const std::vector<uint8_t>& value)
{
    if (m_stream) m_stream->sendProperty(value.data(), static_cast<uint32_t>(value.size()), id);
}

bool AHostStream::postProperty(uint32_t id, const uint8_t* data, uint32_t size)
{
    if (!dpStreamId()) return false;
    // The bytes are copied because the task may run after the caller's buffer is gone. True means
    // queued, not sent: app_sendProperty checks the stream again when it runs.
    run([this, id, value = std::vector<uint8_t>(data, data + size)] { app_sendProperty(id, value); });
    return true;
}

void AHostStream::app_sendCursorPositions(const std::vector<uint8_t>& positions)
{
    if (m_stream) m_stream->sendLatestData(positions.data(), static_cast<uint32_t>(positions.size()));
}

void AHostStream::processRData()
{
    if (!m_stream) return;
    if (!m_painter) {
        // Left queued: a painter made later takes them.
        LOG_PNC("Qorvane::RData received but white board not configured");
        return;
    }
    bool items = false;
    while (RefObj::Ptr<DP::Net::Data> d = m_stream->getNextRData()) {
        if (d->rdataType() == 1) {
            // A packet that throws an Exception is logged and the loop goes on with the next one;
            // the batch still counts as having items.
            try {
                m_painter->onRemoteData(d->sid() & 0x0FFFFFFFu, d->data(), d->size());
            } catch (const Exception& e) {
                LOG_PNC("Exception in DEC task: %s", e.what());
            }
            items = true;
        } else if (d->rdataType() == 2) {
            answerDrawInfo(*d);
        } else {
            LOG_PNC("Qorvane:: Ignore RData type %u", d->rdataType());
        }
    }
    // The hooks run once per batch, however many items it held, and after all of them were
    // applied.
    if (items) {
        app_onItemsApplied();
        app_onWhiteBoardChanged();
    }
}

} // namespace Qorvane
