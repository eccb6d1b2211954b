// SPDX-License-Identifier: GPL-3.0-or-later
// Times JsonText::parse on one object of N keys (descending, ascending and
// shuffled order) and on an array of N small objects. Prints figures; never
// fails a run.
//   jsontext_bench [keys...]   (default: 100000 300000)
#include "core/jsontext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

// Keys are "k" plus the number zero-padded to seven digits, so text order follows number order;
// each value is the entry's position, e.g. order {2,0} gives {"k0000002":0,"k0000000":1}.
QByteArray objectText(const QVector<int>& order)
{
    QByteArray text = "{";
    // Only an estimate; entries with longer values grow the buffer past it.
    text.reserve(order.size() * 16);
    for (int i = 0; i < order.size(); ++i) {
        if (i)
            text += ',';
        text += "\"k" + QByteArray::number(order.at(i)).rightJustified(7, '0') +
                "\":" + QByteArray::number(i);
    }
    return text + "}";
}

QByteArray arrayText(int count)
{
    QByteArray text = "[";
    text.reserve(count * 16);
    for (int i = 0; i < count; ++i)
        text += QByteArray(i ? "," : "") + "{\"n\":" + QByteArray::number(i) + "}";
    return text + "]";
}

// Only the parse is timed; a top-level count other than expected is flagged in the printed line,
// not treated as a failure.
void time(const char* what, int count, const QByteArray& text, int expected)
{
    QElapsedTimer clock;
    clock.start();
    const QJsonDocument doc = JsonText::parse(text);
    const qint64 ms = clock.elapsed();
    // Anything that is not an object is counted by its array size.
    const int size = doc.isObject() ? doc.object().size() : doc.array().size();
    std::printf("%-12s %8d keys %7.1f MB %9lld ms%s\n", what, count, text.size() / 1e6,
                static_cast<long long>(ms), size == expected ? "" : "  (wrong size)");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    // An argument that is not a number counts as 0 keys.
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {100000, 300000};
    for (const int n : counts) {
        QVector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        time("ascending", n, objectText(order), n);
        // The global generator is seeded differently each run, so the shuffled order changes from
        // run to run.
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        time("shuffled", n, objectText(order), n);
        // The descending order comes from sorting the shuffled vector.
        std::sort(order.begin(), order.end(), std::greater<int>());
        time("descending", n, objectText(order), n);
        time("array", n, arrayText(n), n);
    }
    return 0;
}
