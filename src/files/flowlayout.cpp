// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), hSpace(hSpacing), vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing) : hSpace(hSpacing), vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items: each one is taken out and deleted here, while the widgets they
    // hold are left alone.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    itemList.append(item);
}

int FlowLayout::horizontalGap() const
{
    // A negative gap falls back to the owner's style; with no owner, styleGap gives -1, and
    // arrange then asks each widget's style.
    return hSpace >= 0 ? hSpace : styleGap(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalGap() const
{
    return vSpace >= 0 ? vSpace : styleGap(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::count() const
{
    return itemList.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // QList::value yields nullptr past the end, which is how callers of itemAt know the items are
    // over.
    return itemList.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= itemList.size())
        return nullptr;
    return itemList.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // No expanding directions: items keep their hinted sizes and never stretch to fill spare room.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // Measures with the same pass that places the items, so the height asked for always matches
    // the real wrapping at that width.
    return arrange(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    // The hint is only the largest item plus margins; the height for the actual width comes from
    // heightForWidth.
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    // Starts at (-1, -1) so expandedTo takes the largest item width and height; with no items only
    // the margins add to it.
    QSize size(-1, -1);
    for (const QLayoutItem* item : itemList)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(2 * m.left(), 2 * m.top());
}

int FlowLayout::arrange(const QRect& rect, bool measureOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    // The items are placed inside the rectangle less the margins, and every row starts at the left
    // edge of that area.
    const QRect area = rect.adjusted(+left, +top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;

    for (QLayoutItem* item : itemList) {
        int gapX = horizontalGap();
        int gapY = verticalGap();
        const QWidget* widget = item->widget();
        // Only a widget item can resolve a -1 gap, through its own style's push-button spacing;
        // other items keep -1.
        if (widget && (gapX == -1 || gapY == -1)) {
            QStyle* style = widget->style();
            if (gapX == -1)
                gapX = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                            Qt::Horizontal);
            if (gapY == -1)
                gapY = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                            Qt::Vertical);
        }
        const QSize hint = item->sizeHint();
        // An item whose last pixel would land on the last column wraps too;
        // the first item of a row never does.
        if (x + hint.width() > area.right() && rowHeight > 0) {
            // With an area from x 0 to right() 299, a 100-wide item at x 200 wraps, since 200 +
            // 100 > 299.
            x = area.x();
            y = y + rowHeight + gapY;
            rowHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = x + hint.width() + gapX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // The height is measured from rect's top, so the top margin is included through area.y(). With
    // top and bottom margins 9, two rows 50 high and a gap of 6: 9 + 50 + 6 + 50 + 9 = 124.
    return y + rowHeight - rect.y() + bottom;
}

int FlowLayout::styleGap(QStyle::PixelMetric metric) const
{
    // With no owner, -1; with a widget owner, its style's metric; with a layout owner, that
    // layout's spacing.
    QObject* owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(owner)->spacing();
}
