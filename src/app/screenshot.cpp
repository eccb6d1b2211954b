// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenshot.h"

#include "analytics.h"
#include "appsettings.h"
#include "editordocument.h"
#include "maineditor.h"
#include "ui_screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTranslator>
#include <QUuid>

// Builds only what the tray needs: the document, translator, tray menu and icon, pen, shortcuts
// and analytics. The editor form and canvas wait for ensureForm(), so ui and canvas stay null
// until the window is first shown or the canvas is asked for.
Screenshot::Screenshot(QWidget* parent) : QWidget(parent)
{
    doc = new EditorDocument(this);
    translator = new QTranslator(this);

    // Must come before the tray icon, whose context menu set below is the trayMenu built here.
    createTrayMenu();

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setToolTip(tr("Zorvane - Click to capture screen"));
    connect(trayIcon, &QSystemTrayIcon::activated, this, &Screenshot::trayIconLeftClick);
    trayIcon->setIcon(QIcon(QStringLiteral(":/favicon.ico")));
    trayIcon->setContextMenu(trayMenu);
    trayIcon->setVisible(true);

    // The push channel starts here once the cloud push client is built.

    setupPen();

    // Delete and Backspace both remove the selected object; as window shortcuts of this widget
    // they fire only while the editor window is active.
    auto* deleteShortcut = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    connect(deleteShortcut, &QShortcut::activated, this, &Screenshot::removeSelectedObject);
    auto* backspaceShortcut = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    connect(backspaceShortcut, &QShortcut::activated, this, &Screenshot::removeSelectedObject);
    auto* escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escapeShortcut, &QShortcut::activated, this, &Screenshot::ToolTextFinished);

    // Reads the stored hotkeys; closeSettings() runs it again after the Settings window closes.
    setupGlobalShortcuts();

    ensureInstallationId();

    analyticsSender = new Analytics(this);
    analyticsSender->start();

    regionSelecting = false;
    settingsOpen = false;

    // Clipboard watching and the periodic update check join here once the
    // cloud clipboard and updater are built.
    updateTimer = new QTimer(this);

    setAcceptDrops(true);
}

// Returns at once when ui exists, so setVisible, editorCanvas, placeWindow and showImageInCanvas
// can all call it freely; the first call builds the form and canvas and wires them to the document
// that already exists.
void Screenshot::ensureForm()
{
    if (ui)
        return;
    ui = new Ui::Screenshot;
    ui->setupUi(this);
    setMouseTracking(true);

    canvas = new MainEditor(this);
    canvas->setAlignment(Qt::AlignCenter);
    canvas->setStyleSheet(QStringLiteral("border:2px solid gray;"));
    canvas->setDocument(doc);
    ui->scrollArea->setWidget(canvas);

    // Save, copy and upload stay off until finishImageLoad() has a picture; undo and redo take the
    // document's current state instead of assuming an empty one.
    ui->bt_save->setEnabled(false);
    ui->bt_copy->setEnabled(false);
    ui->bt_upload->setEnabled(false);
    ui->bt_undo->setEnabled(doc->canUndo());
    ui->bt_redo->setEnabled(doc->canRedo());
    ui->bt_external_editor->hide();
    connect(ui->bt_save, &QPushButton::clicked, this, &Screenshot::clickSave);
    connect(ui->bt_crop, &QPushButton::clicked, this, &Screenshot::clickCrop);
    connect(ui->bt_undo, &QPushButton::clicked, this, &Screenshot::clickUndo);
    connect(ui->bt_redo, &QPushButton::clicked, this, &Screenshot::clickRedo);
    connect(ui->bt_color, &QPushButton::clicked, this, &Screenshot::clickColor);
    connect(doc, &EditorDocument::undoEnabledChanged, ui->bt_undo, &QWidget::setEnabled);
    connect(doc, &EditorDocument::redoEnabledChanged, ui->bt_redo, &QWidget::setEnabled);
    // When the document puts an image back, the canvas shows it and is capped at its size, as
    // showImageInCanvas() does for a new picture.
    connect(doc, &EditorDocument::imageRestored, this, [this](const QPixmap& image) {
        canvas->setPixmap(image);
        canvas->setMaximumSize(image.size());
    });
    connect(doc, &EditorDocument::repaintNeeded, canvas, qOverload<>(&QWidget::update));

    syncPenControls();
    setupEditor();

    // Redo answers Ctrl+U (the button's own shortcut) and Ctrl+Shift+Z; as
    // one key sequence the two would form a chord that Ctrl+U alone never
    // completes.
    auto* redoShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    // The enabled check keeps Ctrl+Shift+Z silent when there is nothing to redo; animateClick()
    // goes through the button's clicked signal, so clickRedo() runs exactly as for a mouse click.
    connect(redoShortcut, &QShortcut::activated, ui->bt_redo, [this] {
        if (ui->bt_redo->isEnabled())
            ui->bt_redo->animateClick();
    });
    updateExternalEditorButton();
}

