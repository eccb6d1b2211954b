// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;

// The recorder's small black popup: the format (MP4, GIF) and the frame
// rate (5, 15, 25), each row an exclusive choice.
class VideoSettingsPopup : public QWidget {
    Q_OBJECT
public:
    explicit VideoSettingsPopup(QWidget* parent = nullptr);

    // Checks the button of value without announcing it.
    void checkFormat(const QString& value);
    void checkFramerate(const QString& value);
    // The button that stands for value, nullptr for none.
    QAbstractButton* formatButton(const QString& value) const;
    QAbstractButton* framerateButton(const QString& value) const;

signals:
    void formatChosen(const QString& value);
    void framerateChosen(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    static QAbstractButton* buttonOf(const QButtonGroup* group, const QString& value);
    void retranslate();

    QButtonGroup* formats;
    QButtonGroup* framerates;
    QLabel* formatLabel;
    QLabel* framerateLabel;
};
