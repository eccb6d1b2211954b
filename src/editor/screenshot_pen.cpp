// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's pen (colour and size), crop and blur, and the buttons
// that send the picture away.
#include "editor/screenshot.h"

#include "core/uploadconsent.h"
#include "core/uploadoptionsdialog.h"
#include "core/appsettings.h"
#include "core/backgroundjob.h"
#include "core/pngencoder.h"
#include "core/dialogs.h"
#include "editor/editordocument.h"
#include "editor/exportactions.h"
#include "editor/imageoperations.h"
#include "editor/maineditor.h"
#include "editor/pensettings.h"
#include "editor/projectfile.h"
#include "editor/textmetrics.h"
#include "ui_screenshot.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <optional>

// --- Crop and blur --------------------------------------------------------------

void Screenshot::applyCrop()
{
    // The crop rectangle is the one the tool state holds at this moment. The canvas is redrawn
    // only when crop reports true, so a refused crop leaves the view untouched.
    const DrawObject& t = *doc->toolState;
    if (ImageOperations(*doc).crop(QRect(t.left, t.top, t.width, t.height)))
        showImageInCanvas();
}

void Screenshot::applyBlur()
{
    const DrawObject& t = *doc->toolState;
    // This is the same pattern as applyCrop: the tool state's rectangle goes to ImageOperations,
    // and the canvas is redrawn only when the blur reports a change.
    if (ImageOperations(*doc).blur(QRect(t.left, t.top, t.width, t.height)))
        showImageInCanvas();
}

// --- Colour and size ------------------------------------------------------------

void Screenshot::setupPen()
{
    // The loaded size and pen colour go onto the tool state. The highlighter colour is only kept
    // aside here; it reaches the tool once the highlighter is chosen, through showToolColor.
    const PenSettings pen = PenSettings::load();
    doc->toolState->size = pen.size;
    penColor = pen.color;
    highlighterColor = pen.highlighter;
    doc->toolState->color = pen.color;
}

void Screenshot::storePen()
{
    // The current tool size is stored together with both remembered colours, whichever tool is
    // active.
    PenSettings{doc->toolState->size, penColor, highlighterColor}.store();
}

void Screenshot::setColor(const QColor& color)
{
    const int kind = doc->toolState->kind;
    // The chosen colour is first adjusted by PenSettings::forKind for the active kind. That
    // result, not the raw choice, is remembered for this tool family, set on the tool and shown on
    // the button.
    const QColor own = PenSettings::forKind(kind, color);
    (kind == doc->toolState->KindHighlighter ? highlighterColor : penColor) = own;
    doc->toolState->color = own;
    // The button shows the colour as its background swatch, using the colour's "#rrggbb" name.
    ui->bt_color->setStyleSheet(
        QStringLiteral("QPushButton:hover{ border-color: grey; } QPushButton{ border-style: "
                       "outset; border-width: 2px; border-radius: 10px; border-color: beige; "
                       "width: 20px; height:20px; padding: 5px; background-color: %1;}")
            .arg(own.name()));
}

void Screenshot::showToolColor()
{
    // The remembered colour of the active tool family is applied again: highlighterColor for the
    // highlighter, penColor for every other kind. chooseTool calls this after a switch across that
    // boundary.
    setColor(doc->toolState->kind == doc->toolState->KindHighlighter ? highlighterColor : penColor);
}

void Screenshot::clickColor()
{
    // The dialog starts from the tool's current colour. An invalid result leaves both the tool and
    // the objects untouched.
    const QColor chosen = Dialogs::color(doc->toolState->color, this, tr("Select color"));
    if (chosen.isValid()) {
        setColor(chosen);
        const int s = doc->selectedObjectIndex();
        // The selected object gets the colour adjusted for its own kind, which can differ from the
        // tool's. With the pen tool active and a highlighter stroke selected, the stroke receives
        // forKind(highlighter, chosen).
        const QColor own = s >= 0 ? PenSettings::forKind(doc->objects.at(s).kind, chosen) : chosen;
        // Only a real change is applied and recorded.
        if (s >= 0 && !doc->mousePressed && doc->objects.at(s).color != own) {
            // Nothing changes during a press in progress, and the history entry is pushed only
            // after the object and the view are updated.
            doc->objects[s].color = own;
            canvas->update();
            doc->pushHistory();
        }
    }
    // The analytics event is sent whether or not a colour was picked.
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=ChoiceColor"));
}