// Builds the form first, so the canvas returned is never null.
MainEditor* Screenshot::editorCanvas()
{
    ensureForm();
    return canvas;
}

// show(), hide() and showMinimized() all end here, so the form always exists before the window
// first appears; hiding never builds it.
void Screenshot::setVisible(bool visible)
{
    if (visible)
        ensureForm();
    QWidget::setVisible(visible);
}

// Saves the pen before teardown; ui is not a child object and is deleted here, while the widgets
// and actions go with this window.
Screenshot::~Screenshot()
{
    storePen();
    delete ui;
}

// Every action is a child of this window, and its text is repeated in retranslateMenu(), which
// must change along with it.
void Screenshot::createTrayMenu()
{
    captureRegionAction = new QAction(tr("&Capture Region"), this);
    connect(captureRegionAction, &QAction::triggered, this, &Screenshot::clickCaptureRegion);
    captureFullScreenAction = new QAction(tr("&Capture Full Screen"), this);
    connect(captureFullScreenAction, &QAction::triggered, this, &Screenshot::clickCapture);
    captureVideoAction = new QAction(tr("&Capture Video"), this);
    connect(captureVideoAction, &QAction::triggered, this, &Screenshot::clickVideoCapture);
    settingsAction = new QAction(tr("&Settings"), this);
    connect(settingsAction, &QAction::triggered, this, &Screenshot::openSettings);
    checkUpdatesAction = new QAction(tr("&Check updates"), this);
    connect(checkUpdatesAction, &QAction::triggered, this, &Screenshot::checkUpdates);
    sendAnyFileAction = new QAction(tr("&Send any file"), this);
    connect(sendAnyFileAction, &QAction::triggered, this, &Screenshot::sendAnyFile);
    openImageAction = new QAction(tr("&Open image file"), this);
    connect(openImageAction, &QAction::triggered, this, qOverload<>(&Screenshot::openFile));
    allFilesAction = new QAction(tr("&All my files / My account"), this);
    connect(allFilesAction, &QAction::triggered, this, &Screenshot::openAllFiles);
    quitAction = new QAction(tr("&Quit"), this);
    connect(quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);

    // The windows behind these entries are not part of this build yet.
    for (QAction* pending :
         {captureVideoAction, settingsAction, checkUpdatesAction, allFilesAction})
        pending->setEnabled(false);

    trayMenu = new QMenu(this);
    trayMenu->addAction(captureRegionAction);
    trayMenu->addAction(captureFullScreenAction);
    trayMenu->addAction(captureVideoAction);
    trayMenu->addSeparator();
    trayMenu->addAction(openImageAction);
    trayMenu->addAction(sendAnyFileAction);
    trayMenu->addAction(allFilesAction);
    trayMenu->addSeparator();
    trayMenu->addAction(checkUpdatesAction);
    trayMenu->addAction(settingsAction);
    trayMenu->addSeparator();
    trayMenu->addAction(quitAction);
}

// Runs on a language change whether or not the form exists, since the tray menu and tooltip exist
// from the start; each tr() text must match the one in createTrayMenu() and the constructor to
// find its translation.
void Screenshot::retranslateMenu()
{
    captureRegionAction->setText(tr("&Capture Region"));
    captureFullScreenAction->setText(tr("&Capture Full Screen"));
    captureVideoAction->setText(tr("&Capture Video"));
    settingsAction->setText(tr("&Settings"));
    checkUpdatesAction->setText(tr("&Check updates"));
    allFilesAction->setText(tr("&All my files / My account"));
    openImageAction->setText(tr("&Open image file"));
    quitAction->setText(tr("&Quit"));
    sendAnyFileAction->setText(tr("&Send any file"));
    trayIcon->setToolTip(tr("Zorvane - Click to capture screen"));
}

// A stored id is kept across runs; a new one is made only when the setting is empty.
void Screenshot::ensureInstallationId()
{
    if (AppSettings::text(Keys::uuid).isEmpty())
        AppSettings::setValue(Keys::uuid, QUuid::createUuid().toString());
}

