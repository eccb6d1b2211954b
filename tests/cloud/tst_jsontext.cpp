// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text from outside read into Qt's types: what Qt's own parser accepts
// reads the same, a repeated key keeps its last value without losing the
// replaced object's memory (the sanitized build checks that at exit), and
// what is not one JSON value reads as a null document.
#include "core/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

class JsonTextTest : public QObject {
    Q_OBJECT
private slots:
    void readsAsQtDoes_data()
    {
        // Read by Qt's parser too, unless a text without repeated keys,
        // which Qt reads without loss, stands for it.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("same");
        QTest::newRow("object") << QByteArray(
                                       "{\"a\":1,\"b\":[true,null,\"x\"],\"c\":{\"d\":-2.5}}")
                                << QByteArray();
        QTest::newRow("array with spaces")
            << QByteArray(" \n[1, 2 ,{\"k\":\"v\"}]\t") << QByteArray();
        QTest::newRow("escapes") << QByteArray("[\"\\u00fc\\n\\\"\\\\\\/\", \"\\ud83d\\ude00\"]")
                                 << QByteArray();
        QTest::newRow("byte order mark")
            << QByteArray("\xef\xbb\xbf{\"a\":\"\xc3\xbc\"}") << QByteArray();
        QTest::newRow("large numbers") << QByteArray("[9007199254740992, -9007199254740992, "
                                                     "18446744073709551615, 1e300, 0.1]")
                                       << QByteArray();
        QTest::newRow("repeated keys")
            << QByteArray("{\"a\":{\"x\":1},\"b\":2,\"a\":[3],\"b\":{\"y\":4}}")
            << QByteArray("{\"a\":[3],\"b\":{\"y\":4}}");
        QTest::newRow("repeated nested")
            << QByteArray(
                   "[{\"data\":{\"m\":\"1\",\"m\":{\"n\":[1]}},\"data\":{\"MessageBox\":\"2\"}}]")
            << QByteArray("[{\"data\":{\"MessageBox\":\"2\"}}]");
        QTest::newRow("empty containers") << QByteArray("[{},[],{\"a\":[]}]") << QByteArray();
    }
    void readsAsQtDoes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, same);
        const QJsonDocument ours = JsonText::parse(text);
        const QJsonDocument qts = QJsonDocument::fromJson(same.isNull() ? text : same);
        QVERIFY(!ours.isNull());
        QCOMPARE(ours, qts);
    }

    void repeatedKeyKeepsTheLastValue()
    {
        const QJsonObject o =
            JsonText::parse("{\"a\":{\"x\":1},\"a\":\"last\",\"b\":[1],\"b\":{\"c\":true}}")
                .object();
        QCOMPARE(o.size(), 2);
        QCOMPARE(o.value("a").toString(), QStringLiteral("last"));
        QCOMPARE(o.value("b").toObject().value("c").toBool(), true);
    }

    void stringsKeepNulAndNonAscii()
    {
        const QJsonArray a = JsonText::parse("[\"a\\u0000b\", \"\xd0\xb6\"]").array();
        QCOMPARE(a.at(0).toString(), QString::fromUtf8("a\0b", 3));
        QCOMPARE(a.at(1).toString(), QString::fromUtf8("\xd0\xb6"));
    }

    void notOneJsonValueIsNull_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bare number") << QByteArray("1");
        QTest::newRow("bare string") << QByteArray("\"s\"");
        QTest::newRow("trailing text") << QByteArray("{} x");
        QTest::newRow("two values") << QByteArray("[1][2]");
        QTest::newRow("unclosed") << QByteArray("{\"a\":[1,2}");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("invalid utf-8") << QByteArray("[\"\xc3\x28\"]");
        QTest::newRow("lone surrogate escape") << QByteArray("[\"\\ud800\"]");
        QTest::newRow("html") << QByteArray("<html><body>502</body></html>");
        QTest::newRow("too deep") << QByteArray(JsonText::maxDepth + 1, '[') +
                                         QByteArray(JsonText::maxDepth + 1, ']');
        QTest::newRow("very deep") << QByteArray(200000, '[');
    }
    void notOneJsonValueIsNull()
    {
        QFETCH(QByteArray, text);
        QVERIFY(JsonText::parse(text).isNull());
    }

    void deepestAllowedNesting()
    {
        const QByteArray text =
            QByteArray(JsonText::maxDepth, '[') + QByteArray(JsonText::maxDepth, ']');
        QVERIFY(JsonText::parse(text).isArray());
    }
};

QTEST_GUILESS_MAIN(JsonTextTest)
#include "tst_jsontext.moc"
