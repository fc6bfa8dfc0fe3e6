#pragma once
// UiSupport::pictureFile: a w by h picture of a colour with a white diagonal, written to path (a
// test's attached picture); the path back.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <gtest/gtest.h>

namespace UiSupport {

inline QString pictureFile(const QString& path, int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 8));
    p.drawLine(0, 0, w, h);
    p.end();
    EXPECT_TRUE(img.save(path)) << path.toStdString();
    return path;
}

} // namespace UiSupport
