// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/toolrow.h"

#include "core/appsettings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// The one light stroke colour shared by all drawn icons.
const QColor ink(235, 235, 235);

// The tools' pictures, drawn here: 28 x 28 light strokes on the dark bar.
QIcon drawnIcon(const QString& name)
{
    // Each known name draws its own picture. Any other name, such as "textStyle", leaves the
    // pixmap transparent; showTextStyle then replaces that button's icon.
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2));
    if (name == QLatin1String("pixelate")) {
        // A 3 by 3 checkerboard of 6-pixel blocks from (5, 5) covers 18 x 18 pixels, which the
        // rectangle below frames.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                p.fillRect(5 + 6 * x, 5 + 6 * y, 6, 6,
                           (x + y) % 2 ? QColor(90, 90, 90) : QColor(200, 200, 200));
        p.setBrush(Qt::NoBrush);
        p.drawRect(5, 5, 18, 18);
    } else if (name == QLatin1String("ellipse")) {
        p.drawEllipse(QRectF(4, 7, 20, 14));
    } else if (name == QLatin1String("pen")) {
        QPainterPath path(QPointF(4, 20));
        path.cubicTo(9, 4, 14, 26, 24, 8);
        p.drawPath(path);
    } else if (name == QLatin1String("highlighter")) {
        p.fillRect(3, 10, 22, 9, QColor(250, 220, 40));
        p.drawLine(6, 14, 22, 14);
    } else if (name == QLatin1String("step")) {
        // A red disc with a white "1" on it, like the step shape itself.
        p.setBrush(QColor(220, 60, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, 20, 20));
        p.setPen(Qt::white);
        QFont font;
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(4, 4, 20, 20), Qt::AlignCenter, QStringLiteral("1"));
    } else if (name == QLatin1String("fill")) {
        // An outlined square behind a filled circle shows outline against fill.
        p.setBrush(Qt::NoBrush);
        p.drawRect(4, 6, 12, 12);
        p.setBrush(ink);
        p.drawEllipse(QRectF(12, 10, 12, 12));
    }
    return QIcon(pixmap);
}

// The text-style button's picture: an A plain, outlined or on a box.
QIcon styleIcon(int style)
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    // For style 2 the box is painted first, so the glyph lands on top of it.
    if (style == 2)
        p.fillRect(3, 3, 22, 22, ink);
    QPainterPath glyph;
    glyph.addText(7, 22, font, QStringLiteral("A"));
    // Outlined: the glyph is stroked 3 px wide in ink, then filled dark. Plain fills the glyph in
    // ink, and on-a-box fills it dark over the ink box.
    if (style == 1)
        p.strokePath(glyph, QPen(ink, 3));
    p.fillPath(glyph, style == 1 ? QColor(40, 40, 40) : style == 2 ? QColor(40, 40, 40) : ink);
    return QIcon(pixmap);
}

// Flat buttons whose background changes only on hover and when checked, with checked the lighter
// of the two.
const QString buttonStyle =
    QStringLiteral("QPushButton{border:none; border-radius:4px; padding:2px;}"
                   "QPushButton:hover{background-color: rgb(100, 100, 100);}"
                   "QPushButton:checked{background-color: rgb(130, 130, 130);}");

} // namespace

