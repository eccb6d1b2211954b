// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/uploadrules.h"
#include "editor/projectfile.h"
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace Ui {
class Screenshot;
}
class CanvasZoom;
class EditorDocument;
class EditorInteraction;
class ExportActions;
class MainEditor;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class TextTool;
class ToolRow;

// The editor window: the toolbar form and the canvas showing the document.
// It is made when the first picture arrives and lives until the process
// ends; closing it hides it and empties the document. What it cannot do
// itself (capture, upload, open dropped files) it asks for by signal.
class Screenshot : public QWidget {
    Q_OBJECT
public:
    explicit Screenshot(QWidget* parent = nullptr);
    ~Screenshot() override;

    // Sizes the window for the current image and centres it on the desktop.
    void placeWindow();
    // Empties the editor.
    void resetDocument();

    // The picture holds work that was not saved, copied, uploaded or handed
    // to the external editor since it arrived.
    bool hasUnexportedWork() const;
    // The picture has not left since it arrived (copied, saved, uploaded,
    // handed over or discarded), or has changed since it last left.
    bool holdsUnleftPicture() const;
    // Asks whether to discard unexported work; true when there is none or
    // the user agrees.
    bool confirmDiscard();

    // Keeps a picture with its annotations (the project file's bytes)
    // somewhere safe; false when it could not.
    using WorkKeeper = std::function<bool(const QImage& picture, const QByteArray& project)>;
    void setWorkKeeper(WorkKeeper keeper) { workKeeper = std::move(keeper); }
    // A new picture is to take this one's place: unexported work goes to
    // the keeper, or, where it cannot, is given up only when the user
    // agrees. False when the user keeps it: the new picture must not come.
    bool makeWayForPicture();

    EditorDocument* document() const { return doc; }
    MainEditor* editorCanvas() const { return canvas; }
    ExportActions* exportActions() const { return exporter; }
    ToolRow* toolRow() const { return tools; }
    CanvasZoom* canvasZoom() const { return zoom; }

public slots:
    // A new picture from the desktop: the document starts over with it.
    void showCapture(const QPixmap& picture);
    // The captured window's title for the names Save gives the picture
    // shown; empty when not known.
    void setPictureTitle(const QString& title);
    // A dropped or pasted image: a new picture in an empty editor, else
    // stacked below.
    void openPicture(const QPixmap& picture);
    // An opened image file: it takes the place of the picture shown once
    // makeWayForPicture() allows; false when the user kept that one.
    bool replacePicture(const QPixmap& picture);
    // The answer of an add-picture selection: stacked below the picture, or
    // null when given up. Either way the window comes back.
    void addPicture(const QPixmap& picture);
    // Hides the window for a grab of the desktop and waits until it is off
    // the screen.
    // Asks for a name and writes the picture with its annotations as an
    // editable project; true once written.
    bool saveProject();
    // Opens a project, all its annotations editable, as the first state of
    // the history, in place of the picture shown (see makeWayForPicture());
    // a file that cannot be read is told and changes nothing.
    bool openProject(const QString& path);
    // A picture kept from a run that did not end cleanly, into the empty
    // editor: its annotations editable, its history starting there, its
    // work not yet saved.
    void restoreRecovered(const ProjectFile::Content& content);
    // The clipboard's picture: new in an empty editor, else stacked below.
    void pasteFromClipboard();
    void updateExternalEditorButton();

signals:
    // The picture with its objects was written to path for an upload.
    void uploadRequested(const QString& path);
    // The same with sharing rules chosen for this upload.
    void uploadRequestedWith(const QString& path, const UploadRules& rules);
    void addPictureRequested();
    // The picture with its objects, to pin on the desktop.
    void pinRequested(const QPixmap& picture);
    // "Copy text": the picture with its objects, to be read for its text.
    void copyTextRequested(const QPixmap& picture);
    void filesDropped(const QStringList& paths);
    // The picture was saved to path.
    void saved(const QString& path);
    // The same by a quick save, which showed no dialog.
    void quickSaved(const QString& path);
    // The finished picture left the editor: "copied", "saved" (to
    // savedPath), "edited" (the external editor) or "discarded" (after the
    // question). Uploads are told by uploadRequested; work kept to make way
    // for a new picture by pictureKept.
    // png is the picture already encoded, where it was.
    void pictureLeft(const QImage& picture, const QString& destination, const QString& savedPath,
                     const QByteArray& project, const QByteArray& png = QByteArray());
    // Unexported work went to the keeper to make way for a new picture.
    void pictureKept();
    void analyticsEvent(const QString& params);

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

private slots:
    // Ctrl+S and the Save button: straight to the save folder with quick
    // save on, else through the dialog.
    void clickSave();
    // Ctrl+Shift+S: always through the dialog.
    void saveAs();
    void clickCrop();
    void clickUndo();
    void clickRedo();
    void clickColor();
    void ToolTextChanged();
    void ToolTextFinished();
    void onCursorPositionChanged();
    void on_bt_tool_line_clicked();
    void on_bt_tool_square_clicked();
    void on_bt_tool_arrow_clicked();
    void on_horizontalSlider_valueChanged(int value);
    void on_horizontalSlider_sliderReleased();
    void on_bt_tool_text_clicked();
    void on_bt_upload_clicked();
    // The sharing rules of one upload, asked in a small window first.
    void uploadWithOptions();
    void removeSelectedObject();
    void toClipBoardCopy();
    void on_bt_size_minus_clicked();
    void on_bt_size_plus_clicked();
    void on_bt_copy_clicked();
    void on_bt_external_editor_clicked();
    void on_bt_tool_blur_clicked();
    void on_bt_add_picture_clicked();

private:
    void setupForm();
    void setupEditor();
    // The second toolbar row: the later tools and the shape choices.
    void setupToolRow();
    // Ctrl+wheel, Ctrl+plus / minus around the pointer, Ctrl+0 fits.
    void setupZoom();
    // Gives the selected shape the opacity and records the change.
    void applyOpacity(qreal opacity);
    // Every tool button, both rows.
    QList<QPushButton*> toolButtons() const;
    // Moves the tool buttons' keys to shortcuts of the window's own.
    void takeToolKeys();
    void showImageInCanvas();
    void finishImageLoad();
    void restoreWindow();
    // Checks the tool's button alone, makes it the current tool and reports it.
    void chooseTool(QPushButton* button, int kind, const char* event);
    void setExportButtonsEnabled(bool on);

