/*
 * Prepares and runs drags of one file. setDragImage() flattens and stores a picture, and the next
 * startDrag() uses it up. The constructor registers the object as the instance that instance()
 * returns, and the destructor takes it back.
 */
#include "DNDService.h"

#include "FileDataObject.h"
#include "Log/Log.h"
#include "TKD/DLTasks.h"

#include <QApplication>
#include <QDrag>
#include <QWidget>
#include <QPixmap>

#include <unistd.h>

namespace {

DNDService* g_service = nullptr;

// c over white with alpha a, rounded up.
uint8_t overWhite(uint8_t c, uint8_t a)
{
    // For c = 100 and a = 128 the subtracted part is (19840 + 254) / 255 = 78, giving 177; a = 0
    // gives 255 and a = 255 gives c.
    return static_cast<uint8_t>(255 - (a * (255 - c) + 254) / 255);
}

} // namespace

DNDService::DNDService(std::string dropFolder) : m_dropFolder(std::move(dropFolder))
{
    g_service = this;
}

DNDService::~DNDService()
{
    if (g_service == this) g_service = nullptr;
}

DNDService* DNDService::instance()
{
    return g_service;
}

void DNDService::setDragImage(const uint8_t* pixels, int32_t width, int32_t height)
{
    // Cleared first, so a call with null pixels or an empty size leaves no image.
    m_image = QImage();
    if (!pixels || width <= 0 || height <= 0) return;
    // Format_RGB32 keeps B, G, R, 255 in memory order.
    QImage image(width, height, QImage::Format_RGB32);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(y) * width * 4;
        auto* dst = reinterpret_cast<uint8_t*>(image.scanLine(y));
        for (int32_t x = 0; x < width; ++x, src += 4, dst += 4) {
            const uint8_t a = src[3];
            dst[0] = overWhite(src[2], a);
            dst[1] = overWhite(src[1], a);
            dst[2] = overWhite(src[0], a);
            dst[3] = 255;
        }
    }
    m_image = std::move(image);
}

std::string DNDService::nextDragFolder()
{
    // The counter advances on each call, so two drags of one process never share a folder: process
    // 4321 gets drag-4321-1, then drag-4321-2.
    return m_dropFolder + "/drag-" + std::to_string(::getpid()) + "-" + std::to_string(++m_drags);
}

void DNDService::startDrag(const std::string& path, const std::string& name, uint64_t downloadKey, int32_t index)
{
    const uint32_t task = TKD::DLTasks::add(downloadKey, index);
    LOG_DBG("Start drag task %u", task);
    auto* data = new FileDataObject(path, name, task, nextDragFolder());
    QWidget* source = QApplication::activeWindow();
    auto* drag = new QDrag(source ? static_cast<QObject*>(source) : static_cast<QObject*>(qApp));
    drag->setMimeData(data);
    if (!m_image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(m_image));
        drag->setHotSpot(QPoint(0, 0));
    }
    // The image serves this one drag.
    m_image = QImage();
    // exec() returns only when the drag has ended; the drag object is released afterwards through
    // the event loop.
    const Qt::DropAction result = drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
    LOG_DBG("Drag result %i", static_cast<int>(result));
}
