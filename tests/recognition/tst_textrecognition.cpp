// SPDX-License-Identifier: GPL-3.0-or-later
// Reading pictures on this machine: rendered English, Russian and German
// text at 10 to 24 pixels on plain and busy backgrounds measured against
// the known text, light text on dark grounds and beside dark text, QR codes with an address and
// with UTF-8 text, a picture with both, the language choice, and missing language data.
#include "recognition/codereader.h"
#include "recognition/recognitionlanguages.h"
#include "recognition/textrecognition.h"
#include "textpictures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using TextPictures::Background;

namespace {

// One language's sample: its recognition language code and the two lines rendered for it.
struct Sample {
    const char* language;
    QStringList lines;
};

// The list is a function-local static, built on first use, so the Cell pointers into it stay
// valid.
const QList<Sample>& samples()
{
    // Each pair of lines uses the letters special to its language, such as ё, ö and ß, so a wrong
    // language model shows up as lost characters.
    static const QList<Sample> all = {
        {"eng",
         {QStringLiteral("The quick brown fox jumps over the lazy dog."),
          QStringLiteral("Pack my box with five dozen liquor jugs, 2026.")}},
        {"rus",
         {QStringLiteral("Съешь же ещё этих мягких французских булок,"),
          QStringLiteral("да выпей чаю. Широкая электрификация губерний.")}},
        {"deu",
         {QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den"),
          QStringLiteral("großen Sylter Deich. Fix, Schwyz! quäkt Jürgen.")}}};
    return all;
}

// Each table row holds one cell per entry, so std::size(sizes), five, is the row stride.
const int sizes[] = {10, 12, 14, 18, 24};

// The lowest character accuracy a cell of the table may show, and the
// lowest mean of a language on a background.
constexpr double cellFloor = 0.75;
// Applies to the mean of the five sizes for one language on one background.
constexpr double meanFloor = 0.90;

} // namespace

