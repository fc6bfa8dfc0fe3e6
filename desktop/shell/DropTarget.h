#pragma once
// DropTarget: files dragged onto a host window. Registered for the window's native widget, it
// accepts drags that offer a file list and on a drop sends each dropped path that is not a
// folder, in list order, as "onDropFile" to the main window's UI (window 1), whichever window
// took the drop. Thread: the GUI thread.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QEvent;
class QMimeData;

class DropTarget {
public:
    DropTarget();
    ~DropTarget();
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // 0 on success; -1 for a null window or one registered already.
    int registerWindow(QWidget* window);
    // 0 on success; -1 when none is registered.
    int revokeWindow();
    QWidget* window() const { return m_window; }

    // A drag or drop event of the registered window; true when it was one.
    bool handleEvent(QEvent* event);

    // The absolute paths of a drop's file list, relative paths, paths with a NUL byte and, with
    // skipFolders, folders left out; empty (logged) without a file list.
    static std::vector<std::string> readPaths(const QMimeData* data, bool skipFolders = true);
    // Sends each path to window 1's UI; dropped without window 1.
    static void sendToMainWindow(const std::string& path);

    // Where the dropped paths go, one call each; sendToMainWindow unless set.
    std::function<void(const std::string& path)> deliver = &DropTarget::sendToMainWindow;

private:
    QWidget* m_window = nullptr;
};
