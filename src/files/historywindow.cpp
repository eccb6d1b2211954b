// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/historywindow.h"

#include "core/dialogs.h"
#include "core/exportfiles.h"
#include "core/picturesaver.h"
#include "editor/pngmimedata.h"
#include "files/filecard.h"
#include "files/flowlayout.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A card's object name is this prefix plus the record id; card() and cards() find cards only by
// it.
const QString cardPrefix = QStringLiteral("HistoryItem");
// Thumbnails fit in a 200 by 200 box.
constexpr int thumbnailSide = 200;

QPixmap thumbnail(const QString& path)
{
    // Read only as PNG, with detection off: a file in another format gives a null image and an
    // empty thumbnail.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    // Only larger pictures are scaled: 800x400 becomes 200x100, while 150x90 stays as it is.
    return QPixmap::fromImage(
        image.width() > thumbnailSide || image.height() > thumbnailSide
            ? image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio,
                           Qt::SmoothTransformation)
            : image);
}

} // namespace

HistoryWindow::HistoryWindow(QWidget* parent) : QWidget(parent)
{
    // Closing this window never quits the program, even when it is the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HistoryWindow"));
    resize(760, 560);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("summary"));
    folderButton = new QPushButton(this);
    folderButton->setObjectName(QStringLiteral("bt_open_folder"));
    connect(folderButton, &QPushButton::clicked, this, [] {
        // The folder is made first, so it can be opened even before anything was kept.
        QDir().mkpath(CaptureHistory::folder());
        QDesktopServices::openUrl(QUrl::fromLocalFile(CaptureHistory::folder()));
    });
    top->addWidget(summary, 1);
    top->addWidget(folderButton);
    column->addLayout(top);
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width and has no horizontal bar; the flow layout's height
    // for that width makes the list scroll vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content = new QWidget(scroll);
    // The card style is set once on the list, as FileCard asks.
    content->setStyleSheet(QLatin1String(FileCard::listStyle()));
    flow = new FlowLayout(content);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    retranslate();
    // reload builds the cards and ends with retranslate, so the count in the summary is right from
    // the start.
    reload();
}

void HistoryWindow::retranslate()
{
    setWindowTitle(tr("History"));
    folderButton->setText(tr("Open the folder"));
    // The count is taken from the cards present, so this must run after the cards are built;
    // reload calls it last.
    summary->setText(tr("%n picture(s) kept on this computer", nullptr, cards().size()));
}

void HistoryWindow::changeEvent(QEvent* event)
{
    // Card texts are translated inside makeCard, so a language change rebuilds every card; reload
    // also calls retranslate.
    if (event->type() == QEvent::LanguageChange)
        reload();
    QWidget::changeEvent(event);
}

QFrame* HistoryWindow::card(const QString& id) const
{
    // Only direct children of the content are searched, and each card is created as one.
    return content->findChild<QFrame*>(cardPrefix + id, Qt::FindDirectChildrenOnly);
}

QList<QFrame*> HistoryWindow::cards() const
{
    QList<QFrame*> found;
    // Other frames among the content's children are skipped by the name prefix, so only cards are
    // counted.
    for (QFrame* frame : content->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (frame->objectName().startsWith(cardPrefix))
            found << frame;
    }
    return found;
}

void HistoryWindow::reload()
{
    // Cards are deleted at once; their buttons' queued clicks mean no click handler is still
    // running when its card goes.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cards appear in the order load returns the records.
    for (const CaptureHistory::Record& record : CaptureHistory::load())
        flow->addWidget(makeCard(record, content));
    retranslate();
}

