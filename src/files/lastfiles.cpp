// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/lastfiles.h"

#include "core/dialogs.h"
#include "files/filecard.h"
#include "files/flowlayout.h"
#include "files/imagelabel.h"
#include "files/thumbnailloader.h"
#include "core/uploadhistory.h"
#include "ui_lastfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// rgba: Qt's style sheets take no alpha in rgb().
const char* const overlayStyle = "background-color: rgba(255, 255, 255, 220);";
// Each card's object name is this prefix followed by the file id: card() looks one up by that
// exact name, while loadData removes every frame whose name merely contains the prefix.
const QString cardPrefix = QStringLiteral("FileItem");
constexpr int nameLimit = 20;
// A name in the removal question: long enough to tell files apart, short
// enough that the box fits the screen.
constexpr int questionNameLimit = 60;

} // namespace

// The thumbnail loader shares this window's network manager and has the window as its parent, so
// it is destroyed with the window, and its destructor cancels whatever is still queued or running.
LastFiles::LastFiles(QNetworkAccessManager* network, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LastFiles>()), api(network),
      thumbnailLoader(new ThumbnailLoader(network, this)),
      copyIcon(QStringLiteral(":/svg/svg/copy.svg")),
      removeIcon(QStringLiteral(":/svg/svg/interface.svg"))
{
    ui->setupUi(this);
    // This window is not counted when Qt decides whether closing the last window should quit the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The loading and empty overlays sit outside the layout and cover the whole window. Whichever
    // is shown is raised above the scroll area.
    loadingLabel = new QLabel(this);
    loadingLabel->setAlignment(Qt::AlignCenter);
    loadingLabel->setStyleSheet(QLatin1String(overlayStyle));
    auto* movie = new QMovie(QStringLiteral(":/loading.gif"), {}, loadingLabel);
    loadingLabel->setMovie(movie);
    movie->start();

    emptyLabel = new QLabel(this);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setStyleSheet(QLatin1String(overlayStyle));
    // The overlays are sized to the window here, and resizeEvent keeps them at that size
    // afterwards.
    loadingLabel->setFixedSize(size());
    emptyLabel->setFixedSize(size());

    scrollArea = new QScrollArea(this);
    // A resizable widget keeps the list as wide as the viewport. With horizontal scrolling off,
    // the flow layout wraps cards onto new rows rather than growing sideways.
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area starts at this size and then follows the window, so the
    // cards reflow when the window is resized.
    scrollArea->resize(width() - 40, height());
    // This is a placeholder until showEntries swaps in the real list, deleting the placeholder
    // through takeWidget.
    auto* content = new QWidget;
    scrollArea->setWidget(content);
    accountButton = new QPushButton(this);
    accountButton->setObjectName(QStringLiteral("bt_account"));
    deviceButton = new QPushButton(this);
    deviceButton->setObjectName(QStringLiteral("bt_device"));
    auto* sources = new QHBoxLayout;
    // Being checkable and auto-exclusive, the two buttons act as a radio pair: checking one
    // unchecks the other.
    for (QPushButton* button : {accountButton, deviceButton}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        sources->addWidget(button);
    }
    sources->addStretch();
    // Account is checked here to match the initial value of source.
    accountButton->setChecked(true);
    connect(accountButton, &QPushButton::clicked, this, [this] { showSource(Source::Account); });
    connect(deviceButton, &QPushButton::clicked, this, [this] { showSource(Source::Device); });
    auto* column = new QVBoxLayout(this);
    column->addLayout(sources);
    column->addWidget(scrollArea);

    // Every ImageLabel shows this one shared animation, so it is started once here.
    thumbnailLoader->loadingMovie()->start();
    retranslate();
    // The account's list is requested as soon as the window is built.
    loadData();
}

LastFiles::~LastFiles() = default;

QString LastFiles::shortName(const QString& name)
{
    return FileCard::cut(name, nameLimit);
}

QFrame* LastFiles::card(const QString& id) const
{
    return findChild<QFrame*>(cardPrefix + id);
}

