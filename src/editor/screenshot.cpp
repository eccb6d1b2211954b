// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/screenshot.h"

#include "core/dialogs.h"
#include "editor/canvaszoom.h"
#include "editor/editordocument.h"
#include "editor/exportactions.h"
#include "editor/imageoperations.h"
#include "editor/maineditor.h"
#include "editor/pinwindow.h"
#include "editor/shortcuthints.h"
#include "editor/texttool.h"
#include "editor/toolrow.h"
#include "ui_screenshot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

Screenshot::Screenshot(QWidget* parent) : QWidget(parent)
{
    doc = new EditorDocument(this);
    exporter = new ExportActions(this, this);
    connect(exporter, &ExportActions::saved, this, &Screenshot::saved);
    connect(exporter, &ExportActions::quickSaved, this, &Screenshot::quickSaved);
    connect(this, &Screenshot::pictureLeft, this, [this] { leftSinceArrival = true; });
    setupPen();
    setupForm();

    auto* deleteShortcut = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    connect(deleteShortcut, &QShortcut::activated, this, &Screenshot::removeSelectedObject);
    auto* backspaceShortcut = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    connect(backspaceShortcut, &QShortcut::activated, this, &Screenshot::removeSelectedObject);
    auto* escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escapeShortcut, &QShortcut::activated, this, &Screenshot::ToolTextFinished);

    setAcceptDrops(true);
}

Screenshot::~Screenshot()
{
    storePen();
    delete ui;
}

void Screenshot::setupForm()
{
    ui = new Ui::Screenshot;
    ui->setupUi(this);
    setMouseTracking(true);

    canvas = new MainEditor(this);
    canvas->setAlignment(Qt::AlignCenter);
    canvas->setStyleSheet(QStringLiteral("border:2px solid gray;"));
    canvas->setDocument(doc);
    ui->scrollArea->setWidget(canvas);

    setExportButtonsEnabled(false);
    ui->bt_undo->setEnabled(false);
    ui->bt_redo->setEnabled(false);
    ui->bt_external_editor->hide();
    setupPinButton();
    setupCopyText();
    setupUploadOptions();
    setupProjectActions();
    connect(ui->bt_save, &QPushButton::clicked, this, &Screenshot::clickSave);
    connect(ui->bt_crop, &QPushButton::clicked, this, &Screenshot::clickCrop);
    connect(ui->bt_undo, &QPushButton::clicked, this, &Screenshot::clickUndo);
    connect(ui->bt_redo, &QPushButton::clicked, this, &Screenshot::clickRedo);
    connect(ui->bt_color, &QPushButton::clicked, this, &Screenshot::clickColor);
    connect(doc, &EditorDocument::undoEnabledChanged, ui->bt_undo, &QWidget::setEnabled);
    connect(doc, &EditorDocument::redoEnabledChanged, ui->bt_redo, &QWidget::setEnabled);
    connect(doc, &EditorDocument::imageRestored, this, &Screenshot::showImageInCanvas);
    connect(doc, &EditorDocument::repaintNeeded, canvas, qOverload<>(&QWidget::update));

    ui->horizontalSlider->setValue(doc->toolState->size);
    setColor(doc->toolState->color);
    setupEditor();
    setupToolRow();
    setupZoom();

    // Redo answers Ctrl+U (the button's own shortcut), Ctrl+Shift+Z and
    // Ctrl+Y; as one key sequence they would form a chord that Ctrl+U alone
    // never completes.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        auto* redoShortcut = new QShortcut(keys, this);
        connect(redoShortcut, &QShortcut::activated, ui->bt_redo, [this] {
            if (ui->bt_redo->isEnabled())
                ui->bt_redo->animateClick();
        });
    }
    takeToolKeys();
    updateExternalEditorButton();
}

void Screenshot::takeToolKeys()
{
    // A tool's key picks it at once: the button's own shortcut clicks it
    // only when its pressed look ends, and a click on the canvas in between
    // (a text box opened) would be undone by the late pick. A new language
    // gives the buttons their keys back: they are taken again, or both
    // would hold the key and neither would answer it.
    QList<QPushButton*> keyed = toolButtons();
    keyed << tools->findChildren<QPushButton*>();
    for (QPushButton* tool : keyed) {
        if (tool->shortcut().isEmpty())
            continue;
        QShortcut*& pick = toolKeys[tool];
        if (!pick) {
            pick = new QShortcut(this);
            connect(pick, &QShortcut::activated, tool, &QAbstractButton::click);
        }
        pick->setKey(tool->shortcut());
        tool->setShortcut(QKeySequence());
    }
}