    // Paints every object into target (selection marks hidden).
    void flattenObjects(QPixmap* target);
    // Finishes a pending text and returns a copy of the picture with every
    // object painted in, as copy, save, upload and the external editor send.
    QPixmap exportPicture();
    void setupPinButton();
    // The save button's context menu ("Save project"), its key and Ctrl+V.
    void setupProjectActions();
    // The document as project file bytes.
    QByteArray projectBytes() const;
    // The upload button's context menu: "Upload with options".
    void setupUploadOptions();
    void upload(const UploadRules* rules);
    // The rest of an upload once its PNG is encoded: the file, the question
    // and the hand-over.
    void finishUpload(const QImage& picture, const QByteArray& png, const QByteArray& project,
                      const UploadRules* rules, qint64 pictureKey);
    // The temporary file once written and agreed to; empty otherwise.
    QString handOverUpload(const QImage& picture, const QByteArray& png, const QByteArray& project,
                           qint64 pictureKey);
    // An upload's PNG is being encoded: the editor takes no input meanwhile.
    bool uploadPreparing = false;
    void retranslatePinButton();
    class QPushButton* pinButton = nullptr;
    // Beside the copy button: the picture's text to the clipboard.
    void setupCopyText();
    // The picture's text and codes to the clipboard (Ctrl+Shift+C, or the
    // Copy button's context menu).
    void copyText();
    // After a picture left through save, upload or the external editor.
    void pictureExported();
    // Shows a project's content as the document, its history starting there.
    void showProject(const ProjectFile::Content& content);
    // The shown state is what the user has: nothing to lose from here.
    void markExported();

    // The current tool's colour (as its kind draws, see PenSettings),
    // shown on the colour button.
    void setColor(const QColor& color);
    // The colour button and the tool take the chosen tool's colour.
    void showToolColor();
    void applySize();
    void setupPen();
    // Writes the picture (through the dialog or not) and what follows.
    void savePicture(bool quick);
    void storePen();
    void applyCrop();
    void applyBlur();

    Ui::Screenshot* ui = nullptr;
    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    QPlainTextEdit* textEdit = nullptr;
    TextTool* textTool = nullptr;
    EditorInteraction* interaction = nullptr;
    ExportActions* exporter = nullptr;
    ToolRow* tools = nullptr;
    QHash<QPushButton*, QShortcut*> toolKeys;
    CanvasZoom* zoom = nullptr;
    // The colours of the highlighter and of the other tools.
    QColor penColor;
    QColor highlighterColor;
    // The picture left the editor in one of its ways since it arrived.
    bool leftSinceArrival = false;
    WorkKeeper workKeeper;
};
