// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <functional>

// The names saved pictures get, from a pattern such as "screenshot{n}" or
// "%Y-%m-%d_%H-%M-%S_{title}":
//   %Y %m %d %H %M %S  year, month, day, hour, minute, second (zero-padded);
//                      %% is a percent sign
//   {title}  the captured window's title made safe for a file name (empty
//            when not known)
//   {w} {h}  the picture's width and height
//   {n}      a counter from 1 that skips names already taken
// Anything else is kept as written. A pure class: the file system is only
// asked whether a name is taken.
class FileNamePattern {
public:
    static constexpr int maxTitleLength = 60;
    // A file name's limit on Linux file systems, in bytes.
    static constexpr int maxNameBytes = 255;

    struct Fields {
        QDateTime time;
        QString title;
        QSize size;
    };
    using Taken = std::function<bool(const QString& fileName)>;

    explicit FileNamePattern(const QString& pattern);

    // Why the pattern cannot name files (a "/", a control character, an
    // empty or dot-only name); empty when it can.
    QString problem() const;
    bool hasCounter() const;

    // The file name (suffix added) for counter value n; empty when it is
    // not a valid name (see problem()).
    QString name(const Fields& fields, const QString& suffix, int n = 1) const;
    // The first name for n = 1, 2, ... up to limit that is not taken. When
    // every one is taken: the one for limit if lastWhenTaken, else empty.
    // Without {n} the one name, or empty when it is taken and not
    // lastWhenTaken.
    QString firstFree(const Fields& fields, const QString& suffix, const Taken& taken, int limit,
                      bool lastWhenTaken) const;

    // A window title as a part of a file name: path separators, characters
    // other systems refuse and control characters become "_", leading dots
    // go, cut to maxTitleLength characters.
    static QString safeTitle(const QString& title);

private:
    QString expand(const Fields& fields, const QString& title, int n) const;

    QString pattern;
};
