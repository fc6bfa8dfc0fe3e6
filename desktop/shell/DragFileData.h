#pragma once
// DragFileData: what a drag out offers the drop target: one file as "text/uri-list". The file is
// made when the target first asks: after the attachment's download task has ended (waiting in a
// nested event loop, so the download's end, posted to the main thread, still arrives), a hard
// link (else a copy) of the local file under the offered name in a folder of its own. A failed
// download or a missing file offers nothing. The task is removed with the data. Thread: the GUI
// thread.
#include <QMimeData>

#include <chrono>
#include <string>

class DragFileData : public QMimeData {
public:
    // taskId 0: the file is there already. folder: where the offered file is made (created).
    DragFileData(std::string path, std::string name, uint32_t taskId, std::string folder);
    ~DragFileData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // The offered file, made on first use; empty when there is none.
    std::string prepare() const;

    // The offered name: separators, control characters and leading dots removed, at most 259
    // characters; "file" when nothing is left.
    static std::string sanitisedName(const std::string& name);

    std::chrono::milliseconds pollInterval{1000};
    std::chrono::milliseconds waitLimit{60000};

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    bool waitForDownload() const;

    std::string m_path;
    std::string m_name;
    uint32_t m_taskId;
    std::string m_folder;
    mutable bool m_prepared = false;
    mutable std::string m_offered;
};
