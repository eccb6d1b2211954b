// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

// What was read from a picture: the texts of its QR and bar codes, the
// recognised text, or why nothing could be read.
struct RecognitionResult {
    QStringList codes;
    QString text;
    // Set when recognition could not run (no language data, a bad picture).
    QString error;
    bool cancelled = false;

    bool isEmpty() const { return codes.isEmpty() && text.trimmed().isEmpty(); }
    // The codes first, one a line, then the text.
    QString combined() const;
    // The first code that holds a web address; empty when none does.
    QUrl link() const;
};

Q_DECLARE_METATYPE(RecognitionResult)