class TextRecognitionTest : public QObject {
    Q_OBJECT

private slots:
    // 3 languages × 2 backgrounds × 5 sizes give 30 cells. All are read, then printed as one
    // table, and every cell or mean below its floor is reported together.
    void accuracyTable()
    {
        // The input is held by pointer into samples(); the worker fills accuracy and read.
        struct Cell {
            const Sample* sample;
            int size;
            Background background;
            double accuracy = 0;
            QString read;
        };
        // Size is the innermost loop, so cells [row, row + 5) share one language and one
        // background. The table loop relies on this order.
        QVector<Cell> cells;
        for (const Sample& sample : samples())
            for (const Background background : {Background::Plain, Background::Busy})
                for (const int size : sizes)
                    cells.append({&sample, size, background, 0, QString()});
        // Each reading is independent: two at a time.
        QThreadPool::globalInstance()->setMaxThreadCount(2);
        // blockingMap returns only when every cell is done. Each call writes only its own cell, so
        // no locking is needed.
        QtConcurrent::blockingMap(cells, [](Cell& cell) {
            const QImage picture =
                TextPictures::text(cell.sample->lines, cell.size, cell.background);
            const QStringList languages{QLatin1String(cell.sample->language)};
            cell.read = TextRecognition::run(picture, languages).text;
            // The expected text is both lines joined by one space, scored against whatever was
            // read.
            cell.accuracy = TextPictures::characterAccuracy(
                cell.sample->lines.join(QLatin1Char(' ')), cell.read);
        });

        QString table = QStringLiteral("\nlanguage background ");
        // Width 5 right-aligns each header: 10 gives "   10px ".
        for (const int size : sizes)
            table += QStringLiteral("%1px ").arg(size, 5);
        table += QStringLiteral("  mean\n");
        QStringList failures;
        // Steps one row of five cells at a time.
        for (int row = 0; row < cells.size(); row += int(std::size(sizes))) {
            const Cell& first = cells[row];
            // Negative widths left-align: the language is padded to 8 characters and the
            // background to 10.
            table += QStringLiteral("%1 %2 ")
                         .arg(QLatin1String(first.sample->language), -8)
                         .arg(first.background == Background::Plain ? QStringLiteral("plain")
                                                                    : QStringLiteral("busy"),
                              -10);
            double sum = 0;
            for (int i = 0; i < int(std::size(sizes)); ++i) {
                const Cell& cell = cells[row + i];
                sum += cell.accuracy;
                // For example 0.987 prints as " 98.7%", six wide with one decimal.
                table += QStringLiteral("%1% ").arg(cell.accuracy * 100, 6, 'f', 1);
                // A weak cell is recorded with what was read, and the loop goes on, so the table
                // stays complete.
                if (cell.accuracy < cellFloor)
                    failures << QStringLiteral("%1 %2px read as: %3")
                                    .arg(QLatin1String(cell.sample->language))
                                    .arg(cell.size)
                                    .arg(cell.read);
            }
            // For example 0.90, 0.95, 1, 1 and 1 sum to 4.85, a mean of 0.97, which passes.
            const double mean = sum / double(std::size(sizes));
            table += QStringLiteral("%1%\n").arg(mean * 100, 6, 'f', 1);
            if (mean < meanFloor)
                failures << QStringLiteral("%1 mean %2")
                                .arg(QLatin1String(first.sample->language))
                                .arg(mean);
        }
        // Printed even when every check passes.
        qInfo().noquote() << table;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    void lightTextOnDarkGrounds_data()
    {
        // Backgrounds are stored as ints and cast back to Background in the test.
        QTest::addColumn<QList<int>>("grounds"); // stacked top to bottom
        QTest::addColumn<int>("size");
        const int dark = int(Background::Dark), slide = int(Background::Slide),
                  plain = int(Background::Plain);
        // Six single-ground rows, for dark and slide at each of 12, 16 and 24 px.
        for (const int size : {12, 16, 24}) {
            QTest::addRow("dark theme %dpx", size) << QList<int>{dark} << size;
            QTest::addRow("slide %dpx", size) << QList<int>{slide} << size;
        }
        // Two stacked grounds, so light and dark text share one picture.
        QTest::newRow("page above a dark panel") << QList<int>{plain, dark} << 14;
        QTest::newRow("slide above a page") << QList<int>{slide, plain} << 18;
    }

    void lightTextOnDarkGrounds()
    {
        QFETCH(QList<int>, grounds);
        QFETCH(int, size);
        // The English sample is used for every row.
        const QStringList lines = samples().first().lines;
        // Each area a pane of six lines, in another order than the one
        // before, with room to the right as a window has.
        QList<QStringList> words;
        int width = 0;
        for (int i = 0; i < grounds.size(); ++i) {
            // Odd-numbered areas swap the two lines, so neighbouring panes differ in order.
            const QStringList pair = i % 2 ? QStringList{lines.last(), lines.first()} : lines;
            // The pair repeated three times gives six lines.
            words << pair + pair + pair;
            // Every area gets the width of the widest pane, measured on a plain ground.
            width =
                std::max(width, TextPictures::text(words.last(), size, Background::Plain).width());
        }
        // 300 px of empty room on the right of every pane.
        width += 300;
        QList<QImage> areas;
        QStringList expected;
        int height = 0;
        for (int i = 0; i < grounds.size(); ++i) {
            areas << TextPictures::text(words.at(i), size, Background(grounds.at(i)), width);
            height += areas.last().height();
            // The expected text follows the areas from top to bottom.
            expected << words.at(i);
        }
        QImage picture(width, height, QImage::Format_RGB32);
        QPainter painter(&picture);
        int y = 0;
        for (const QImage& area : areas) {
            painter.drawImage(0, y, area);
            y += area.height();
        }
        painter.end();

        const QString read = TextRecognition::run(picture, {QStringLiteral("eng")}).text;
        const double accuracy =
            TextPictures::characterAccuracy(expected.join(QLatin1Char(' ')), read);
        // 90% for the whole picture, not per pane.
        QVERIFY2(accuracy >= 0.90,
                 qPrintable(QStringLiteral("%1 % read as: %2").arg(accuracy * 100).arg(read)));
    }

    void qrCodes_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The query's '?' and '&' must survive decoding unchanged.
        QTest::newRow("address") << QByteArray("https://example.org/zorvane?from=qr&n=1");
        // Cyrillic, Latin letters with umlauts, a symbol and CJK check that the code's bytes are
        // decoded as UTF-8.
        QTest::newRow("utf-8 text") << QStringLiteral("Привет, Grüße aus Köln! ✓ 日本").toUtf8();
    }

    void qrCodes()
    {
        QFETCH(QByteArray, data);
        // The second argument is pixels per module: 3 here, 1 below.
        const QImage code = TextPictures::qrCode(data, 3);
        QVERIFY(!code.isNull());
        // Exactly one code, and its text must match the data.
        QCOMPARE(CodeReader::read(code), QStringList{QString::fromUtf8(data)});
        // On a screen, smaller: one pixel a module.
        QCOMPARE(CodeReader::read(TextPictures::qrCode(data, 1)),
                 QStringList{QString::fromUtf8(data)});
        const RecognitionResult result = TextRecognition::run(code, {QStringLiteral("eng")});
        QCOMPARE(result.codes, QStringList{QString::fromUtf8(data)});
        // Language data is installed here, so a picture with only a code is no error.
        QVERIFY(result.error.isEmpty());
        // combined() puts the code first, on a line of its own.
        QCOMPARE(result.combined().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(data));
        // A link is offered only for the address row.
        QCOMPARE(result.link().isValid(), data.startsWith("https://"));
    }

