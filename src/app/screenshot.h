// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

namespace Ui {
class Screenshot;
}
class QAction;
class QMenu;
class QNetworkReply;
class QPlainTextEdit;
class QTimer;
class QTranslator;
class Analytics;
class EditorDocument;
class EditorInteraction;
class MainEditor;
class TextTool;
class QxtGlobalShortcut;
class SelectRegion;

// The long-lived window: owns the tray icon and menu, is the editor window,
// and opens every other window. It wires; the work lives in the classes it
// owns (document, canvas, analytics, ...). Its implementation is split by
// area: screenshot.cpp (shell), screenshot_capture.cpp, screenshot_editor.cpp,
// screenshot_imageops.cpp and screenshot_upload.cpp.
class Screenshot : public QWidget {
    Q_OBJECT
public:
    explicit Screenshot(QWidget* parent = nullptr);
    ~Screenshot() override;

    // Sizes the window for the current image and centres it on the desktop.
    void placeWindow();
    // Empties the editor.
    void resetDocument();

    EditorDocument* document() const { return doc; }
    // The editor's widgets are built on first use (see ensureForm()).
    MainEditor* editorCanvas();
    QSystemTrayIcon* systemTrayIcon() const { return trayIcon; }
    QMenu* systemTrayMenu() const { return trayMenu; }
    Analytics* analytics() const { return analyticsSender; }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

public slots:
    void clickCapture();
    void clickCaptureRegion();
    void openFile();
    void openFile(QString path);
    void sendAnyFile();
    void requestAnalyticsView();
    void requestAnalyticsView(QString params);
    void changeLang();

private slots:
    void clickVideoCapture();
    void clickSave();
    void clickCrop();
    void clickUndo();
    void clickRedo();
    void clickColor();
    void ToolTextChanged();
    void ToolTextFinished();
    void onCursorPositionChanged();
    void openAllFiles();
    void on_bt_tool_line_clicked();
    void on_bt_tool_square_clicked();
    void on_bt_tool_arrow_clicked();
    void on_horizontalSlider_valueChanged(int value);
    void on_horizontalSlider_sliderReleased();
    void on_bt_tool_text_clicked();
    void on_bt_upload_clicked();
    void trayIconLeftClick(QSystemTrayIcon::ActivationReason reason);
    void openSettings();
    void closeSettings();
    void removeSelectedObject();
    void regionSelected(QPoint p1, QPoint p2);
    void regionSelectedAddToMainPic(QPoint p1, QPoint p2);
    void toClipBoardCopy();
    void shortcutActivated(QxtGlobalShortcut* shortcut);
    void checkUpdates();
    void checkUpdatesSilent();
    void on_bt_size_minus_clicked();
    void on_bt_size_plus_clicked();
    void on_bt_copy_clicked();
    void on_bt_external_editor_clicked();
    void on_bt_tool_blur_clicked();
    void on_bt_add_picture_clicked();
    void lastFilesCloseWindow();
    void uploadDone();
    void uploadFileDone();
    void clipboardToCloud(QClipboard::Mode mode);
    void networkSessionConnected();
    void networkSessionError(QNetworkAccessManager::NetworkAccessibility accessible);

private:
    // Shell
    // Builds the editor form, canvas and text input the first time the
    // editor is needed, so a process that only sits in the tray stays small.
    void ensureForm();
    void createTrayMenu();
    void retranslateMenu();
    void ensureInstallationId();

    // Capture
    // True while an overlay or the Settings window is open: no capture may
    // start then (an open Settings window is brought to the front).
    bool captureBlocked();
    QPixmap grabScreen();
    void setupGlobalShortcuts();
    void showImageInCanvas();
    void finishImageLoad();
    void startAddPictureCapture();
    void openSelectionOverlay(const QPixmap& picture, bool addToPicture);

    // Editor
    void setupEditor();
    void uncheckTools();

    // Image operations and export
    // Paints every object into target (selection marks hidden).
    void flattenObjects(QPixmap* target);
    // Finishes a pending text and returns a copy of the picture with every
    // object painted in, as copy, save, upload and the external editor send.
    QPixmap exportPicture();
    void setColor(const QColor& color);
    void applySize();
    void setupPen();
    // Shows the pen on the slider and the colour button.
    void syncPenControls();
    void storePen();
    void updateExternalEditorButton();
    // Run on release of the crop and blur tools with the tool rectangle.
    void applyCrop();
    void applyBlur();

    Ui::Screenshot* ui = nullptr;
    QTranslator* translator = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QMenu* trayMenu = nullptr;
    QAction* captureRegionAction = nullptr;
    QAction* captureFullScreenAction = nullptr;
    QAction* captureVideoAction = nullptr;
    QAction* settingsAction = nullptr;
    QAction* checkUpdatesAction = nullptr;
    QAction* sendAnyFileAction = nullptr;
    QAction* openImageAction = nullptr;
    QAction* allFilesAction = nullptr;
    QAction* quitAction = nullptr;
    Analytics* analyticsSender = nullptr;
    QTimer* updateTimer = nullptr;

    // The editor document and its canvas.
    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    QPlainTextEdit* textEdit = nullptr;
    TextTool* textTool = nullptr;
    EditorInteraction* interaction = nullptr;

    // Capture state
    QPixmap addPictureImage;
    QPointer<SelectRegion> selectionOverlay;
    bool regionSelecting = false;
    QxtGlobalShortcut* regionShortcut = nullptr;
    QxtGlobalShortcut* fullScreenShortcut = nullptr;

    // Other windows
    bool settingsOpen = false;
    QPointer<QWidget> settingsWindow;
    QPointer<QWidget> lastFilesWindow;

    // Running upload dialogs, for stacking them on screen.
    int activeUploads = 0;
};
