// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;

// The languages "Capture text" reads: one box per language whose data is
// installed, checked for the chosen ones. The choice is stored as it is
// made; the last checked box stays checked. Without any data installed it
// says which package brings it.
class TextLanguagesBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TextLanguagesBox(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void store();

    QList<QCheckBox*> boxes;
    QLabel* missing;
};
