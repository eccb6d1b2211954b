// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/desktopshortcuts.h"

#include "core/appsettings.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace DesktopShortcuts {

namespace {

// Schema holding the list of custom-keybinding paths; each listed path is an instance of the
// relocatable entry schema on the next line, which gsettings addresses as schema, a colon, then
// the path.
const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString entrySchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
// Every path written here starts with this prefix, then a binding id and a slash, e.g.
// .../custom-keybindings/zorvane-region/; isOurs tells these entries from the user's own by this
// prefix alone.
const QString pathBase =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/zorvane-");

// Gives the first word of each command: the given program when not empty; otherwise the bare name
// zorvane when the running executable has another name, else the executable's full path, quoted
// only when it holds a character outside letters, digits and _./-.
QString programName(const QString& program)
{
    if (!program.isEmpty())
        return program;
    // The launcher as started (an installed "zorvane" or one in a build
    // folder); quoted for the shell-like parsing both desktops do.
    const QString self = QCoreApplication::applicationFilePath();
    if (QFileInfo(self).fileName() != QLatin1String("zorvane"))
        return QStringLiteral("zorvane");
    if (!self.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_./-]"))))
        return self;
    // Shell-style single quoting: each ' becomes '\'' (close, escaped quote, reopen), so
    // /opt/it's/zorvane turns into '/opt/it'\''s/zorvane'.
    QString quoted = self;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A GVariant string literal.
QString variantString(const QString& text)
{
    // Backslashes are doubled before quotes are escaped; the other order would also double the
    // backslash just put before each quote. Example: a'b becomes 'a\'b'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Runs gsettings and waits up to 10 seconds. True only for a normal exit with code 0, and then
// output, when given, gets the trimmed standard output. On failure error, when given, gets a
// message if the program did not start, else the trimmed standard error, which can be empty.
bool gsettings(const QStringList& args, QString* output, QString* error)
{
    QProcess run;
    run.start(QStringLiteral("gsettings"), args);
    if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        if (error)
            *error = run.error() == QProcess::FailedToStart
                         ? QCoreApplication::translate("DesktopShortcuts",
                                                       "gsettings is not installed.")
                         : QString::fromLocal8Bit(run.readAllStandardError()).trimmed();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    return true;
}

bool readList(QStringList* paths, QString* error)
{
    QString text;
    if (!gsettings({QStringLiteral("get"), listSchema, QStringLiteral("custom-keybindings")},
                   &text, error))
        return false;
    paths->clear();
    // gsettings prints an array such as ['/a/', '/b/'], or @as [] when there is none; collecting
    // each quoted item gives the paths, and no paths for the empty form.
    const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (auto m = quoted.globalMatch(text); m.hasNext();)
        paths->append(m.next().captured(1));
    return true;
}

bool writeList(const QStringList& paths, QString* error)
{
    QStringList items;
    for (const QString& p : paths)
        items << variantString(p);
    // An empty list is written as the typed empty-array literal @as [] rather than a bare [].
    const QString value = items.isEmpty() ? QStringLiteral("@as []")
                                          : QLatin1Char('[') + items.join(QStringLiteral(", ")) +
                                                QLatin1Char(']');
    return gsettings({QStringLiteral("set"), listSchema, QStringLiteral("custom-keybindings"), value},
                     nullptr, error);
}

bool isOurs(const QString& path)
{
    return path.startsWith(pathBase);
}

// GNOME Shell's own screenshot keys (Print opens its screenshot tool): a
// key both want is GNOME's, so Zorvane's would never fire.
const QString shellSchema = QStringLiteral("org.gnome.shell.keybindings");
// The shell keys checked for accelerators that clash with Zorvane's; setShellKeysAside walks them
// and giveShellKeysBack restores only keys named here.
const char* const shellKeys[] = {"show-screenshot-ui", "screenshot", "screenshot-window"};

// One spelling for comparing accelerators ("<Ctrl>", "<Primary>", "<Control>").
QString sameKeys(QString accel)
{
    // Lower-casing first lets every spelling and case meet: <Primary>Print and <Control>print both
    // become <control>print.
    accel = accel.toLower();
    accel.replace(QLatin1String("<ctrl>"), QLatin1String("<control>"));
    accel.replace(QLatin1String("<primary>"), QLatin1String("<control>"));
    return accel;
}

// Returns the text between each pair of single quotes, e.g. ['Print', '<Shift>Print'] gives Print
// and <Shift>Print.
QStringList quotedItems(const QString& text)
{
    QStringList items;
    const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (auto m = quoted.globalMatch(text); m.hasNext();)
        items << m.next().captured(1);
    return items;
}

// Builds gsettings array text, quoting each item with variantString; no items give @as [].
QString arrayValue(const QStringList& items)
{
    if (items.isEmpty())
        return QStringLiteral("@as []");
    QStringList quoted;
    for (const QString& item : items)
        quoted << variantString(item);
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Takes the accelerators out of the shell's keys, keeping what was there
// to give it back later.
void setShellKeysAside(const QStringList& accelerators)
{
    // Compared in sameKeys spelling, so Zorvane's <Control>Print also matches a shell entry
    // written <Primary>Print.
    QSet<QString> wanted;
    for (const QString& a : accelerators)
        wanted << sameKeys(a);
    // The backup lives in the app settings as lines key=original value, one per shell key, so it
    // survives a restart until giveShellKeysBack.
    QStringList backup = AppSettings::text(Keys::gnomeFreedKeys).split(QLatin1Char('\n'),
                                                                      Qt::SkipEmptyParts);
    for (const char* key : shellKeys) {
        QString value;
        // A key that cannot be read is skipped; failures of the set below are ignored too.
        if (!gsettings({QStringLiteral("get"), shellSchema, QLatin1String(key)}, &value, nullptr))
            continue;
        const QStringList before = quotedItems(value);
        QStringList after;
        for (const QString& a : before)
            if (!wanted.contains(sameKeys(a)))
                after << a;
        // None of our accelerators was there: the key and its backup stay as they are.
        if (after == before)
            continue;
        // Only the first value seen for a key is kept: after a second add the shell value has
        // already lost our keys, and recording it would lose the user's original.
        if (!std::any_of(backup.cbegin(), backup.cend(), [key](const QString& line) {
                return line.startsWith(QLatin1String(key) + QLatin1Char('='));
            }))
            backup << QLatin1String(key) + QLatin1Char('=') + value;
        gsettings({QStringLiteral("set"), shellSchema, QLatin1String(key), arrayValue(after)},
                  nullptr, nullptr);
    }
    AppSettings::setValue(Keys::gnomeFreedKeys, backup.join(QLatin1Char('\n')));
}

void giveShellKeysBack()
{
    const QStringList backup =
        AppSettings::text(Keys::gnomeFreedKeys).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : backup) {
        // The key is the text before the first '='; lines naming no key of shellKeys are skipped,
        // so only those keys are ever set here.
        const QString key = line.section(QLatin1Char('='), 0, 0);
        if (std::none_of(std::begin(shellKeys), std::end(shellKeys),
                         [&](const char* k) { return key == QLatin1String(k); }))
            continue;
        // section from 1 keeps everything after the first '=', the value as gsettings printed it,
        // which is parsed into items and written back.
        gsettings({QStringLiteral("set"), shellSchema, key,
                   arrayValue(quotedItems(line.section(QLatin1Char('='), 1)))},
                  nullptr, nullptr);
    }
    // Clearing the backup lets a later add record the then-current shell values afresh.
    AppSettings::setValue(Keys::gnomeFreedKeys, QString());
}

} // namespace

Desktop current()
{
    // XDG_CURRENT_DESKTOP may list several names: ubuntu:GNOME gives ubuntu and gnome, which
    // counts as GNOME; otherwise the platform check picks wlroots or other.
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                                  .toLower()
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (names.contains(QLatin1String("gnome")))
        return Desktop::Gnome;
    return Platform::isWlroots() ? Desktop::Wlroots : Desktop::Other;
}

QVector<Binding> bindings(const QString& program)
{
    const QString zorvane = programName(program);
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("DesktopShortcuts", text);
    };
    // Keys are read from the settings at each call, so the result follows the current hotkeys; the
    // ids region, full and last end GNOME's paths.
    return {{QStringLiteral("region"), tr("Zorvane: capture a region"),
             zorvane + QStringLiteral(" --capture-region"), AppSettings::text(Keys::regionCapture)},
            {QStringLiteral("full"), tr("Zorvane: capture the full screen"),
             zorvane + QStringLiteral(" capture full"), AppSettings::text(Keys::fullScreenCapture)},
            {QStringLiteral("last"), tr("Zorvane: capture the last region"),
             zorvane + QStringLiteral(" capture last"), AppSettings::text(Keys::lastRegionCapture)}};
}

// Turns the first key of the sequence into GNOME's text: modifiers in the fixed order
// <Control><Shift><Alt><Super>, then the key name. Example: Ctrl+Shift+Print gives
// <Control><Shift>Print.
QString gnomeAccelerator(const QKeySequence& keys)
{
    if (keys.isEmpty())
        return QString();
    const int code = keys[0];
    QString out;
    if (code & Qt::ControlModifier)
        out += QStringLiteral("<Control>");
    if (code & Qt::ShiftModifier)
        out += QStringLiteral("<Shift>");
    if (code & Qt::AltModifier)
        out += QStringLiteral("<Alt>");
    if (code & Qt::MetaModifier)
        out += QStringLiteral("<Super>");
    // Clearing the modifier bits leaves the bare key code.
    const int key = code & ~int(Qt::KeyboardModifierMask);
    // X key names where Qt's text differs from them.
    switch (key) {
    case Qt::Key_Print:
        return out + QStringLiteral("Print");
    case Qt::Key_PageUp:
        return out + QStringLiteral("Page_Up");
    case Qt::Key_PageDown:
        return out + QStringLiteral("Page_Down");
    case Qt::Key_Escape:
        return out + QStringLiteral("Escape");
    case Qt::Key_Return:
        return out + QStringLiteral("Return");
    default:
        break;
    }
    // Other keys take Qt's portable name, e.g. F5 or A; a key Qt cannot name gives an empty
    // result, and no binding is made for it.
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    return name.isEmpty() ? QString() : out + name;
}

QStringList swayLines(const QString& program)
{
    QStringList lines;
    for (const Binding& b : bindings(program)) {
        // An empty or unreadable key text gives an empty sequence, and that binding is left out.
        const QKeySequence keys(b.keys, QKeySequence::PortableText);
        if (keys.isEmpty())
            continue;
        // sway's names: Ctrl, Shift, Mod1 (Alt), Mod4 (Super), X key names.
        QString accel = gnomeAccelerator(keys);
        // GNOME spelling to sway's: <Control><Shift>Print becomes Ctrl+Shift+Print, giving e.g.
        // bindsym Ctrl+Shift+Print exec zorvane capture full.
        accel.replace(QStringLiteral("<Control>"), QStringLiteral("Ctrl+"))
            .replace(QStringLiteral("<Shift>"), QStringLiteral("Shift+"))
            .replace(QStringLiteral("<Alt>"), QStringLiteral("Mod1+"))
            .replace(QStringLiteral("<Super>"), QStringLiteral("Mod4+"));
        lines << QStringLiteral("bindsym %1 exec %2").arg(accel, b.command);
    }
    return lines;
}

bool addToGnome(QString* error, const QString& program)
{
    QStringList paths;
    if (!readList(&paths, error))
        return false;
    // Earlier Zorvane entries leave the list first, so adding again replaces them while the user's
    // own paths stay.
    paths.erase(std::remove_if(paths.begin(), paths.end(), isOurs), paths.end());
    QStringList accelerators;
    for (const Binding& b : bindings(program))
        accelerators << gnomeAccelerator(QKeySequence(b.keys, QKeySequence::PortableText));
    // Bindings without a key convert to empty text and must not be taken from the shell.
    accelerators.removeAll(QString());
    // Shell keys are freed before entries are written, so a key such as Print reaches Zorvane's
    // entry and not GNOME's screenshot tool.
    setShellKeysAside(accelerators);
    for (const Binding& b : bindings(program)) {
        const QString accel = gnomeAccelerator(QKeySequence(b.keys, QKeySequence::PortableText));
        if (accel.isEmpty())
            continue;
        const QString path = pathBase + b.id + QLatin1Char('/');
        const QString schema = entrySchema + QLatin1Char(':') + path;
        // Name, command and binding are each written as a quoted GVariant string; the first
        // failure returns false with error set, before the list is rewritten.
        for (const auto& [key, value] : {std::pair<QString, QString>{QStringLiteral("name"), b.name},
                                         {QStringLiteral("command"), b.command},
                                         {QStringLiteral("binding"), accel}})
            if (!gsettings({QStringLiteral("set"), schema, key, variantString(value)}, nullptr,
                           error))
                return false;
        paths << path;
    }
    // The list is written last, once every entry has all three of its keys.
    return writeList(paths, error);
}

bool removeFromGnome(QString* error)
{
    QStringList paths;
    if (!readList(&paths, error))
        return false;
    // Our paths are kept aside so their entries can be reset after they leave the list.
    const QStringList ours = paths.filter(pathBase);
    paths.erase(std::remove_if(paths.begin(), paths.end(), isOurs), paths.end());
    // If the list cannot be written nothing else happens: shell keys stay set aside and the
    // entries keep their values.
    if (!writeList(paths, error))
        return false;
    // From here failures are ignored and the call reports success.
    giveShellKeysBack();
    for (const QString& path : ours)
        for (const char* key : {"name", "command", "binding"})
            gsettings({QStringLiteral("reset"), entrySchema + QLatin1Char(':') + path,
                       QLatin1String(key)},
                      nullptr, nullptr);
    return true;
}

bool inGnome()
{
    QStringList paths;
    // False both when no entry of ours is listed and when gsettings cannot be run.
    return readList(&paths, nullptr) && std::any_of(paths.cbegin(), paths.cend(), isOurs);
}

} // namespace DesktopShortcuts
