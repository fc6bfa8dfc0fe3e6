#pragma once
// ReportProblemDialog: the modeless report-a-problem dialog: description, contact, "Attach logs"
// and at most one image (a screenshot, the clipboard's picture, a chosen or dropped image file)
// handed to the application's problem report. While an image is chosen the description moves down
// by 76 pixels under its preview. Closing asks the application to forget the dialog. Thread: the
// GUI thread.
#include "DialogWnd.h"
#include "DropTarget.h"
#include "PushButton.h"

#include <QImage>

#include <functional>
#include <string>

class QCheckBox;
class QMimeData;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class ReportProblemDialog : public DialogWnd {
public:
    enum Id {
        AttachLogs = 1001,
        Cancel = 1002,
        Send = 1003,
        Contact = 1004,
        Description = 1005,
        Snapshot = 1009,
        FromClipboard = 1010,
        SelectImage = 1011,
        SelectedFile = 1012,
        DescriptionLabel = 1013,
        RemoveImage = 1014,
    };
    static constexpr int kShift = 76;
    static constexpr int kSnapshotDelayMs = 200;

    struct Hooks {
        // Sends the report (contact, description, image path, attach logs).
        std::function<void(const std::string&, const std::string&, const std::string&, bool)> send;
        // Asked to close: the owner destroys the dialog later.
        std::function<void()> closed;
        // The file picker; empty: cancelled. A QFileDialog in startFolder() unless set.
        std::function<QString()> pickImage;
        // Folder of the snapshot and clipboard images.
        std::string tmpDir;
    };

    explicit ReportProblemDialog(Hooks hooks);
    ~ReportProblemDialog() override;

    const std::string& imagePath() const { return m_image; }
    bool isShifted() const { return m_shifted; }

    // Selects an image file (the end of a pick or drop), also one whose preview does not load.
    void selectImage(const QString& path);
    void removeImage();
    void doSnapshot();
    void doInsertFromClipboard();
    void doSelectImage();
    void doSend();
    // The acceptable image among dropped local paths: the first ending in .jpg, .jpeg or .png
    // (any case); empty when none.
    static QString firstImage(const QStringList& paths);
    // Where the image file dialog opens: the folder of the last image chosen with it, else home.
    static QString startFolder();
    // A drop of data: selects its first acceptable local image; false when there is none.
    bool onDrop(const QMimeData& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void onCancel() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void select(const std::string& path, QImage preview);
    void updateLayout();

    Hooks m_hooks;
    DropTarget m_dropTarget;
    std::string m_image;
    QImage m_preview;
    bool m_shifted = false;
    QLabel* m_selected;
    QLabel* m_descriptionLabel;
    QPlainTextEdit* m_description;
    QPushButton* m_remove;
    PushButton m_snapshotButton;
    PushButton m_clipboardButton;
    PushButton m_selectButton;
    PushButton m_cancelButton;
    PushButton m_sendButton;
    PushButton m_removeButton;
};