void Screenshot::setupPinButton()
{
    // Beside the upload button, outside the form, as small as the tools.
    pinButton = new QPushButton(this);
    pinButton->setObjectName(QStringLiteral("bt_pin"));
    pinButton->setFixedSize(36, 36);
    pinButton->setEnabled(false);
    pinButton->setIcon(PinWindow::icon());
    pinButton->setIconSize(QSize(25, 25));
    pinButton->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
    ui->toolbarLayout->insertWidget(ui->toolbarLayout->indexOf(ui->bt_upload), pinButton);
    connect(pinButton, &QPushButton::clicked, this, [this] { emit pinRequested(exportPicture()); });
    retranslatePinButton();
    // The window is placed by its minimum size: it holds the wider toolbar.
    setMinimumWidth(qMax(minimumWidth(), layout()->minimumSize().width()));
}

void Screenshot::setupCopyText()
{
    // Beside Copy without widening the toolbar: on its context menu, and
    // Ctrl+Shift+C.
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(keys, &QShortcut::activated, this, &Screenshot::copyText);
    ui->bt_copy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->bt_copy, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* read = menu.addAction(tr("Copy &text"));
        read->setObjectName(QStringLiteral("copy_text"));
        read->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        read->setEnabled(ui->bt_copy->isEnabled());
        connect(read, &QAction::triggered, this, &Screenshot::copyText);
        menu.exec(ui->bt_copy->mapToGlobal(at));
    });
}

void Screenshot::copyText()
{
    if (!doc->screenImage.isNull() && ui->bt_copy->isEnabled())
        emit copyTextRequested(exportPicture());
}

void Screenshot::setupUploadOptions()
{
    ui->bt_upload->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->bt_upload, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* options = menu.addAction(tr("Upload with &options..."));
        options->setObjectName(QStringLiteral("upload_with_options"));
        options->setEnabled(ui->bt_upload->isEnabled());
        connect(options, &QAction::triggered, this, &Screenshot::uploadWithOptions);
        menu.exec(ui->bt_upload->mapToGlobal(at));
    });
}

void Screenshot::retranslatePinButton()
{
    pinButton->setToolTip(tr("Pin the picture on the desktop (Ctrl+P)"));
    pinButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ui->bt_size_minus->setToolTip(tr("Thinner lines and smaller text"));
    ui->bt_size_plus->setToolTip(tr("Thicker lines and larger text"));
    ui->bt_external_editor->setToolTip(tr("Open in the external editor"));
    ShortcutHints::complete(this);
}

void Screenshot::setExportButtonsEnabled(bool on)
{
    if (pinButton)
        pinButton->setEnabled(on);
    ui->bt_save->setEnabled(on);
    ui->bt_copy->setEnabled(on);
    ui->bt_upload->setEnabled(on);
}

void Screenshot::closeEvent(QCloseEvent* event)
{
    // The program lives on in the tray: closing only puts the editor away.
    event->ignore();
    // The picture is on its way to an upload: it leaves the editor then.
    if (uploadPreparing || !confirmDiscard())
        return;
    hide();
    resetDocument();
}

bool Screenshot::hasUnexportedWork() const
{
    if (doc->isEmpty())
        return false;
    return textTool->pending() || !doc->isClean();
}

bool Screenshot::holdsUnleftPicture() const
{
    return !doc->isEmpty() && (!leftSinceArrival || hasUnexportedWork());
}

bool Screenshot::confirmDiscard()
{
    if (!hasUnexportedWork())
        return true;
    if (Dialogs::message(this, QMessageBox::Question, tr("Zorvane"),
                         tr("The picture has changes that were not saved, copied or "
                            "uploaded. Discard them?"),
                         QMessageBox::Discard | QMessageBox::Cancel) != QMessageBox::Discard)
        return false;
    // Discarded, yet still to be found again.
    emit pictureLeft(exportPicture().toImage(), QStringLiteral("discarded"), QString(),
                     projectBytes());
    markExported();
    return true;
}

