// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text from outside read into Qt's types: what Qt's own parser accepts
// reads the same, a repeated key keeps its last value without losing the
// replaced object's memory (the sanitized build checks that at exit), and
// what is not one JSON value reads as a null document.
#include "core/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Members "k0000":[0] .. in ascending (step 1) or descending (step -1) order.
static QByteArray members(int count, int step)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i) {
        const int n = step > 0 ? i : count - 1 - i;
        list << "\"k" + QByteArray::number(n).rightJustified(4, '0') + "\":[" +
                    QByteArray::number(n) + "]";
    }
    return list.join(',');
}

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
        // Members are gathered and sorted once per object: the order they
        // arrive in, at every depth, must not change what is read.
        QTest::newRow("descending keys") << "{" + members(3000, -1) + "}" << QByteArray();
        QTest::newRow("descending keys, nested")
            << "{\"z\":{" + members(500, -1) + "},\"y\":[{" + members(300, -1) + "},{" +
                   members(2, 1) + "}],\"a\":{}}"
            << QByteArray();
        QTest::newRow("keys beyond ASCII")
            << QByteArray("{\"\xef\xbf\xbd\":2,\"\xee\x80\x80\":3,"
                          "\"\xd0\xb6\":4,\"\xc3\xbc\":5,\"z\":6,\"Z\":7,\"\":8,\"a\\u0000\":9,"
                          "\"a\":10}")
            << QByteArray();
        QTest::newRow("repeated keys among many")
            << "{\"m\":1," + members(200, -1) + ",\"m\":{\"n\":2}," + members(100, 1) +
                   ",\"m\":[3]}"
            << "{" + members(200, -1) + ",\"m\":[3]}";
        QTest::newRow("repeated key last read wins")
            << QByteArray("{\"b\":1,\"a\":2,\"b\":3,\"a\":4,\"b\":5,\"c\":{\"b\":6,\"b\":7}}")
            << QByteArray("{\"a\":4,\"b\":5,\"c\":{\"b\":7}}");
    }
    void readsAsQtDoes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, same);
        const QJsonDocument ours = JsonText::parse(text);
        const QJsonDocument qts = QJsonDocument::fromJson(same.isNull() ? text : same);
        QVERIFY(!ours.isNull());
        QCOMPARE(ours, qts);
        if (ours.isObject())
            QCOMPARE(ours.object().keys(), qts.object().keys());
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

    // Qt's own parser orders keys beyond the BMP by code point, while
    // QJsonObject looks keys up by UTF-16 unit: each key read must be found.
    void everyKeyIsFound()
    {
        const QStringList keys = {
            QString::fromUtf8("\xf0\x9f\x98\x80"), QString(QChar(0xe000)), QString(QChar(0xfffd)),
            QString::fromUtf8("\xd0\xb6"),         QStringLiteral("z"),    QString()};
        QByteArray text = "{";
        for (int i = 0; i < keys.size(); ++i)
            text += (i ? "," : "") +
                    QJsonDocument(QJsonArray{keys.at(i)})
                        .toJson(QJsonDocument::Compact)
                        .mid(1)
                        .chopped(1) +
                    ":" + QByteArray::number(i);
        const QJsonObject o = JsonText::parse(text + "}").object();
        QCOMPARE(o.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(o.value(keys.at(i)).toInt(-1), i);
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
