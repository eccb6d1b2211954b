// SPDX-License-Identifier: GPL-3.0-or-later
// The names saved pictures get: every field of the pattern, unsafe window
// titles, names already taken, lengths past what a file system takes.
#include "core/filenamepattern.h"

#include <QtTest>

namespace {

const FileNamePattern::Fields fields{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)),
                                     QStringLiteral("Report - Editor"), QSize(640, 480)};

} // namespace

class TestFileNamePattern : public QObject {
    Q_OBJECT
private slots:
    void expands_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("default") << "screenshot{n}"
                                 << "" << 3 << "screenshot3.png";
        QTest::newRow("date and time") << "%Y-%m-%d_%H-%M-%S"
                                       << "" << 1 << "2026-03-07_09-05-02.png";
        QTest::newRow("percent and unknown fields") << "100%% %q {x} {n"
                                                    << "" << 1 << "100% %q {x} {n.png";
        QTest::newRow("size and counter") << "{w}x{h}-{n}"
                                          << "" << 12 << "640x480-12.png";
        QTest::newRow("title") << "{title}"
                               << "Report - Editor" << 1 << "Report - Editor.png";
        QTest::newRow("unsafe title") << "{title}"
                                      << "a/b:c*?" << 1 << "a_b_c__.png";
        QTest::newRow("backslash quotes pipes") << "x {title}"
                                                << "\\\"<>|" << 1 << "x _____.png";
        QTest::newRow("dot dot") << "shot {title}"
                                 << ".." << 1 << "shot.png";
        QTest::newRow("dot dot alone gives no name") << "{title}"
                                                     << ".." << 1 << "";
        QTest::newRow("hidden title") << "{title}"
                                      << "..profile" << 1 << "profile.png";
        QTest::newRow("control characters") << "{title}"
                                            << QStringLiteral("a\tb\x01"
                                                              "c\x7f")
                                            << 1 << "a b_c_.png";
        QTest::newRow("bidi override")
            << "{title}" << QString::fromUtf8("ab\u202Egnp.exe") << 1 << "ab_gnp.exe.png";
        QTest::newRow("unknown title") << "shot_{title}_{n}"
                                       << "" << 2 << "shot__2.png";
        QTest::newRow("long title cut")
            << "{title}" << QString(300, QLatin1Char('x')) << 1
            << QString(FileNamePattern::maxTitleLength, QLatin1Char('x')) + ".png";
        QTest::newRow("slash in pattern") << "a/{n}"
                                          << "" << 1 << "";
        QTest::newRow("empty pattern") << "  "
                                       << "" << 1 << "";
    }

    void expands()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, title);
        QFETCH(int, n);
        QFETCH(QString, name);
        FileNamePattern::Fields f = fields;
        f.title = title;
        const QString got = FileNamePattern(pattern).name(f, QStringLiteral("png"), n);
        QCOMPARE(got, name);
        QCOMPARE(FileNamePattern(pattern).problem().isEmpty(),
                 !pattern.contains('/') && !pattern.trimmed().isEmpty());
    }

    // Four-byte characters in a title near the byte limit: the name stays
    // within 255 bytes and never ends in half a character.
    void longNamesFitTheFileSystem()
    {
        FileNamePattern::Fields f = fields;
        f.title = QString::fromUtf8("\U0001F600").repeated(100);
        const FileNamePattern pattern(QString(200, QLatin1Char('p')) + QStringLiteral("{title}"));
        const QString name = pattern.name(f, QStringLiteral("webp"));
        QVERIFY(!name.isEmpty());
        QVERIFY(name.toUtf8().size() <= FileNamePattern::maxNameBytes);
        QVERIFY(name.endsWith(QLatin1String(".webp")));
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
        QVERIFY(name.contains(QString::fromUtf8("\U0001F600")));
        // A pattern that alone is too long names nothing.
        QVERIFY(!FileNamePattern(QString(300, QLatin1Char('p'))).problem().isEmpty());
    }

    void takenNamesAreSkipped()
    {
        QSet<QString> taken{"screenshot1.png", "screenshot2.png", "screenshot4.png"};
        const auto isTaken = [&taken](const QString& n) { return taken.contains(n); };
        const FileNamePattern counted(QStringLiteral("screenshot{n}"));
        QCOMPARE(counted.firstFree(fields, "png", isTaken, 301, true), "screenshot3.png");
        taken << "screenshot3.png";
        QCOMPARE(counted.firstFree(fields, "png", isTaken, 301, true), "screenshot5.png");
        // All taken: the dialog's proposal is the last; a save without a
        // dialog gets none.
        QCOMPARE(counted.firstFree(fields, "png", isTaken, 4, true), "screenshot4.png");
        QCOMPARE(counted.firstFree(fields, "png", isTaken, 4, false), QString());
        // Without {n} there is one name.
        const FileNamePattern fixed(QStringLiteral("screenshot1"));
        QCOMPARE(fixed.firstFree(fields, "png", isTaken, 301, false), QString());
        QCOMPARE(fixed.firstFree(fields, "jpg", isTaken, 301, false), "screenshot1.jpg");
    }
};

QTEST_GUILESS_MAIN(TestFileNamePattern)
#include "tst_filenamepattern.moc"
