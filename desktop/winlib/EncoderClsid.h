#pragma once
// getEncoderClsid: the image writer of a MIME type: its index among the writers' MIME types and,
// in clsid, the format name that saves with it; -1 (clsid untouched) when no writer has exactly
// that type. Thread: any.
#include <QByteArray>
#include <QString>

int getEncoderClsid(const QString& mimeType, QByteArray& clsid);

class QImage;
// Saves image to path with the writer of mimeType; false when there is none or the save fails.
bool saveWithEncoder(const QImage& image, const QString& path, const QString& mimeType);