QList<QFrame*> LastFiles::cards() const
{
    QList<QFrame*> out;
    if (!flowLayout)
        return out;
    for (int i = 0; i < flowLayout->count(); ++i) {
        // The "Show more" button is a QPushButton and not a QFrame, so the cast skips it. Only the
        // cards come back, in layout order.
        if (auto* frame = qobject_cast<QFrame*>(flowLayout->itemAt(i)->widget()))
            out.append(frame);
    }
    return out;
}

void LastFiles::showSource(Source wanted)
{
    // Both buttons are set explicitly, so a call made from code also moves the checked state.
    source = wanted;
    accountButton->setChecked(source == Source::Account);
    deviceButton->setChecked(source == Source::Device);
    loadData();
}

void LastFiles::loadData()
{
    // Pending thumbnail requests are cancelled before the cards go, so no reply is handed to a
    // label that is about to be deleted.
    thumbnailLoader->cancelAll();
    for (QFrame* frame : findChildren<QFrame*>()) {
        if (frame->objectName().contains(cardPrefix)) {
            // Cards are hidden at once and deleted later, so they vanish now even if this runs
            // from inside one of their handlers.
            frame->hide();
            frame->deleteLater();
        }
    }
    scrollArea->hide();
    emptyLabel->hide();
    loadingLabel->show();
    loadingLabel->raise();

    // Only the answer to the latest request counts.
    if (listReply) {
        // Aborting a reply emits finished, so the reply is disconnected first. Otherwise the stale
        // answer would reach loadJsonFinished.
        listReply->disconnect(this);
        listReply->abort();
        listReply->deleteLater();
    }
    // The device list is read synchronously from the upload history. A views-left value of -1
    // makes makeCard show the "up to" rule from maxViews.
    if (source == Source::Device) {
        QVector<Entry> files;
        for (const UploadHistory::Entry& e : UploadHistory::load())
            files.append({e.id, e.thumbnail, e.link, e.name, e.expires, -1, e.deleteLink,
                          e.maxViews});
        loadingLabel->hide();
        if (files.isEmpty()) {
            emptyLabel->show();
            emptyLabel->raise();
        } else {
            showEntries(std::move(files));
        }
        // listShown is sent on this path too, once per load, just as after a network reply.
        emit listShown();
        return;
    }
    listReply = api.listFiles();
    // The reply is captured by value because listReply may point to a newer request by the time
    // this one finishes.
    QNetworkReply* reply = listReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { loadJsonFinished(reply); });
}

void LastFiles::loadJsonFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // The field is cleared only if no newer request has replaced it.
    if (reply == listReply)
        listReply = nullptr;

    const CloudAnswer answer = CloudAnswer::read(reply);
    if (!answer.reached()) {
        Dialogs::message(this, QMessageBox::NoIcon, QString(),
                         tr("Load data failed!\nError: ") + answer.failure());
    } else {
        QVector<Entry> files;
        // A reply that arrives but is not ok is treated as "not signed in" and shows no files.
        if (answer.ok())
            files = answer.files();
        if (!answer.ok()) {
            Dialogs::message(this, QMessageBox::NoIcon, QString(),
                             tr("You are not logined") + QLatin1Char('\n') +
                                 tr("To take full advantage of the program, please log in."));
        } else if (files.isEmpty()) {
            scrollArea->hide();
            emptyLabel->show();
            emptyLabel->raise();
        } else {
            showEntries(std::move(files));
        }
    }
    loadingLabel->hide();
    emit listShown();
}

void LastFiles::showEntries(QVector<Entry> files)
{
    // Only the texts of each file are kept: a server may list far more
    // files than anyone looks through, so cards are built a step at a time.
    entries = std::move(files);
    // built counts the entries that already have a card. showMore moves it forward.
    built = 0;
    // Built where it is shown and styled once it is complete: moving or
    // restyling a finished list touches every widget again.
    auto* content = new QWidget(scrollArea->viewport());
    auto* layout = new FlowLayout(-1, -1, -1);
    content->setLayout(layout);
    flowLayout = layout;
    more = new QPushButton(content);
    more->setObjectName(QStringLiteral("bt_more"));
    more->setCursor(Qt::PointingHandCursor);
    more->setMinimumSize(200, 40);
    connect(more, &QPushButton::clicked, this, &LastFiles::showMore);
    retranslate();
    showMore();
    // The style sheet is applied after the first batch of cards exists, so it is applied only
    // once.
    content->setStyleSheet(QLatin1String(FileCard::listStyle()));
    // Deleting the widget the scroll area held removes the previous list, or the placeholder,
    // together with anything still inside it.
    delete scrollArea->takeWidget();
    scrollArea->setWidget(content);
    scrollArea->verticalScrollBar()->setValue(0);
    scrollArea->show();
}

