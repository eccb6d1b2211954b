// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's second toolbar row: the later tools and the choices
// new shapes start with.
#include "editor/canvaszoom.h"
#include "editor/editordocument.h"
#include "editor/editorinteraction.h"
#include "editor/maineditor.h"
#include "editor/screenshot.h"
#include "editor/texttool.h"
#include "editor/toolrow.h"
#include "editor/zoombar.h"
#include "ui_screenshot.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <functional>

void Screenshot::setupToolRow()
{
    tools = new ToolRow(this);
    // The row goes in at index 1 of the main layout.
    ui->mainLayout->insertWidget(1, tools);
    // The row takes its height from the picture's room, so that the window
    // keeps its smallest size.
    ui->scrollArea->setMinimumHeight(ui->scrollArea->minimumHeight() - tools->sizeHint().height() -
                                     ui->mainLayout->spacing());
    const DrawObject& k = *doc->toolState;
    // Each entry pairs a row button with its kind and the analytics name used by chooseTool.
    const struct {
        QPushButton* button;
        int kind;
        const char* event;
    } picks[] = {{tools->pixelate(), k.KindPixelate, "Pixelate"},
                 {tools->ellipse(), k.KindEllipse, "Ellipse"},
                 {tools->pen(), k.KindPen, "Pen"},
                 {tools->highlighter(), k.KindHighlighter, "Highlighter"},
                 {tools->step(), k.KindStep, "Step"}};
    for (const auto& pick : picks) {
        // The entry's fields are copied into locals, so the lambda captures values rather than
        // referring to the local array.
        QPushButton* button = pick.button;
        const int kind = pick.kind;
        const char* event = pick.event;
        connect(button, &QPushButton::clicked, this,
                [this, button, kind, event] { chooseTool(button, kind, event); });
    }

    // The row's current choices are pushed once here; the connections below carry every later
    // change.
    interaction->setFillChoice(tools->fill());
    interaction->setOpacityChoice(tools->opacity());
    textTool->setStyle(tools->textStyle());
    doc->setStepStart(tools->stepStart());
    connect(tools, &ToolRow::fillChanged, interaction, &EditorInteraction::setFillChoice);
    // Opacity goes through applyOpacity because it can also change the selected object, not only
    // the choice for new shapes.
    connect(tools, &ToolRow::opacityChanged, this, &Screenshot::applyOpacity);
    connect(tools, &ToolRow::textStyleChanged, textTool, &TextTool::setStyle);
    connect(tools, &ToolRow::stepStartChanged, doc, &EditorDocument::setStepStart);
}

QList<QPushButton*> Screenshot::toolButtons() const
{
    // These are the first row's six tool buttons, plus the second row's tools once setupToolRow
    // has run. chooseTool uses this list to keep exactly the chosen button checked.
    QList<QPushButton*> all{ui->bt_crop,        ui->bt_tool_arrow, ui->bt_tool_line,
                            ui->bt_tool_square, ui->bt_tool_text,  ui->bt_tool_blur};
    if (tools)
        all << tools->tools();
    return all;
}

void Screenshot::applyOpacity(qreal opacity)
{
    // The opacity choice for new shapes always changes, even when no object takes it.
    interaction->setOpacityChoice(opacity);
    const int s = doc->selectedObjectIndex();
    if (s < 0 || doc->mousePressed)
        return;
    DrawObject& r = doc->objects[s];
    // Redaction stays opaque; texts are drawn whole.
    if (r.kind == r.KindPixelate || r.kind == r.KindText || r.kind == r.KindImageMarker ||
        qFuzzyCompare(r.opacity, float(opacity)))
        return;
    r.opacity = float(opacity);
    canvas->update();
    doc->pushHistory();
}

void Screenshot::setupZoom()
{
    // Ctrl+Plus and Ctrl+Equal both zoom in, since on many keyboards plus is typed on the equals
    // key.
    zoom = new CanvasZoom(canvas, ui->scrollArea, this);
    const auto zoomIn = [this] { zoom->zoomAtPointer(1); };
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoom->zoomAtPointer(-1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoom->fit(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_1), [this] { zoom->actualSize(); }}};
    // Each shortcut is parented to the window, so it works wherever the focus is inside it.
    for (const auto& key : keys)
        connect(new QShortcut(key.first, this), &QShortcut::activated, this, key.second);

    // The same from buttons, at the end of the second row.
    auto* bar = new ZoomBar(tools);
    bar->setObjectName(QStringLiteral("zoomBar"));
    // The cast relies on the tool row's layout being a QHBoxLayout, which puts the bar at the
    // row's end.
    static_cast<QHBoxLayout*>(tools->layout())->addWidget(bar);
    connect(bar, &ZoomBar::zoomOutRequested, this, [this] { zoom->zoomAtPointer(-1); });
    connect(bar, &ZoomBar::zoomInRequested, this, [this] { zoom->zoomAtPointer(1); });
    connect(bar, &ZoomBar::fitRequested, zoom, &CanvasZoom::fit);
    connect(bar, &ZoomBar::actualSizeRequested, zoom, &CanvasZoom::actualSize);
    connect(canvas, &MainEditor::zoomChanged, bar, &ZoomBar::showZoom);
    // The bar follows each later zoom change and is given the present zoom once now.
    bar->showZoom(canvas->zoom());
}