// With the editor open, open dialogs are closed first; clickCaptureRegion() then sees the visible
// window and adds a picture to the current one instead of starting a new capture.
void Screenshot::trayIconLeftClick(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (isVisible()) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w) && w->isVisible())
                w->close();
        }
    }
    clickCaptureRegion();
}

void Screenshot::networkSessionConnected()
{
    trayIcon->setIcon(QIcon(QStringLiteral(":/favicon.ico")));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
void Screenshot::networkSessionError(QNetworkAccessManager::NetworkAccessibility accessible)
{
    // The second icon marks the network as not reachable; it goes back to the first when
    // accessible or on connect.
    trayIcon->setIcon(QIcon(accessible == QNetworkAccessManager::Accessible
                                ? QStringLiteral(":/favicon.ico")
                                : QStringLiteral(":/favicon2.png")));
}
QT_WARNING_POP

void Screenshot::closeEvent(QCloseEvent* event)
{
    // While the tray icon shows, closing only hides the window and empties the editor, and the
    // ignored event keeps it from closing; without the icon the normal close runs.
    if (trayIcon->isVisible()) {
        hide();
        resetDocument();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Screenshot::changeEvent(QEvent* event)
{
    // Installing a translator sends this event; the form is retranslated only if it was built, the
    // tray texts always.
    if (event->type() == QEvent::LanguageChange) {
        if (ui)
            ui->retranslateUi(this);
        retranslateMenu();
        return;
    }
    QWidget::changeEvent(event);
}

// Example: a 1920x1080 picture on a 1920x1080 screen first gets 1950x1140, then width 1870 (1920
// is over 1870) and height 930 (1080 is over 930); centred on that desktop the top left is
// (959-934, 539-464-25) = (25, 50).
void Screenshot::placeWindow()
{
    ensureForm();
    if (!isMaximized()) {
        // Showing the tray menu, a child of this window, gives the hidden
        // window its native window early; move() would then place its
        // inside instead of its frame. A hidden window starts afresh.
        if (!isVisible() && testAttribute(Qt::WA_WState_Created))
            destroy();
        const int w = doc->screenImage.width();
        const int h = doc->screenImage.height();
        setGeometry(0, 0, w + 30, h + 60);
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
    doc->reset();
    // Before the editor was first used there is nothing on screen to reset;
    // the form starts in this state.
    if (!ui)
        return;
    // Undo, redo, save, copy and upload all go off, and the canvas shows whatever picture the
    // reset left.
    ui->bt_undo->setEnabled(false);
    ui->bt_redo->setEnabled(false);
    ui->bt_save->setEnabled(false);
    ui->bt_copy->setEnabled(false);
    ui->bt_upload->setEnabled(false);
    canvas->setPixmap(doc->screenImage);
}

// The old translator is removed first, so a file that fails to load leaves none of this window's
// translations installed; a loaded one is installed and the LanguageChange event retranslates the
// window. The analytics label comes from the "language" setting, not from the file name.
void Screenshot::changeLang()
{
    QCoreApplication::removeTranslator(translator);
    if (translator->load(
            QCoreApplication::applicationDirPath() +
            QStringLiteral("/languages/%1").arg(AppSettings::text(Keys::languageFile))))
        QCoreApplication::installTranslator(translator);
    requestAnalyticsView(QStringLiteral("ec=Languages&ea=changeLang&el=") +
                         AppSettings::open()->value(QStringLiteral("language")).toString());
}

void Screenshot::requestAnalyticsView()
{
    analyticsSender->requestAnalyticsView();
}

void Screenshot::requestAnalyticsView(QString params)
{
    analyticsSender->requestAnalyticsView(params);
}

// Windows that later builds add: until then these entries stay disabled.
void Screenshot::clickVideoCapture() {}
void Screenshot::openSettings() {}
// Rebuilds the global hotkeys from the stored sequences so changes made in Settings take effect,
// and lifts the Settings block on captures.
void Screenshot::closeSettings()
{
    setupGlobalShortcuts();
    settingsOpen = false;
    updateExternalEditorButton();
}
void Screenshot::openAllFiles() {}
void Screenshot::lastFilesCloseWindow() {}
void Screenshot::checkUpdates() {}
void Screenshot::checkUpdatesSilent() {}
void Screenshot::clipboardToCloud(QClipboard::Mode) {}
