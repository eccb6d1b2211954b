// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/uploadersbox.h"

#include "core/dialogs.h"
#include "uploaders/uploaderlist.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The built-in destination's name. It is row 0 in the list and the first entry in each combo box,
// where its id is an empty string.
constexpr const char* cloudName = "zorvane-cloud";

// The uploader files among dropped URLs.
QStringList uploaderFiles(const QMimeData* data)
{
    // Only local files whose names end in ".sxcu", in any case, count: "a.SXCU" does, a remote URL
    // does not. Null data or data without URLs gives an empty list.
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QLatin1String(".sxcu"), Qt::CaseInsensitive))
            paths.append(url.toLocalFile());
    return paths;
}

void fillChoices(QComboBox* box, const QVector<UploaderList::Entry>& entries, const QString& active)
{
    box->clear();
    box->addItem(QString::fromLatin1(cloudName), QString());
    for (const UploaderList::Entry& e : entries)
        box->addItem(e.file.name, e.id);
    // findData gives -1 when the active id is not among the entries, for example after that
    // uploader was removed, and qMax then falls back to index 0, the built-in destination.
    box->setCurrentIndex(qMax(0, box->findData(active)));
}

} // namespace

UploadersBox::UploadersBox(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("uploaders"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("uploader_list"));
    list->setMaximumHeight(90);
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    importButton = new QPushButton(this);
    importButton->setObjectName(QStringLiteral("uploader_import"));
    removeButton = new QPushButton(this);
    removeButton->setObjectName(QStringLiteral("uploader_remove"));
    buttons->addWidget(importButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);

    auto* form = new QFormLayout;
    imagesLabel = new QLabel(this);
    images = new QComboBox(this);
    images->setObjectName(QStringLiteral("image_uploader"));
    filesLabel = new QLabel(this);
    files = new QComboBox(this);
    files->setObjectName(QStringLiteral("file_uploader"));
    form->addRow(imagesLabel, images);
    form->addRow(filesLabel, files);
    layout->addLayout(form);
    // retranslate runs before reload, so the list is still empty here and its row-0 text is set by
    // reload.
    retranslate();
    reload();

    connect(importButton, &QPushButton::clicked, this, &UploadersBox::importChosen);
    connect(removeButton, &QPushButton::clicked, this, &UploadersBox::removeSelected);
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { removeButton->setEnabled(row > 0); });
    // activated fires only on a user's choice, not on fillChoices' setCurrentIndex, so reload
    // never writes the active uploader.
    connect(images, qOverload<int>(&QComboBox::activated), this, [this] {
        UploaderList::setActive(UploaderList::Kind::Images, images->currentData().toString());
    });
    connect(files, qOverload<int>(&QComboBox::activated), this, [this] {
        UploaderList::setActive(UploaderList::Kind::Files, files->currentData().toString());
    });

    // An uploader file dropped anywhere on the settings window is imported.
    if (QWidget* top = window(); top && top != this) {
        // window() is this box itself when it has no parent yet, and then no drop handling is
        // installed on any window.
        top->setAcceptDrops(true);
        top->installEventFilter(this);
    }
}

void UploadersBox::reload()
{
    // The entries are loaded once and fed to the list and both combo boxes, so all three show the
    // same uploaders in the same order.
    const QVector<UploaderList::Entry> entries = UploaderList::load();
    list->clear();
    list->addItem(tr("%1 (built in)").arg(QString::fromLatin1(cloudName)));
    for (const UploaderList::Entry& e : entries) {
        auto* item = new QListWidgetItem(e.file.name, list);
        item->setData(Qt::UserRole, e.id);
        item->setToolTip(e.file.requestUrl);
    }
    removeButton->setEnabled(list->currentRow() > 0);
    fillChoices(images, entries, UploaderList::active(UploaderList::Kind::Images));
    fillChoices(files, entries, UploaderList::active(UploaderList::Kind::Files));
}

bool UploadersBox::importFile(const QString& path)
{
    QString error;
    // An empty id means the import failed, and error then says why.
    const QString id = UploaderList::import(path, &error);
    if (id.isEmpty()) {
        Dialogs::message(window(), QMessageBox::Warning, tr("Import uploader"),
                         tr("%1 cannot be used:\n%2").arg(QFileInfo(path).fileName(), error),
                         QMessageBox::Ok, Qt::PlainText);
        return false;
    }
    reload();
    // Selecting the last row fires currentRowChanged, which enables Remove when that row is past
    // 0.
    list->setCurrentRow(list->count() - 1);
    return true;
}

void UploadersBox::importChosen()
{
    const QString path = Dialogs::openFileName(window(), tr("Import uploader"), QString(),
                                               tr("Uploader files (*.sxcu);;All files (*)"));
    // An empty path does nothing.
    if (!path.isEmpty())
        importFile(path);
}

void UploadersBox::removeSelected()
{
    const QListWidgetItem* item = list->currentItem();
    // Returns when nothing is selected or when row 0 is selected, since the built-in destination
    // has no id to remove.
    if (!item || list->currentRow() == 0)
        return;
    UploaderList::remove(item->data(Qt::UserRole).toString());
    reload();
}

bool UploadersBox::eventFilter(QObject* watched, QEvent* event)
{
    // Both DragEnter and DragMove must be accepted, or the drop is refused. DragEnter's event type
    // derives from QDragMoveEvent, so one cast serves both.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!uploaderFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            // Returning true consumes the event, so the watched window does not handle it as well.
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = uploaderFiles(drop->mimeData());
        if (!paths.isEmpty()) {
            drop->acceptProposedAction();
            // Each file is imported on its own: a failure shows its own warning and does not stop
            // the others.
            for (const QString& path : paths)
                importFile(path);
            return true;
        }
    }
    // Other events, and drags that carry no uploader file, go on as usual.
    return QGroupBox::eventFilter(watched, event);
}

void UploadersBox::retranslate()
{
    setTitle(tr("Upload destinations"));
    importButton->setText(tr("Import..."));
    removeButton->setText(tr("Remove"));
    imagesLabel->setText(tr("Images go to:"));
    filesLabel->setText(tr("Files go to:"));
    // Item 0 exists only after reload, which the constructor calls after retranslate.
    if (list->count() > 0)
        list->item(0)->setText(tr("%1 (built in)").arg(QString::fromLatin1(cloudName)));
}

void UploadersBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QGroupBox::changeEvent(event);
}
