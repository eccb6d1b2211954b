// SPDX-License-Identifier: GPL-3.0-or-later
// Image operations and export of the main window: crop, blur, appended
// regions, colour and size, copy, save, external editor.
#include "screenshot.h"

#include "appsettings.h"
#include "captureflow.h"
#include "dialogs.h"
#include "editordocument.h"
#include "exportfiles.h"
#include "imageoperations.h"
#include "maineditor.h"
#include "selectregion.h"
#include "textmetrics.h"
#include "ui_screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace {

QString desktopLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

// --- Crop, blur, appended regions -------------------------------------------

void Screenshot::applyCrop()
{
    ensureForm();
    const DrawObject& t = *doc->toolState;
    if (!ImageOperations(*doc).crop(QRect(t.left, t.top, t.width, t.height)))
        return;
    canvas->setPixmap(doc->screenImage);
    canvas->setMaximumSize(doc->screenImage.size());
    canvas->update();
}

void Screenshot::applyBlur()
{
    ensureForm();
    const DrawObject& t = *doc->toolState;
    if (!ImageOperations(*doc).blur(QRect(t.left, t.top, t.width, t.height)))
        return;
    canvas->setPixmap(doc->screenImage);
    canvas->update();
}

void Screenshot::regionSelectedAddToMainPic(QPoint p1, QPoint p2)
{
    ensureForm();
    if (selectionOverlay) {
        // Hiding the overlay reports a cancellation; this result is final.
        disconnect(selectionOverlay, &SelectRegion::regionSelected, this,
                   &Screenshot::regionSelectedAddToMainPic);
        selectionOverlay->hide();
        selectionOverlay->deleteLater();
    }
    regionSelecting = false;
    if (p1 == QPoint(-1, -1) && p2 == QPoint(-1, -1)) {
        // The button minimised the window; it comes back as it was.
        showNormal();
        raise();
        activateWindow();
        return;
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect part = CaptureFlow::selectedRect(p1, p2, primary->virtualGeometry());
    const QPixmap added = part.isNull() ? addPictureImage : addPictureImage.copy(part);
    ImageOperations(*doc).replaceImage(CaptureFlow::stackBelow(doc->screenImage, added));
    canvas->setPixmap(doc->screenImage);
    canvas->setMaximumSize(doc->screenImage.size());
    canvas->resize(doc->screenImage.size());
    doc->toolState->resetPoints();
    showNormal();
    raise();
    activateWindow();
}

// --- Colour and size ------------------------------------------------------------

namespace {
// The size slider's range in the form.
constexpr int penSizeMin = 3;
constexpr int penSizeMax = 12;
} // namespace

void Screenshot::setupPen()
{
    DrawObject& t = *doc->toolState;
    // A stored size outside the slider's range is brought into it.
    t.size = qBound(penSizeMin, AppSettings::value(Keys::sizeTool).toInt(), penSizeMax);
    QColor color(AppSettings::text(Keys::colorTool));
    if (!color.isValid())
        color = QColor(QString::fromLatin1(Keys::colorTool.defaultText));
    setColor(color);
}

void Screenshot::syncPenControls()
{
    ui->horizontalSlider->setValue(doc->toolState->size);
    setColor(doc->toolState->color);
}

void Screenshot::storePen()
{
    AppSettings::setValue(Keys::sizeTool, doc->toolState->size);
    AppSettings::setValue(Keys::colorTool, doc->toolState->color.name());
}

void Screenshot::setColor(const QColor& color)
{
    doc->toolState->color = color;
    if (!ui)
        return;
    ui->bt_color->setStyleSheet(
        QStringLiteral("QPushButton:hover{ border-color: grey; } QPushButton{ border-style: "
                       "outset; border-width: 2px; border-radius: 10px; border-color: beige; "
                       "width: 20px; height:20px; padding: 5px; background-color: %1;}")
            .arg(color.name()));
}

void Screenshot::clickColor()
{
    ensureForm();
    const QColor chosen = Dialogs::color(doc->toolState->color, this, tr("Select color"));
    if (chosen.isValid()) {
        setColor(chosen);
        const int s = doc->selectedObjectIndex();
        // Only a real change is applied and recorded.
        if (s >= 0 && !doc->mousePressed && doc->objects.at(s).color != chosen) {
            doc->objects[s].color = chosen;
            canvas->update();
            doc->pushHistory();
        }
    }
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=ChoiceColor"));
}

void Screenshot::applySize()
{
    ensureForm();
    const int s = doc->selectedObjectIndex();
    const int size = doc->toolState->size;
    // Only a real change is applied and recorded: the plus and minus buttons
    // reach here twice for one click, and a grab sets the slider to the
    // grabbed object's own size.
    if (s < 0 || doc->mousePressed || doc->objects.at(s).size == size) {
        ui->horizontalSlider->clearFocus();
        return;
    }
    DrawObject& r = doc->objects[s];
    r.size = size;
    if (r.kind == r.KindText)
        TextMetrics::measure(r);
    canvas->update();
    doc->pushHistory();
    ui->horizontalSlider->clearFocus();
}

void Screenshot::on_horizontalSlider_valueChanged(int value)
{
    ensureForm();
    doc->toolState->size = value;
    applySize();
}

void Screenshot::on_horizontalSlider_sliderReleased()
{
    applySize();
}

void Screenshot::on_bt_size_minus_clicked()
{
    ensureForm();
    ui->horizontalSlider->setValue(ui->horizontalSlider->value() - 1);
    applySize();
}

void Screenshot::on_bt_size_plus_clicked()
{
    ensureForm();
    ui->horizontalSlider->setValue(ui->horizontalSlider->value() + 1);
    applySize();
}

// --- Export ---------------------------------------------------------------------

QPixmap Screenshot::exportPicture()
{
    ToolTextFinished();
    QPixmap picture = doc->screenImage;
    flattenObjects(&picture);
    return picture;
}

void Screenshot::flattenObjects(QPixmap* target)
{
    ensureForm();
    // Selection marks are not part of the picture. The canvas draws straight
    // into target, which also works while the window is hidden.
    doc->clearSelection();
    canvas->exportTo(target);
    canvas->update();
}

void Screenshot::on_bt_copy_clicked()
{
    toClipBoardCopy();
}

void Screenshot::toClipBoardCopy()
{
    ensureForm();
    if (!doc->screenImage.isNull()) {
        const QPixmap picture = exportPicture();
        QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
    }
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=CopyToClipBoard"));
}

void Screenshot::clickSave()
{
    ensureForm();
    if (doc->screenImage.isNull()) {
        Dialogs::message(nullptr, QMessageBox::NoIcon, QString(), tr("Capture screen first"));
    } else {
        // The objects are painted into a copy: the document stays editable
        // and unchanged when the dialog is cancelled or the file cannot be
        // written.
        const QPixmap picture = exportPicture();
        const QString desktop = desktopLocation();
        QDir().mkpath(ExportFiles::saveFolder(desktop));
        const QString name = Dialogs::saveFileName(
            this, tr("Save As"), ExportFiles::saveProposal(desktop),
            tr("%1 Files (*.%2);;All Files (*)").arg(QStringLiteral("PNG"), QStringLiteral("png")));
        if (!name.isEmpty()) {
            QString error;
            if (ExportFiles::savePng(picture, name, false, &error)) {
                resetDocument();
                hide();
            } else {
                Dialogs::message(this, QMessageBox::Warning, tr("Save As"),
                                 tr("The picture could not be saved to %1:\n%2")
                                     .arg(QDir::toNativeSeparators(name), error));
            }
        }
    }
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=SaveImage"));
}

void Screenshot::on_bt_external_editor_clicked()
{
    ensureForm();
    const QString editor = AppSettings::text(Keys::externalEditor);
    if (editor.isEmpty()) {
        ui->bt_external_editor->hide();
        return;
    }
    if (doc->screenImage.isNull()) {
        Dialogs::message(nullptr, QMessageBox::NoIcon, QString(), tr("Capture screen first"));
    } else {
        const QPixmap picture = exportPicture();
        // Empty when the temporary folder does not exist.
        const QString path = ExportFiles::editorTempPath(
            QStandardPaths::writableLocation(QStandardPaths::TempLocation),
            QDateTime::currentDateTime());
        // The temporary folder is shared: the picture is for its owner only.
        QString error;
        if (path.isEmpty()) {
            Dialogs::message(this, QMessageBox::Warning, tr("External editor"),
                             tr("There is no folder for temporary files to save the picture "
                                "to."));
        } else if (!ExportFiles::savePng(picture, path, true, &error)) {
            Dialogs::message(this, QMessageBox::Warning, tr("External editor"),
                             tr("The picture could not be saved to %1:\n%2")
                                 .arg(QDir::toNativeSeparators(path), error));
        } else if (!QProcess::startDetached(editor, {path})) {
            Dialogs::message(
                this, QMessageBox::Warning, tr("External editor"),
                tr("The external editor %1 could not be started. The picture "
                   "was saved to %2.")
                    .arg(QDir::toNativeSeparators(editor), QDir::toNativeSeparators(path)));
        } else {
            resetDocument();
            hide();
        }
    }
    requestAnalyticsView(QStringLiteral("ec=EditorButtons&ea=ExternalEditor"));
}

void Screenshot::updateExternalEditorButton()
{
    if (!ui)
        return; // set up with the form
    const QString editor = AppSettings::text(Keys::externalEditor);
    if (editor.isEmpty()) {
        ui->bt_external_editor->hide();
        return;
    }
    const QIcon icon = QFileIconProvider().icon(QFileInfo(editor));
    ui->bt_external_editor->setIcon(QIcon(icon.pixmap(25, 25, QIcon::Normal, QIcon::Off)));
    ui->bt_external_editor->show();
}
