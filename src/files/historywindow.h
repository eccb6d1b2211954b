// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/capturehistory.h"

#include <QPointer>
#include <QWidget>

class FlowLayout;
class QFrame;
class QLabel;
class QPushButton;

// "History": the pictures that left the editor, newest first, as cards like
// the files window's (picture, when, size, where it went, link), each with
// Open, Copy, Save as, Upload, Pin and Delete, and a button that opens the
// history's folder. What needs the other windows it asks for by signal.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(QWidget* parent = nullptr);

    QFrame* card(const QString& id) const;
    QList<QFrame*> cards() const;

public slots:
    // Builds the cards afresh from the folder.
    void reload();

signals:
    // Open the record in the editor (its project when it kept one).
    void openRequested(const CaptureHistory::Record& record);
    // Upload a copy of the record's picture and give the record its link.
    void uploadRequested(const CaptureHistory::Record& record);
    void pinRequested(const QPixmap& picture);

protected:
    void changeEvent(QEvent* event) override;

private:
    QFrame* makeCard(const CaptureHistory::Record& record, QWidget* list);
    void copy(const CaptureHistory::Record& record);
    void saveAs(const CaptureHistory::Record& record);
    void remove(const CaptureHistory::Record& record);
    void retranslate();

    QLabel* summary;
    QPushButton* folderButton;
    QWidget* content = nullptr;
    QPointer<FlowLayout> flow;
};
