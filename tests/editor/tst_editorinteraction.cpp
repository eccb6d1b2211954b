// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse editing and text re-editing driven on the document without the
// editor window: drawing tools over existing records, what a history step
// does to a press still held, and the history of a re-edited text.
#include "core/appsettings.h"
#include "editor/editordocument.h"
#include "editor/editorinteraction.h"
#include "editor/maineditor.h"
#include "editor/texttool.h"
#include "testrecords.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

DrawObject line(int x1, int y1, int x2, int y2)
{
    return TestRecords::line(x1, y1, x2, y2, Qt::black, 3);
}

} // namespace

class TestEditorInteraction : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void drawingToolsDrawOverRecords_data();
    void drawingToolsDrawOverRecords();
    void historyStepEndsTheDrag_data();
    void historyStepEndsTheDrag();
    void emptiedTextIsOneHistoryStep();

private:
    void add(const DrawObject& r);
    int shownState() const;

    EditorDocument* doc = nullptr;
    MainEditor* canvas = nullptr;
    QPlainTextEdit* input = nullptr;
    TextTool* text = nullptr;
    EditorInteraction* interaction = nullptr;
};

void TestEditorInteraction::init()
{
    AppSettings::setValue(Keys::drawOverAnnotations, false);
    doc = new EditorDocument;
    canvas = new MainEditor;
    canvas->setDocument(doc);
    input = new QPlainTextEdit;
    text = new TextTool(doc, canvas, input);
    interaction = new EditorInteraction(doc, canvas, text);
    doc->screenImage = QPixmap(300, 200);
    doc->screenImage.fill(Qt::white);
    doc->enterImage();
    canvas->setPixmap(doc->screenImage);
    canvas->resize(300, 200);
}

void TestEditorInteraction::cleanup()
{
    delete interaction;
    delete text;
    delete input;
    delete canvas;
    delete doc;
}

void TestEditorInteraction::add(const DrawObject& r)
{
    doc->truncateRedo();
    doc->objects.append(r);
    doc->recordState();
}

int TestEditorInteraction::shownState() const
{
    return doc->historyIndex == -1 ? doc->history.size() - 1 : doc->historyIndex;
}

void TestEditorInteraction::drawingToolsDrawOverRecords_data()
{
    QTest::addColumn<int>("kind");
    const DrawObject k;
    QTest::newRow("rectangle") << k.KindSquare;
    QTest::newRow("pixelate") << k.KindPixelate;
    QTest::newRow("line") << k.KindLine;
    QTest::newRow("pen") << k.KindPen;
}

void TestEditorInteraction::drawingToolsDrawOverRecords()
{
    QFETCH(int, kind);
    // The user chose that drawing tools draw over annotations.
    AppSettings::setValue(Keys::drawOverAnnotations, true);
    DrawObject box = TestRecords::record(doc->toolState->KindSquare, 20, 20, 120, 100);
    add(box);
    box = doc->objects.at(1);
    interaction->selectTool(kind);

    // A drag from inside the rectangle draws; the rectangle stays put.
    interaction->mousePress(QPoint(60, 60));
    QCOMPARE(doc->selectedIndex, -1);
    for (const QPoint& p : {QPoint(90, 80), QPoint(140, 130), QPoint(200, 150)})
        interaction->mouseMove(p);
    interaction->mouseRelease(QPoint(200, 150));
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->objects.at(2).kind, kind);
    QCOMPARE(doc->objects.at(1), box);
    QCOMPARE(doc->history.size(), 3);

    // A click without a drag selects what it hits, ready for Delete.
    interaction->mousePress(QPoint(21, 60));
    interaction->mouseRelease(QPoint(21, 60));
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(doc->selectedObjectIndex(), 1);

    // Ctrl moves it.
    interaction->mousePress(QPoint(21, 60), Qt::ControlModifier);
    interaction->mouseMove(QPoint(31, 70));
    interaction->mouseRelease(QPoint(31, 70));
    QCOMPARE(doc->objects.size(), 3);
    QCOMPARE(QPoint(doc->objects.at(1).left, doc->objects.at(1).top), QPoint(30, 30));
    QCOMPARE(doc->history.size(), 4);
    AppSettings::setValue(Keys::drawOverAnnotations, false);
}

