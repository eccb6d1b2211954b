// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right in their preferred sizes and starts a new
// row when the next item would reach the right edge, like words in a
// paragraph. Its height depends on the width, so a scroll area above it
// scrolls vertically while the width follows the window.
class FlowLayout : public QLayout {
public:
    // margin -1 keeps the style's margins; a gap of -1 lets the style decide.
    explicit FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int horizontalGap() const;
    int verticalGap() const;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QLayoutItem* takeAt(int index) override;

private:
    // Lays the items out in rect (or only measures) and returns the height used.
    int arrange(const QRect& rect, bool measureOnly) const;
    int styleGap(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> itemList;
    int hSpace;
    int vSpace;
};