QFrame* HistoryWindow::makeCard(const CaptureHistory::Record& record, QWidget* list)
{
    auto* card = new QFrame(list);
    card->setObjectName(cardPrefix + record.id);
    auto* column = new QVBoxLayout(card);

    QStringList went;
    // Destinations are listed in their stored order; any value not named here is left out of the
    // text.
    for (const QString& destination : record.destinations) {
        if (destination == QLatin1String("copied"))
            went << tr("copied");
        else if (destination == QLatin1String("saved"))
            went << tr("saved");
        else if (destination == QLatin1String("uploaded"))
            went << tr("uploaded");
        else if (destination == QLatin1String("edited"))
            went << tr("external editor");
        else if (destination == QLatin1String("discarded"))
            went << tr("discarded");
        else if (destination == QLatin1String("kept"))
            went << tr("kept unsaved");
    }
    // The second line reads like "1920 x 1080, copied, saved".
    auto* when = new QLabel(QLocale().toString(record.time, QLocale::ShortFormat) +
                                QStringLiteral("\n") +
                                tr("%1 x %2, %3")
                                    .arg(record.size.width())
                                    .arg(record.size.height())
                                    .arg(went.join(QStringLiteral(", "))),
                            card);
    when->setObjectName(QStringLiteral("details"));
    when->setAlignment(Qt::AlignCenter);
    column->addWidget(when);

    auto* picture = new QLabel(card);
    picture->setObjectName(QStringLiteral("picture"));
    // The fixed minimum keeps each card at least thumbnail-sized, even when the thumbnail is
    // empty.
    picture->setMinimumSize(thumbnailSide, thumbnailSide);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(thumbnail(record.picturePath()));
    column->addWidget(picture);

    if (!record.link.isEmpty()) {
        auto* link = new QLabel(card);
        link->setObjectName(QStringLiteral("link"));
        // The href holds the whole escaped link, while the visible text is cut to 40 characters.
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(record.link.toHtmlEscaped(),
                               FileCard::cut(record.link, 40).toHtmlEscaped()));
        link->setTextFormat(Qt::RichText);
        link->setOpenExternalLinks(true);
        link->setAlignment(Qt::AlignCenter);
        column->addWidget(link);
    }

    // Each button's action lambda captures the record by value, so the record stays valid after
    // its card is deleted.
    const auto add = [this, card](QHBoxLayout* row, const char* name, const QString& text,
                                  const QIcon& icon, auto action) {
        QPushButton* button = FileCard::button(icon, card);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        // Queued: a card (with this button) may go once the click is over.
        connect(button, &QPushButton::clicked, this, action, Qt::QueuedConnection);
        row->addWidget(button);
    };
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    add(first, "bt_open", tr("Open"), QIcon(), [this, record] { emit openRequested(record); });
    add(first, "bt_copy", tr("Copy"), QIcon(QStringLiteral(":/svg/svg/copy.svg")),
        [this, record] { copy(record); });
    add(first, "bt_save_as", tr("Save as"), QIcon(), [this, record] { saveAs(record); });
    add(second, "bt_upload", tr("Upload"), QIcon(),
        [this, record] { emit uploadRequested(record); });
    add(second, "bt_pin", tr("Pin"), QIcon(), [this, record] {
        const QPixmap picture(record.picturePath(), "png");
        // A missing picture file pins nothing, and the list is left as it is.
        if (!picture.isNull())
            emit pinRequested(picture);
    });
    add(second, "bt_delete", tr("Delete"), QIcon(QStringLiteral(":/svg/svg/interface.svg")),
        [this, record] { remove(record); });
    first->setAlignment(Qt::AlignHCenter);
    second->setAlignment(Qt::AlignHCenter);
    column->addLayout(first);
    column->addLayout(second);
    return card;
}

void HistoryWindow::copy(const CaptureHistory::Record& record)
{
    // An unreadable picture rebuilds the list from the history instead of copying.
    const QImage picture(record.picturePath(), "png");
    if (picture.isNull()) {
        reload();
        return;
    }
    // The clipboard takes ownership of the mime data object.
    QApplication::clipboard()->setMimeData(new PngMimeData(picture), QClipboard::Clipboard);
}

void HistoryWindow::saveAs(const CaptureHistory::Record& record)
{
    const QImage picture(record.picturePath(), "png");
    if (picture.isNull()) {
        reload();
        return;
    }
    // Named, written and formatted as the Saving settings say; the dialog
    // asked before an existing file is replaced.
    const QString format = PictureSaver::format();
    const QString suffix = PictureSaver::suffix(format);
    QDir().mkpath(PictureSaver::folder());
    QString name = Dialogs::saveFileName(
        this, tr("Save As"),
        PictureSaver::proposal({QDateTime::currentDateTime(), QString(), picture.size()}),
        tr("%1 Files (*.%2);;All Files (*)").arg(suffix.toUpper(), suffix));
    // A cancelled dialog returns an empty name and nothing is written.
    if (name.isEmpty())
        return;
    name = ExportFiles::withDefaultSuffix(name, suffix);
    QString error;
    // A failed write is reported in a warning box with the saver's error text.
    if (!PictureSaver::write(picture, name, format, PictureSaver::quality(), true, &error))
        Dialogs::message(this, QMessageBox::Warning, tr("Save As"), error);
}

void HistoryWindow::remove(const CaptureHistory::Record& record)
{
    // Only an explicit Yes deletes; No or closing the box keeps the picture.
    if (Dialogs::message(this, QMessageBox::Question, tr("History"),
                         tr("Delete this picture from the history?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    CaptureHistory::remove(record.id);
    // Rebuilt from the history, so the removed card and the count update together.
    reload();
}
