// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "api/cloudanswer.h"
#include "api/cloudapi.h"
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QVector>
#include <QWidget>

#include <memory>

class FlowLayout;
class QFrame;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QScrollArea;
class ThumbnailLoader;

namespace Ui {
class LastFiles;
}

// "Last your files": the signed-in user's uploads as cards (name,
// thumbnail, "Copy link", "Remove") flowing left to right in a vertically
// scrolling area. Cards are built a step at a time: a list of any length
// shows its first cardsPerStep files and a "Show more" button for the next.
class LastFiles : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardsPerStep = 100;

    // Requests go through network (not owned).
    explicit LastFiles(QNetworkAccessManager* network, QWidget* parent = nullptr);
    ~LastFiles() override;

    // Whose files the window lists: the signed-in account's (from the
    // cloud) or what this device uploaded (its upload history).
    enum class Source { Account, Device };
    void showSource(Source source);
    Source currentSource() const { return source; }

    // Clears the cards and asks for the current list.
    void loadData();

    // The name shown on a card: at most 20 characters, else its first 20
    // followed by "...".
    static QString shortName(const QString& name);

    ThumbnailLoader* thumbnails() const { return thumbnailLoader; }
    QFrame* card(const QString& id) const;
    QList<QFrame*> cards() const;
    // The files of the last list, shown or not yet.
    int listedFiles() const { return entries.size(); }
    // The "Show more" button (hidden when every file has its card).
    QPushButton* moreButton() const { return more; }

public slots:
    void loadJsonFinished(QNetworkReply* reply);
    // Adds the cards of the next cardsPerStep files.
    void showMore();
    void bt_copy_click(const QString& value);
    void bt_remove_click(const QString& value);

signals:
    void closeWindow();
    // Sent after each list reply has been handled (shown or reported).
    void listShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Entry = CloudAnswer::File;
    QFrame* makeCard(const Entry& file, QWidget* list);
    void showEntries(QVector<Entry> files);
    void removeFromDevice(const QString& id, const QString& name);
    void deleteFinished(QNetworkReply* reply, const QString& name);
    void retranslate();

    std::unique_ptr<Ui::LastFiles> ui;
    CloudApi api;
    ThumbnailLoader* thumbnailLoader;
    QLabel* loadingLabel;
    QLabel* emptyLabel;
    QScrollArea* scrollArea;
    QPointer<FlowLayout> flowLayout;
    QPointer<QPushButton> more;
    QVector<Entry> entries;
    int built = 0;
    QPointer<QNetworkReply> listReply;
    Source source = Source::Account;
    QPushButton* accountButton;
    QPushButton* deviceButton;
    QIcon copyIcon;
    QIcon removeIcon;
};
