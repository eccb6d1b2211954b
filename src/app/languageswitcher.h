// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// The interface language: the translation named by the "language_file"
// setting, loaded from languages/ beside the program, and Qt's own texts
// (file, colour and message-box dialogs) in the same language where the
// system has Qt's translations.
//
// The language the program started in stays installed under the chosen
// one, so a text the chosen file lacks is shown in the start-up language.
// A chosen file that cannot be read changes nothing: the language in use
// and its setting stay.
class LanguageSwitcher : public QObject {
    Q_OBJECT
public:
    // folder holds the .qm files; empty: languages/ beside the program.
    explicit LanguageSwitcher(QObject* parent = nullptr, const QString& folder = QString());

    // Loads and installs the stored language; false when its file cannot be
    // read (then the language in use stays).
    bool install();

public slots:
    // Replaces the language with the stored one; every window re-translates.
    // A file that cannot be read is refused with a message.
    void changeLang();

signals:
    void analyticsEvent(const QString& params);
    // The stored language file could not be read; the setting went back to
    // the language in use.
    void languageRefused(const QString& fileName);

private:
    void installQtTranslations(const QString& code);

    QString folder;
    QTranslator* startupTranslator;
    QTranslator* translator = nullptr;
    QTranslator* qtTranslator;
    bool started = false;
    // The file and code in use, put back when a new one is refused.
    QString inUseFile;
    QString inUseCode;
};