void Screenshot::applySize()
{
    const int s = doc->selectedObjectIndex();
    const int size = doc->toolState->size;
    // Only a real change is applied and recorded: the plus and minus buttons
    // reach here twice for one click, and a grab sets the slider to the
    // grabbed object's own size.
    if (s >= 0 && !doc->mousePressed && doc->objects.at(s).size != size) {
        DrawObject& r = doc->objects[s];
        r.size = size;
        // A text record is measured again, since its size changes the room its text takes.
        if (r.kind == r.KindText)
            TextMetrics::measure(r);
        canvas->update();
        doc->pushHistory();
    }
    ui->horizontalSlider->clearFocus();
}

void Screenshot::on_horizontalSlider_valueChanged(int value)
{
    // The slider value becomes the size for new shapes before it is applied to any selection.
    doc->toolState->size = value;
    applySize();
}

void Screenshot::on_horizontalSlider_sliderReleased()
{
    // The release reaches applySize a second time, and that call changes nothing unless the size
    // really differs.
    applySize();
}

void Screenshot::on_bt_size_minus_clicked()
{
    // setValue clamps to the slider's range and emits valueChanged only on a real change. At a
    // limit nothing is emitted, and the direct call below is then a no-op by its own check.
    ui->horizontalSlider->setValue(ui->horizontalSlider->value() - 1);
    applySize();
}

void Screenshot::on_bt_size_plus_clicked()
{
    ui->horizontalSlider->setValue(ui->horizontalSlider->value() + 1);
    applySize();
}

// --- Sending the picture away ---------------------------------------------------

QPixmap Screenshot::exportPicture()
{
    // Text still being typed is committed first, so that it becomes part of the exported picture.
    ToolTextFinished();
    QPixmap picture = doc->screenImage;
    flattenObjects(&picture);
    return picture;
}

void Screenshot::flattenObjects(QPixmap* target)
{
    // Selection marks are not part of the picture. The canvas draws straight
    // into target, which also works while the window is hidden.
    doc->clearSelection();
    canvas->exportTo(target);
    // The view is redrawn so the cleared selection marks also disappear on screen.
    canvas->update();
}

void Screenshot::pictureExported()
{
    // The document is reset before the window hides. Saving with close-after-save, the external
    // editor and a completed upload all end here.
    resetDocument();
    hide();
}

void Screenshot::on_bt_copy_clicked()
{
    toClipBoardCopy();
}

void Screenshot::toClipBoardCopy()
{
    // Without a picture nothing is copied, but the analytics event is still sent.
    if (!doc->screenImage.isNull()) {
        const QPixmap picture = exportPicture();
        exporter->copy(picture);
        // The picture is marked as exported before pictureLeft reports it, with the tag "copied",
        // no path and the project bytes.
        markExported();
        emit pictureLeft(picture.toImage(), QStringLiteral("copied"), QString(), projectBytes());
    }
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=CopyToClipBoard"));
}

void Screenshot::clickSave()
{
    // The quick-save setting decides whether the save dialog is skipped.
    savePicture(AppSettings::value(Keys::quickSave).toBool());
}

void Screenshot::saveAs()
{
    // Save As always opens the dialog, whatever the quick-save setting says.
    savePicture(false);
}

void Screenshot::savePicture(bool quick)
{
    if (doc->screenImage.isNull()) {
        Dialogs::message(nullptr, QMessageBox::NoIcon, QString(), tr("Capture screen first"));
    } else {
        // The objects were painted into a copy: a cancelled or failed save
        // leaves the document editable and unchanged.
        const QPixmap picture = exportPicture();
        // Only a save that succeeds emits pictureLeft and changes the window. The path sent is the
        // one the exporter reports it saved to.
        if (quick ? exporter->quickSave(picture) : exporter->save(picture)) {
            emit pictureLeft(picture.toImage(), QStringLiteral("saved"), exporter->savedPath(),
                             projectBytes());
            // With close-after-save set, the editor resets and hides; otherwise it stays open with
            // the picture marked as exported.
            if (AppSettings::value(Keys::closeAfterSave).toBool())
                pictureExported();
            else
                markExported();
        }
    }
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=SaveImage"));
}

void Screenshot::on_bt_external_editor_clicked()
{
    // With no external editor configured, the button is hidden and the method returns before the
    // analytics event.
    if (AppSettings::text(Keys::externalEditor).isEmpty()) {
        ui->bt_external_editor->hide();
        return;
    }
    if (doc->screenImage.isNull())
        Dialogs::message(nullptr, QMessageBox::NoIcon, QString(), tr("Capture screen first"));
    else {
        const QPixmap picture = exportPicture();
        // Only when the editor really opens does the picture count as left, and the window resets
        // and hides.
        if (exporter->openInExternalEditor(picture)) {
            emit pictureLeft(picture.toImage(), QStringLiteral("edited"), QString(),
                             projectBytes());
            pictureExported();
        }
    }
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=ExternalEditor"));
}

