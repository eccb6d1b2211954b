// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTranslator;

// The interface language: the translation named by the "language_file"
// setting, loaded from languages/ beside the program, and Qt's own texts
// (file, colour and message-box dialogs) in the same language where the
// system has Qt's translations.
class LanguageSwitcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageSwitcher(QObject* parent = nullptr);

    // Loads and installs the stored language; false when its file is missing.
    bool install();

public slots:
    // Replaces the language with the stored one; every window re-translates.
    void changeLang();

signals:
    void analyticsEvent(const QString& params);

private:
    QTranslator* translator;
    QTranslator* qtTranslator;
};