bool Screenshot::makeWayForPicture()
{
    if (!hasUnexportedWork())
        return true;
    if (workKeeper) {
        // Finishes a pending text first: the project holds it too.
        const QImage picture = exportPicture().toImage();
        if (workKeeper(picture, projectBytes())) {
            markExported();
            leftSinceArrival = true;
            emit pictureKept();
            return true;
        }
    }
    return confirmDiscard();
}

void Screenshot::markExported()
{
    doc->markClean();
}

void Screenshot::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslatePinButton();
        takeToolKeys();
        return;
    }
    QWidget::changeEvent(event);
}

void Screenshot::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Screenshot::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    emit filesDropped(paths);
}

void Screenshot::placeWindow()
{
    if (!isMaximized()) {
        // Showing a menu or dialog over the hidden window can give it its
        // native window early; move() would then place its inside instead of
        // its frame. A hidden window starts afresh.
        if (!isVisible() && testAttribute(Qt::WA_WState_Created))
            destroy();
        const int w = doc->screenImage.width();
        const int h = doc->screenImage.height();
        // Room for the picture under both tool rows.
        const int row = tools->sizeHint().height() + ui->mainLayout->spacing();
        setGeometry(0, 0, w + 30, h + 60 + row);
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->geometry()
                                 : QRect();
        if (w > screen.width() - 50)
            setGeometry(0, 0, screen.width() - 50, height());
        if (h > screen.height() - 150)
            setGeometry(0, 0, width(), screen.height() - 150);
        const QRect desktop = QApplication::desktop()->geometry();
        const QPoint topLeft((desktop.width() - 1) / 2 - (width() - 1) / 2,
                             (desktop.height() - 1) / 2 - (height() - 1) / 2 - 25);
        move(topLeft);
    }
    activateWindow();
    raise();
}

void Screenshot::resetDocument()
{
    ToolTextFinished();
    doc->reset();
    canvas->setZoom(1.0);
    ui->bt_undo->setEnabled(false);
    ui->bt_redo->setEnabled(false);
    setExportButtonsEnabled(false);
    canvas->setPixmap(doc->screenImage);
}

void Screenshot::setPictureTitle(const QString& title)
{
    exporter->setPictureTitle(title);
}

void Screenshot::showCapture(const QPixmap& picture)
{
    resetDocument();
    doc->screenImage = picture;
    showImageInCanvas();
    doc->toolState->resetPoints();
    placeWindow();
    doc->enterImage();
    markExported();
    leftSinceArrival = false;
    finishImageLoad();
    // A picture larger than the window (a whole screen) is shown whole.
    layout()->activate();
    zoom->fit();
}

void Screenshot::openPicture(const QPixmap& picture)
{
    if (doc->screenImage.isNull()) {
        doc->screenImage = picture;
        placeWindow();
        doc->enterImage();
        markExported();
        leftSinceArrival = false;
    } else {
        // Stacked like an added region: every record moves onto the new
        // image, so no later undo, redo or restacking brings back the
        // picture without the stacked part.
        ImageOperations(*doc).appendBelow(picture);
    }
    showImageInCanvas();
    doc->toolState->resetPoints();
    finishImageLoad();
}

bool Screenshot::replacePicture(const QPixmap& picture)
{
    if (!makeWayForPicture())
        return false;
    resetDocument();
    // Not the window captured last.
    exporter->setPictureTitle(QString());
    openPicture(picture);
    return true;
}

void Screenshot::addPicture(const QPixmap& picture)
{
    if (ImageOperations(*doc).appendBelow(picture)) {
        showImageInCanvas();
        doc->toolState->resetPoints();
    }
    // The add-picture selection minimised the window; it comes back as it was.
    restoreWindow();
}

void Screenshot::showImageInCanvas()
{
    canvas->setPixmap(doc->screenImage);
    canvas->fitToPicture();
}

void Screenshot::finishImageLoad()
{
    setExportButtonsEnabled(true);
    show();
    raise();
    activateWindow();
}

void Screenshot::restoreWindow()
{
    showNormal();
    raise();
    activateWindow();
}
