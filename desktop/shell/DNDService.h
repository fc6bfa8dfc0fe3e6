#pragma once
// DNDService: drags of attachments out of the program's windows. It holds the drag image for the
// next drag and runs one drag at a time (copy only): the drop target gets the file when it asks,
// once the attachment's download has ended. One instance while the application runs. Thread: the
// GUI thread.
#include <QImage>

#include <cstdint>
#include <string>

class DNDService {
public:
    // dropFolder: where each drag makes its offered file (a folder per drag below it).
    explicit DNDService(std::string dropFolder);
    ~DNDService();

    static DNDService* instance();

    // RGBA rows, top first; stored opaque over white for the next drag.
    void setDragImage(const uint8_t* pixels, int32_t width, int32_t height);
    const QImage& dragImage() const { return m_image; }
    // Runs the drag to its end. downloadKey 0: the file is on disk.
    void startDrag(const std::string& path, const std::string& name, uint64_t downloadKey, int32_t index);

    // The folder of the next drag's offered file.
    std::string nextDragFolder();

private:
    std::string m_dropFolder;
    QImage m_image;
    uint32_t m_drags = 0;
};