void Screenshot::on_bt_upload_clicked()
{
    // A null pointer means no upload rules were chosen.
    upload(nullptr);
}

void Screenshot::uploadWithOptions()
{
    // Without a picture the options dialog is not shown at all.
    if (doc->screenImage.isNull())
        return;
    auto* options = new UploadOptionsDialog(this);
    // The dialog deletes itself once closed. open() does not block, so the upload starts from the
    // accepted signal.
    options->setAttribute(Qt::WA_DeleteOnClose);
    options->setWindowModality(Qt::WindowModal);
    connect(options, &QDialog::accepted, this, [this, options] {
        const UploadRules rules = options->rules();
        // rules lives only for this call, and upload copies it into an optional before any
        // background work begins.
        upload(&rules);
    });
    options->open();
}

void Screenshot::upload(const UploadRules* rules)
{
    // A second request while encoding is still running is ignored.
    if (uploadPreparing)
        return;
    if (doc->screenImage.isNull()) {
        emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Upload"));
        return;
    }
    // The picture, the project snapshot and the image's cache key are all taken on this thread
    // before the work moves away. The key later tells whether the editor still shows the same
    // picture.
    const QImage picture = exportPicture().toImage();
    const ProjectFile::Snapshot project = ProjectFile::snapshot(*doc);
    const qint64 pictureKey = doc->screenImage.cacheKey();
    std::optional<UploadRules> chosen;
    // The rules are copied because the caller's pointer can be gone by the time encoding finishes.
    if (rules)
        chosen = *rules;
    // A 4K picture and its project take a few hundred milliseconds to
    // encode; the editor takes no input meanwhile.
    uploadPreparing = true;
    setEnabled(false);
    runInBackground(
        this,
        [picture, project] {
            // The background task only encodes copies it captured: the PNG and the packed project,
            // returned as a pair.
            return std::make_pair(PngEncoder().encode(picture), ProjectFile::pack(project));
        },
        [=](const std::pair<QByteArray, QByteArray>& encoded) {
            // The window is enabled again before finishUpload, so that any consent dialog it
            // raises can be used.
            uploadPreparing = false;
            setEnabled(true);
            finishUpload(picture, encoded.first, encoded.second, chosen ? &*chosen : nullptr,
                         pictureKey);
        });
}

void Screenshot::finishUpload(const QImage& picture, const QByteArray& png,
                              const QByteArray& project, const UploadRules* rules,
                              qint64 pictureKey)
{
    // An empty path means nothing was handed over. In that case neither upload signal is sent,
    // only the analytics event.
    if (const QString path = handOverUpload(picture, png, project, pictureKey); !path.isEmpty()) {
        if (rules)
            emit uploadRequestedWith(path, *rules);
        else
            emit uploadRequested(path);
    }
    // Told after the upload started, as its connection comes first.
    emit analyticsEvent(QStringLiteral("ec=EditorButtons&ea=Upload"));
}

QString Screenshot::handOverUpload(const QImage& picture, const QByteArray& png,
                                   const QByteArray& project, qint64 pictureKey)
{
    // If the temporary PNG cannot be written, the upload stops there and nothing is emitted.
    const QString path = exporter->writeTemporaryPng(png);
    if (path.isEmpty())
        return {};
    // Declined: nothing leaves and the picture stays in the editor.
    if (!UploadConsent::granted(this, tr("this picture"), png.size())) {
        QFile::remove(path);
        return {};
    }
    // Unlike the other exits, this one also sends the PNG bytes along with the project.
    emit pictureLeft(picture, QStringLiteral("uploaded"), QString(), project, png);
    // Closed, or given a new capture, while the picture was encoded: the
    // editor's present picture has not left.
    if (doc->screenImage.cacheKey() == pictureKey)
        pictureExported();
    // The temporary file is left for the receiver of the upload signal.
    return path;
}

void Screenshot::updateExternalEditorButton()
{
    const QString editor = AppSettings::text(Keys::externalEditor);
    if (editor.isEmpty()) {
        ui->bt_external_editor->hide();
        return;
    }
    // The button shows the system file icon of the editor's path, rendered once at 25×25.
    const QIcon icon = QFileIconProvider().icon(QFileInfo(editor));
    ui->bt_external_editor->setIcon(QIcon(icon.pixmap(25, 25, QIcon::Normal, QIcon::Off)));
    ui->bt_external_editor->show();
}