ToolRow::ToolRow(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Each button is bound to a bare letter key, the same letter its tooltip names in
    // retranslate().
    pixelateButton = toolButton(QStringLiteral("pixelate"), QStringLiteral("P"));
    ellipseButton = toolButton(QStringLiteral("ellipse"), QStringLiteral("E"));
    penButton = toolButton(QStringLiteral("pen"), QStringLiteral("F"));
    highlighterButton = toolButton(QStringLiteral("highlighter"), QStringLiteral("H"));
    stepButton = toolButton(QStringLiteral("step"), QStringLiteral("N"));
    fillButton = toolButton(QStringLiteral("fill"), QStringLiteral("G"));
    styleButton = toolButton(QStringLiteral("textStyle"), QStringLiteral("O"));
    // The style button cycles through the styles on each click rather than toggling.
    styleButton->setCheckable(false);
    for (QPushButton* b : {pixelateButton, ellipseButton, penButton, highlighterButton, stepButton,
                           fillButton, styleButton})
        layout->addWidget(b);

    opacityLabel = new QLabel(this);
    opacitySlider = new QSlider(Qt::Horizontal, this);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    // Opacity is kept as a percentage from 10 to 100 in steps of 10; the getter and the signal
    // divide it by 100.
    opacitySlider->setRange(10, 100);
    opacitySlider->setSingleStep(10);
    opacitySlider->setPageStep(10);
    opacitySlider->setMinimumWidth(80);
    opacitySlider->setMaximumWidth(90);
    stepLabel = new QLabel(this);
    stepSpin = new QSpinBox(this);
    stepSpin->setObjectName(QStringLiteral("stepStart"));
    stepSpin->setRange(0, 999);
    layout->addSpacing(8);
    layout->addWidget(opacityLabel);
    layout->addWidget(opacitySlider);
    layout->addSpacing(8);
    layout->addWidget(stepLabel);
    layout->addWidget(stepSpin);
    layout->addStretch(1);

    // Stored settings are clamped to the widgets' ranges. They are loaded before the connections
    // below, so loading emits no signals and writes no setting back.
    fillButton->setChecked(AppSettings::value(Keys::fillShapes).toBool());
    style = qBound(0, AppSettings::value(Keys::textStyle).toInt(), 2);
    opacitySlider->setValue(qBound(10, AppSettings::value(Keys::shapeOpacity).toInt(), 100));
    stepSpin->setValue(qBound(0, AppSettings::value(Keys::stepStart).toInt(), 999));
    // Both showTextStyle and retranslate read style, so they run only after it is loaded.
    showTextStyle();
    retranslate();

    connect(fillButton, &QPushButton::toggled, this, [this](bool on) {
        AppSettings::setValue(Keys::fillShapes, on);
        emit fillChanged(on);
    });
    connect(styleButton, &QPushButton::clicked, this, [this] {
        // Each click moves to the next style: 0, 1, 2, then back to 0. The icon, the tooltip and
        // the stored setting all follow.
        style = (style + 1) % 3;
        AppSettings::setValue(Keys::textStyle, style);
        showTextStyle();
        retranslate();
        emit textStyleChanged(style);
    });
    connect(opacitySlider, &QSlider::valueChanged, this, [this](int percent) {
        AppSettings::setValue(Keys::shapeOpacity, percent);
        emit opacityChanged(percent / 100.0);
    });
    // qOverload selects the int overload of valueChanged.
    connect(stepSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int first) {
        AppSettings::setValue(Keys::stepStart, first);
        emit stepStartChanged(first);
    });
}

QPushButton* ToolRow::toolButton(const QString& name, const QString& key)
{
    auto* b = new QPushButton(this);
    // The object name is "bt_tool_" followed by the icon name, for example "bt_tool_pen".
    b->setObjectName(QStringLiteral("bt_tool_") + name);
    b->setFixedSize(36, 36);
    b->setIconSize(QSize(28, 28));
    b->setIcon(drawnIcon(name));
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(buttonStyle);
    // A single letter makes a key sequence with no modifier.
    b->setShortcut(QKeySequence(key));
    return b;
}

QList<QPushButton*> ToolRow::tools() const
{
    // Only the five drawing tools are returned; the fill and style buttons are left out.
    return {pixelateButton, ellipseButton, penButton, highlighterButton, stepButton};
}

bool ToolRow::fill() const
{
    return fillButton->isChecked();
}

qreal ToolRow::opacity() const
{
    // A slider value of 70 gives 0.7.
    return opacitySlider->value() / 100.0;
}

int ToolRow::stepStart() const
{
    return stepSpin->value();
}

void ToolRow::showTextStyle()
{
    styleButton->setIcon(styleIcon(style));
}

void ToolRow::changeEvent(QEvent* event)
{
    // On LanguageChange every text is set again, and the base handler still runs afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ToolRow::retranslate()
{
    // Each tooltip ends in its key in parentheses. ShortcutHints::complete recognises such a
    // tooltip and adds nothing to it.
    pixelateButton->setToolTip(tr("Pixelate: hide what is under the box (P)"));
    ellipseButton->setToolTip(tr("Ellipse (E)"));
    penButton->setToolTip(tr("Freehand pen (F)"));
    highlighterButton->setToolTip(tr("Highlighter (H)"));
    stepButton->setToolTip(tr("Numbered step (N)"));
    fillButton->setToolTip(tr("Filled ellipses, highlighter boxes and solid redaction (G)"));
    // Indexed by style, which the constructor and the click handler keep within 0 to 2.
    const QString styles[] = {tr("Text style: plain (O)"), tr("Text style: outlined (O)"),
                              tr("Text style: on a box (O)")};
    styleButton->setToolTip(styles[style]);
    opacityLabel->setText(tr("Opacity"));
    opacitySlider->setToolTip(tr("Opacity of new shapes"));
    stepLabel->setText(tr("First step"));
    stepSpin->setToolTip(tr("Number of the first numbered step"));
}
