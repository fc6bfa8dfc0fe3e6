#pragma once
// FileDataObject: what a drag out offers the drop target: one file as "text/uri-list". The file
// is made when the target first asks: once its FileDragStream is ready (the attachment's download
// has ended and the file opens), a hard link of the local file, else a copy read through the
// stream, under the offered name in a folder of its own. A failed download or a missing file offers
// nothing. The stream, and with it the download task, goes with the data. Thread: the GUI thread.
#include "FileDragStream.h"

#include <QMimeData>

#include <string>

class FileDataObject : public QMimeData {
public:
    // taskId 0: the file is there already. folder: where the offered file is made (created).
    FileDataObject(std::string path, std::string name, uint32_t taskId, std::string folder);
    ~FileDataObject() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    FileDragStream& stream() const { return m_stream; }

    // The offered file, made on first use; empty when there is none.
    std::string prepare() const;

    // The offered name: separators, control characters and leading dots removed, at most 259
    // characters; "file" when nothing is left.
    static std::string sanitisedName(const std::string& name);

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    bool copyFromStream(const std::string& target) const;

    std::string m_name;
    std::string m_folder;
    mutable FileDragStream m_stream;
    mutable bool m_prepared = false;
    mutable std::string m_offered;
};