void LastFiles::showMore()
{
    // Nothing happens before the first showEntries, or after its list has been deleted.
    if (!flowLayout || !more)
        return;
    QWidget* content = flowLayout->parentWidget();
    // The button stays last: it leaves the layout while the cards go in.
    flowLayout->removeWidget(more);
    // For example, with 250 entries the first call builds cards 0 to 99, the next builds 100 to
    // 199, and the third builds 200 to 249 and hides the button.
    const int end = qMin(entries.size(), built + cardsPerStep);
    for (; built < end; ++built) {
        QFrame* card = makeCard(entries.at(built), content);
        flowLayout->addWidget(card);
        card->show();
    }
    flowLayout->addWidget(more);
    more->setVisible(built < entries.size());
}

QFrame* LastFiles::makeCard(const Entry& file, QWidget* list)
{
    const QString& id = file.id;
    const QString& link = file.link;
    const QString& name = file.name;

    auto* card = new QFrame(list);
    card->setObjectName(cardPrefix + id);
    // bt_remove_click reads the full name back from this property to phrase its question.
    card->setProperty("fileName", name);
    auto* column = new QVBoxLayout(card);

    if (!name.isEmpty()) {
        auto* nameLabel = new QLabel(shortName(name), card);
        nameLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(nameLabel);
    }

    QStringList limits;
    // expires holds seconds since the epoch. Zero or a negative value shows no date.
    if (file.expires > 0)
        limits << tr("until %1").arg(QLocale().toString(
                      QDateTime::fromSecsSinceEpoch(file.expires), QLocale::ShortFormat));
    if (file.viewsLeft >= 0)
        limits << tr("%n view(s) left", nullptr, int(qMin<qint64>(file.viewsLeft, INT_MAX)));
    else if (file.maxViews > 0) // this device knows the rule, not the views since
        limits << tr("up to %n view(s)", nullptr, int(qMin<qint64>(file.maxViews, INT_MAX)));
    if (!limits.isEmpty()) {
        auto* rules = new QLabel(limits.join(QStringLiteral(", ")), card);
        rules->setObjectName(QStringLiteral("limits"));
        rules->setAlignment(Qt::AlignCenter);
        column->addWidget(rules);
    }

    auto* thumbnail = new ImageLabel(thumbnailLoader, card);
    thumbnail->setMinimumSize(200, 200);
    thumbnail->setLink(link);
    // An empty thumbnail URL shows "No preview" at once. Any other URL is queued in the shared
    // loader.
    thumbnail->loadImage(file.image);
    column->addWidget(thumbnail);

    auto* copy = FileCard::button(copyIcon, card);
    copy->setObjectName(QStringLiteral("bt_copy"));
    copy->setText(tr("Copy link"));
    // link is captured by value, so the button keeps working after file goes out of scope.
    connect(copy, &QPushButton::clicked, this, [this, link] { bt_copy_click(link); });
    auto* remove = FileCard::button(removeIcon, card);
    remove->setObjectName(QStringLiteral("bt_remove"));
    remove->setText(tr("Remove"));
    // Queued: the card (with this button) goes once the click is over.
    connect(
        remove, &QPushButton::clicked, this, [this, id] { bt_remove_click(id); },
        Qt::QueuedConnection);
    auto* row = new QHBoxLayout;
    row->addWidget(copy);
    row->addWidget(remove);
    row->setAlignment(Qt::AlignHCenter);
    column->addLayout(row);
    return card;
}

void LastFiles::bt_copy_click(const QString& value)
{
    QApplication::clipboard()->setText(value);
}

