/*
 * Turns drag and drop events of one registered widget into local paths and hands them on.
 * registerWindow() switches drops on for the widget, handleEvent() answers the events, and at the
 * drop readPaths() filters the list before each remaining path goes to deliver. The widget is held
 * by a plain pointer and not owned, so revokeWindow() has to run while it still exists.
 */
#include "DropTarget.h"

#include "Log/Log.h"
#include "WinWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>

DropTarget::DropTarget()
{
    LOG_DBG("DropTarget[%p]::DropTarget()", static_cast<void*>(this));
}

DropTarget::~DropTarget()
{
    LOG_DBG("DropTarget[%p]::~DropTarget()", static_cast<void*>(this));
}

int DropTarget::registerWindow(QWidget* window)
{
    LOG_DBG("RegisterDragDrop %p", static_cast<void*>(window));
    // One object serves one widget at a time; to change widgets, revoke the first, or this call
    // fails and the old registration stays.
    if (!window || m_window) {
        LOG_FLT("Failed RegisterDragDrop: %s", window ? "already registered" : "no window");
        return -1;
    }
    window->setAcceptDrops(true);
    m_window = window;
    return 0;
}

int DropTarget::revokeWindow()
{
    LOG_DBG("RevokeDragDrop %p", static_cast<void*>(m_window));
    if (!m_window) {
        LOG_FLT("Failed RevokeDragDrop: %s", "not registered");
        return -1;
    }
    m_window->setAcceptDrops(false);
    m_window = nullptr;
    return 0;
}

bool DropTarget::handleEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        LOG_DBG("DragEnter...");
        auto* e = static_cast<QDragEnterEvent*>(event);
        // The files are only read, never moved.
        if (e->mimeData() && e->mimeData()->hasUrls()) e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    case QEvent::DragMove: static_cast<QDragMoveEvent*>(event)->accept(); return true;
    case QEvent::DragLeave: LOG_DBG("DragLeave..."); return true;
    case QEvent::Drop: {
        LOG_DBG("Drop...");
        auto* e = static_cast<QDropEvent*>(event);
        // Delivery is synchronous and in list order, before the event is answered; a list that
        // readPaths() rejects simply delivers nothing.
        for (const std::string& path : readPaths(e->mimeData()))
            if (deliver) deliver(path);
        // The drop event carries its own action, so the choice made at DragEnter is repeated here.
        // Reporting a move could lead the drag's source to delete its files.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    default: return false;
    }
}

std::vector<std::string> DropTarget::readPaths(const QMimeData* data, bool skipFolders)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) {
        LOG_FLT("Failed QueryGetData: %s", "no file list offered");
        return paths;
    }
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty()) {
        LOG_FLT("Failed GetData: %s", "the file list holds no file");
        return paths;
    }
    for (const QUrl& url : urls) {
        // URLs of other schemes are passed over without a log line; the rest of the list is still
        // read.
        if (!url.isLocalFile()) continue;
        const std::string path = url.toLocalFile().toStdString();
        // Only an absolute path names one file: a relative "file:" URL would be resolved against
        // whatever folder the opener runs in, and a NUL byte would end the name early.
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) {
            if (!path.empty()) LOG_WRN("DropTarget: dropped URL without an absolute path skipped");
            continue;
        }
        // A folder is skipped; a file, a link and a path that is not there are kept.
        std::error_code ec;
        // symlink_status does not follow links, so a link to a folder counts as a link and is
        // kept. Errors go to ec instead of being thrown, and a path whose type cannot be read is
        // kept as well.
        if (skipFolders &&
            std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::directory)
            continue;
        paths.push_back(path);
    }
    return paths;
}

void DropTarget::sendToMainWindow(const std::string& path)
{
    WinWindow::Ptr main = WinWindow::find(1);
    // A main window that has no channel loses the path silently, as a missing window does.
    if (WinChannel* channel = main ? main->channel() : nullptr) channel->sendDropFile(path);
}
