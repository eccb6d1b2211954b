// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Builds Qt values as the parser reports them: each object or array is
// complete before it goes into its parent, so nothing is copied twice.
// QJsonObject keeps its keys sorted and moves the later ones up at each
// insertion, so an object's members are gathered first, sorted once and
// inserted in ascending order, each at the end: keys that arrive in
// descending order no longer cost quadratic time.
class QtJsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    QJsonValue root;
    bool failed = false;
    QString why;
    qint64 where = 0;

    bool null() override { return add(QJsonValue(QJsonValue::Null)); }
    bool boolean(bool v) override { return add(QJsonValue(v)); }
    // Integers as Qt holds them outside its parser: exact up to 2^53 (no
    // answer or file of ours goes beyond), then to a double's precision.
    bool number_integer(number_integer_t v) override { return add(QJsonValue(qint64(v))); }
    bool number_unsigned(number_unsigned_t v) override
    {
        return v <= number_unsigned_t(std::numeric_limits<qint64>::max())
                   ? add(QJsonValue(qint64(v)))
                   : add(QJsonValue(double(v)));
    }
    bool number_float(number_float_t v, const string_t&) override
    {
        return std::isfinite(v) && add(QJsonValue(v));
    }
    bool string(string_t& v) override { return add(QJsonValue(text(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& v) override
    {
        frames.last().key = text(v);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override
    {
        failed = true;
        why = QString::fromUtf8(e.what());
        where = qint64(position);
        return false;
    }

private:
    struct Member {
        QString key;
        QJsonValue value;
    };
    struct Frame {
        bool isObject = false;
        QVector<Member> members;
        QJsonArray array;
        QString key;
    };
    QVector<Frame> frames;

    static QString text(const string_t& v) { return QString::fromUtf8(v.data(), int(v.size())); }
    bool add(const QJsonValue& v)
    {
        if (frames.isEmpty()) {
            root = v;
            return true;
        }
        Frame& top = frames.last();
        if (top.isObject)
            top.members.append({std::move(top.key), v});
        else
            top.array.append(v);
        return true;
    }
    bool open(bool isObject)
    {
        if (frames.size() >= JsonText::maxDepth)
            return false;
        frames.append(Frame{isObject, {}, {}, {}});
        return true;
    }
    bool close()
    {
        Frame done = std::move(frames.last());
        frames.removeLast();
        return add(done.isObject ? QJsonValue(object(done.members)) : QJsonValue(done.array));
    }
    // A repeated key keeps its last value: the sort is stable, so of equal
    // keys the last one read comes last and the others are skipped.
    static QJsonObject object(QVector<Member>& members)
    {
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        QJsonObject o;
        for (int i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members.at(i + 1).key == members.at(i).key)
                continue;
            o.insert(members.at(i).key, members.at(i).value);
        }
        return o;
    }
};
} // namespace

QJsonDocument JsonText::parse(const QByteArray& text, QString* error, qint64* offset)
{
    QtJsonBuilder builder;
    const bool ok = nlohmann::json::sax_parse(text.constData(), text.constData() + text.size(),
                                              &builder, nlohmann::json::input_format_t::json, true);
    const auto refuse = [&](const QString& why, qint64 where) {
        if (error)
            *error = why;
        if (offset)
            *offset = where;
        return QJsonDocument();
    };
    if (!ok || builder.failed)
        return refuse(builder.failed ? builder.why : QStringLiteral("nested too deeply"),
                      builder.where);
    if (builder.root.isObject())
        return QJsonDocument(builder.root.toObject());
    if (builder.root.isArray())
        return QJsonDocument(builder.root.toArray());
    return refuse(QStringLiteral("not an object or an array"), 0);
}
