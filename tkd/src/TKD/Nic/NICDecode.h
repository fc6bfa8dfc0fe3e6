#pragma once
// TKD::Nic::NICDecode: decodes encoded picture bytes (any format the toolkit reads) at a target
// size chosen from the source size; JPEG is decoded scaled down by its codec, so a large photo is
// never held at full size. Pure; any thread.
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace TKD::Nic {

struct NICDecoded {
    QSize source;  // the encoded picture's size; invalid when not even the header reads
    QImage image;  // null on failure
    QString error; // the reader's text on failure
    bool ok() const { return !image.isNull(); }
};

// target maps the source size to the decode size; a size that is empty or not smaller than the
// source decodes at the source size. The bytes are read in place (no copy).
NICDecoded decodeAtTarget(const uint8_t* data, size_t size, const std::function<QSize(QSize)>& target);

} // namespace TKD::Nic
