#pragma once
// TKD::TkdCursorInfo: the remote cursor's hot spot and its decoded image. The image bytes are
// copied when the record is made and decoded on a later turn of the UI loop (at most 256 × 256
// pixels; anything larger or undecodable leaves no image), so the picture never depends on the
// native bytes, which the next refresh may free. Copies share the decoded image. Thread: its UI
// thread.
#include "tkd_api.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

namespace TKD {

class Scheduler;

class TkdCursorInfo {
public:
    static constexpr int kMaxSide = 256;

    TkdCursorInfo() = default;
    // The decode runs on the scheduler's next turn.
    static TkdCursorInfo create(const tkd_cvv_CursorShapeInfo& shape, Scheduler& scheduler);
    static TkdCursorInfo dummy() { return {}; }

    int hotSpotX() const { return m_hotSpotX; }
    int hotSpotY() const { return m_hotSpotY; }
    // Absent until decoded, and for a shape without (usable) bytes.
    std::optional<QImage> image() const;

    // The PNG (or other image file) bytes as a picture; null when too large or undecodable.
    static QImage decodeImage(const QByteArray& bytes);

private:
    int m_hotSpotX = 0;
    int m_hotSpotY = 0;
    std::shared_ptr<std::optional<QImage>> m_image;
};

} // namespace TKD
