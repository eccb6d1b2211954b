// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The editor's second toolbar row: the later drawing tools (redaction,
// ellipse, pen, highlighter, numbered step), the fill and text-style
// choices, the opacity of new shapes and the first step number. The
// choices are kept in the settings and come back at the next start.
class ToolRow : public QWidget {
    Q_OBJECT
public:
    explicit ToolRow(QWidget* parent = nullptr);

    QPushButton* pixelate() const { return pixelateButton; }
    QPushButton* ellipse() const { return ellipseButton; }
    QPushButton* pen() const { return penButton; }
    QPushButton* highlighter() const { return highlighterButton; }
    QPushButton* step() const { return stepButton; }
    QList<QPushButton*> tools() const;

    bool fill() const;
    int textStyle() const { return style; }
    // 0.1 .. 1.
    qreal opacity() const;
    int stepStart() const;

signals:
    void fillChanged(bool on);
    void textStyleChanged(int style);
    void opacityChanged(qreal opacity);
    void stepStartChanged(int first);

protected:
    void changeEvent(QEvent* event) override;

private:
    QPushButton* toolButton(const QString& name, const QString& key);
    void retranslate();
    void showTextStyle();

    QPushButton* pixelateButton;
    QPushButton* ellipseButton;
    QPushButton* penButton;
    QPushButton* highlighterButton;
    QPushButton* stepButton;
    QPushButton* fillButton;
    QPushButton* styleButton;
    QLabel* opacityLabel;
    QSlider* opacitySlider;
    QLabel* stepLabel;
    QSpinBox* stepSpin;
    int style = 0;
};
