#pragma once
// ClipboardImage: a picture on the clipboard saved for the UI as <tmp>/tallik_clipboard_<n>.png,
// n counting up during the run. Text that comes with a picture of itself (rich text or HTML with
// plain text) stays a text paste: nothing is saved. Thread: the GUI thread.
#include <cstdint>
#include <string>

class QMimeData;

class ClipboardImage {
public:
    explicit ClipboardImage(std::string tmpDir) : m_tmpDir(std::move(tmpDir)) {}

    // The number of the saved file, or 0 (no picture, text with its picture, a failed save).
    int32_t save(const QMimeData* data);
    // The system clipboard's content.
    int32_t saveClipboard();

    std::string pathOf(int32_t number) const;

private:
    std::string m_tmpDir;
    int32_t m_counter = 0;
};
