#include "ClipboardImage.h"

#include "EncoderClsid.h"
#include "Log/Log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cerrno>

int32_t ClipboardImage::save(const QMimeData* data)
{
    const int png = data && data->hasFormat("image/png");
    const int bmp = data && data->hasFormat("image/bmp");
    const int any = data && data->hasImage();
    if (!any) {
        LOG_DBG("tkd_getImageFromClipBoard %i, %i, %i - not have a image", any, bmp, png);
        return 0;
    }
    if (data->hasFormat("text/rtf") && data->hasText()) {
        LOG_DBG("Don't copy image when RTF and TEXT is available in clipboard");
        return 0;
    }
    if (data->hasHtml() && data->hasText()) {
        LOG_DBG("Don't copy image when HTML and TEXT is available in clipboard");
        return 0;
    }
    LOG_DBG("tkd_getImageFromClipBoard %i, %i, %i - try save image ...", any, bmp, png);
    const QImage image = qvariant_cast<QImage>(data->imageData());
    LOG_PNC("Save to TMP folder OR in RAM buffer");
    const int32_t number = ++m_counter;
    const std::string path = pathOf(number);
    if (image.isNull() || !saveWithEncoder(image, QString::fromStdString(path), "image/png")) {
        LOG_FLT("Failed save image %p to [%s] from the clipboard, status: %i, error: %i",
                static_cast<const void*>(data), path.c_str(), image.isNull() ? 1 : 2, errno);
        return 0;
    }
    return number;
}

int32_t ClipboardImage::saveClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return save(clipboard ? clipboard->mimeData() : nullptr);
}

std::string ClipboardImage::pathOf(int32_t number) const
{
    return m_tmpDir + "/tallik_clipboard_" + std::to_string(number) + ".png";
}