void LastFiles::bt_remove_click(const QString& value)
{
    QFrame* frame = card(value);
    // A card that is already gone, for example after a reload, gives no name, and the generic
    // question is asked instead.
    const QString name = frame ? frame->property("fileName").toString() : QString();
    // The question names the file, so the box is never narrower than its title.
    const QString question = name.isEmpty()
                                 ? tr("Remove file!")
                                 : tr("Remove the file \"%1\"?").arg(FileCard::cut(name, questionNameLimit));
    const auto answer = Dialogs::message(this, QMessageBox::Question, tr("Are you sure?"), question,
                                         QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes, including closing the box, leaves the file alone.
    if (answer != QMessageBox::Yes)
        return;
    // The card is looked up again: the list may have changed while the
    // question was open.
    if (QFrame* asked = card(value))
        delete asked;
    // The id stands in for the name in error messages when the card had no name.
    const QString shownName = name.isEmpty() ? value : name;
    if (source == Source::Device)
        return removeFromDevice(value, shownName);
    QNetworkReply* reply = api.deleteFile(value);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, shownName] { deleteFinished(reply, shownName); });
}

// A file this device uploaded goes through its delete link, signed in or
// not; the history forgets it once the cloud has.
void LastFiles::removeFromDevice(const QString& id, const QString& name)
{
    QString deleteLink;
    // Only the current list is searched. If several entries share the id, the last one's delete
    // link is used.
    for (const Entry& e : qAsConst(entries))
        if (e.id == id)
            deleteLink = e.deleteLink;
    // Without a delete link, the file is only forgotten locally and no request is sent.
    if (deleteLink.isEmpty()) {
        UploadHistory::remove(id);
        return;
    }
    QNetworkReply* reply = api.deleteByLink(QUrl(deleteLink));
    connect(reply, &QNetworkReply::finished, this, [this, reply, id, name] {
        reply->deleteLater();
        const CloudAnswer answer = CloudAnswer::read(reply);
        // Gone already (expired, used up) counts as removed.
        if (answer.reached() && (answer.ok() || answer.error().contains(QLatin1String("gone")))) {
            UploadHistory::remove(id);
            return;
        }
        const QString error = answer.reached() ? answer.error() : answer.failure();
        Dialogs::message(this, QMessageBox::Warning, QString(),
                         tr("The file \"%1\" was not removed.\nError: %2").arg(name, error));
        // The card was already deleted, so the list is reloaded to bring it back.
        loadData();
    });
}

void LastFiles::deleteFinished(QNetworkReply* reply, const QString& name)
{
    reply->deleteLater();
    const CloudAnswer answer = CloudAnswer::read(reply);
    // On success there is nothing left to do, because the card was removed when the user
    // confirmed.
    if (answer.reached() && answer.ok())
        return;
    const QString error = answer.reached() ? answer.error() : answer.failure();
    // The card went at once; the list shows again what the server kept.
    Dialogs::message(this, QMessageBox::Warning, QString(),
                     tr("The file \"%1\" was not removed.\nError: %2").arg(name, error));
    loadData();
}

void LastFiles::closeEvent(QCloseEvent* event)
{
    // closeWindow is emitted before the base handler runs.
    emit closeWindow();
    QWidget::closeEvent(event);
}

void LastFiles::resizeEvent(QResizeEvent* event)
{
    // The overlays are not managed by the layout, so they are resized by hand to keep covering the
    // window.
    loadingLabel->setFixedSize(size());
    emptyLabel->setFixedSize(size());
    QWidget::resizeEvent(event);
}

void LastFiles::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The generated form is retranslated first, then the texts this class sets itself.
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}

void LastFiles::retranslate()
{
    emptyLabel->setText(tr("You are don't upload any file yet."));
    accountButton->setText(tr("My account"));
    deviceButton->setText(tr("This device"));
    // The card buttons are found by object name in every card built so far, because their texts
    // were set when each card was made.
    for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("bt_copy")))
        button->setText(tr("Copy link"));
    for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("bt_remove")))
        button->setText(tr("Remove"));
    // more is null until the first list is shown.
    if (more)
        more->setText(tr("Show more"));
}