void TestEditorInteraction::historyStepEndsTheDrag_data()
{
    QTest::addColumn<bool>("grab"); // else a new line is being drawn
    QTest::addColumn<bool>("redo"); // else undo
    QTest::newRow("grab, undo") << true << false;
    QTest::newRow("grab, redo") << true << true;
    QTest::newRow("draw, undo") << false << false;
    QTest::newRow("draw, redo") << false << true;
}

void TestEditorInteraction::historyStepEndsTheDrag()
{
    QFETCH(bool, grab);
    QFETCH(bool, redo);
    add(line(20, 50, 120, 50));   // record 1
    add(line(20, 100, 120, 100)); // record 2
    if (redo)
        doc->undo();
    interaction->selectTool(doc->toolState->KindLine);

    // Record 1 is at index 1 before and after the step: an index kept
    // across it would go on moving that record in the state now shown.
    // With the line tool chosen, Ctrl grabs.
    const QPoint from = grab ? QPoint(70, 50) : QPoint(150, 150);
    interaction->mousePress(from, grab ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(doc->selectedIndex, grab ? 1 : -1);
    interaction->mouseMove(from + QPoint(10, 20));
    if (redo)
        doc->redo();
    else
        doc->undo();
    const int shown = shownState();
    const QList<DrawObject> after = doc->objects;
    QCOMPARE(after, doc->history.at(shown));

    interaction->mouseMove(from + QPoint(30, 40));
    QVERIFY(!doc->toolState->drawing);
    interaction->mouseRelease(from + QPoint(30, 40));
    QCOMPARE(doc->objects, after);
    QCOMPARE(doc->history.size(), 3);
    QCOMPARE(shownState(), shown);
    QCOMPARE(doc->canRedo(), !redo);

    // The next press works as usual.
    interaction->mousePress(QPoint(70, 50), Qt::ControlModifier);
    interaction->mouseMove(QPoint(70, 60));
    interaction->mouseRelease(QPoint(70, 60));
    QCOMPARE(doc->objects.at(1).y1, 60);
    QCOMPARE(doc->history.size(), shown + 2);
}

void TestEditorInteraction::emptiedTextIsOneHistoryStep()
{
    interaction->selectTool(doc->toolState->KindText);
    interaction->mousePress(QPoint(30, 40));
    interaction->mouseRelease(QPoint(30, 40));
    input->setPlainText(QStringLiteral("note"));
    text->finish();
    QCOMPARE(doc->objects.size(), 2);
    add(line(20, 150, 120, 150)); // over the text
    QCOMPARE(doc->history.size(), 3);
    const QList<DrawObject> withText = doc->objects;

    // Double-click the text, empty it, end the entry.
    const QPoint onText(32, 45);
    interaction->mousePress(onText);
    interaction->mouseRelease(onText);
    interaction->mouseDoubleClick(onText);
    interaction->mouseRelease(onText);
    QCOMPARE(input->toPlainText(), QStringLiteral("note"));
    input->clear();
    text->finish();

    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.at(1).kind, doc->objects.at(1).KindLine);
    QCOMPARE(doc->history.size(), 4);
    QVERIFY(doc->canUndo() && !doc->canRedo());

    doc->undo(); // the text is back in its place, below the line
    QCOMPARE(doc->objects, withText);
    doc->redo(); // and gone again
    QCOMPARE(doc->objects.size(), 2);
    QCOMPARE(doc->objects.at(1).kind, doc->objects.at(1).KindLine);
}

QTEST_MAIN(TestEditorInteraction)
#include "tst_editorinteraction.moc"