    void regionWithCodeAndText()
    {
        const QImage words = TextPictures::text(
            {QStringLiteral("Scan the code to open the project page.")}, 16, Background::Plain);
        const QImage code = TextPictures::qrCode("https://example.org/project", 3);
        // The picture is as tall as the taller part; the text is centred vertically beside the
        // code.
        QImage region(words.width() + code.width(), std::max(words.height(), code.height()),
                      QImage::Format_RGB32);
        region.fill(Qt::white);
        QPainter painter(&region);
        painter.drawImage(0, (region.height() - words.height()) / 2, words);
        painter.drawImage(words.width(), 0, code);
        painter.end();

        const RecognitionResult result = TextRecognition::run(region, {QStringLiteral("eng")});
        QCOMPARE(result.codes, QStringList{QStringLiteral("https://example.org/project")});
        QVERIFY2(result.text.contains(QStringLiteral("open the project page")),
                 qPrintable(result.text));
        // The code comes first, then a newline, then the text.
        QVERIFY(result.combined().startsWith(QStringLiteral("https://example.org/project\n")));
        QCOMPARE(result.link(), QUrl(QStringLiteral("https://example.org/project")));
    }

    void onlyWebAddressesAreOffered_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("offered");
        QTest::newRow("https") << "https://example.org/a?b=c" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("command") << "x-scheme-handler:run" << false;
        QTest::newRow("plain text") << "hello world" << false;
    }

    void onlyWebAddressesAreOffered()
    {
        QFETCH(QString, code);
        QFETCH(bool, offered);
        // Only codes is set, so link() is judged on the code text alone, with no reading.
        RecognitionResult result;
        result.codes = QStringList{code};
        // Only http and https addresses are offered; file, javascript, other schemes and plain
        // text are not.
        QCOMPARE(result.link().isValid(), offered);
    }

    void defaultLanguagesFollowTheInterface_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("en") << "en" << QStringList{"eng"};
        QTest::newRow("ru") << "ru" << QStringList{"rus", "eng"};
        QTest::newRow("de") << "de" << QStringList{"deu", "eng"};
        QTest::newRow("unknown") << "xx" << QStringList{"eng"};
    }

    void defaultLanguagesFollowTheInterface()
    {
        QFETCH(QString, interface);
        QFETCH(QStringList, codes);
        // The interface language's recognition code comes first, then English. "en" and unknown
        // codes such as "xx" give English alone.
        QCOMPARE(RecognitionLanguages::defaultChoice(interface), codes);
    }

    void installedLanguages()
    {
        const QStringList installed = RecognitionLanguages::installed();
        for (const char* code : {"eng", "rus", "deu"})
            QVERIFY2(installed.contains(QLatin1String(code)), qPrintable(installed.join(' ')));
        // osd data is not offered as a language.
        QVERIFY(!installed.contains(QStringLiteral("osd")));
    }

    void missingLanguageData()
    {
        QTemporaryDir empty;
        // An empty directory, so no language data is found.
        qputenv("TESSDATA_PREFIX", QFile::encodeName(empty.path()));
        const QImage picture =
            TextPictures::text({QStringLiteral("Nothing to read here")}, 18, Background::Plain);
        const RecognitionResult result = TextRecognition::run(picture, {QStringLiteral("eng")});
        QVERIFY(result.text.isEmpty());
        // The error names the package that provides the missing data.
        QVERIFY2(result.error.contains(QStringLiteral("tesseract-ocr-eng")),
                 qPrintable(result.error));

        // Codes need no language data.
        const RecognitionResult code =
            TextRecognition::run(TextPictures::qrCode("ABC-123"), {QStringLiteral("eng")});
        QCOMPARE(code.codes, QStringList{QStringLiteral("ABC-123")});
        // The code is still read, yet the missing text data is still reported.
        QVERIFY(!code.error.isEmpty());

        // Data for one language only: a choice without it names its package.
        QFile::copy(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata"),
                    empty.filePath(QStringLiteral("eng.traineddata")));
        QString error;
        // Languages without data are dropped: with only eng present, rus goes.
        QCOMPARE(
            RecognitionLanguages::usable({QStringLiteral("rus"), QStringLiteral("eng")}, &error),
            QStringList{QStringLiteral("eng")});
        // When nothing is usable the list is empty, and the error names the missing language's
        // package.
        QVERIFY(RecognitionLanguages::usable({QStringLiteral("deu")}, &error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("tesseract-ocr-deu")), qPrintable(error));
        qunsetenv("TESSDATA_PREFIX");
    }

    void emptyOrTinyPictureIsAnError()
    {
        // A null picture and a 2×2 one both give an error instead of an empty reading.
        QVERIFY(!TextRecognition::run(QImage(), {QStringLiteral("eng")}).error.isEmpty());
        QImage dot(2, 2, QImage::Format_RGB32);
        dot.fill(Qt::white);
        QVERIFY(!TextRecognition::run(dot, {QStringLiteral("eng")}).error.isEmpty());
    }
};

QTEST_MAIN(TextRecognitionTest)
#include "tst_textrecognition.moc"
