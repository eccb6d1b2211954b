// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/capturecommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QVector>

namespace {

// Looks the string up under the context "CaptureCommand", the same context QT_TRANSLATE_NOOP marks
// each message with below; a different context here would leave every message untranslated.
QString text(const char* source)
{
    return QCoreApplication::translate("CaptureCommand", source);
}

} // namespace

// Reads the mode from the first word, then the options from left to right. The first problem stops
// the parse with error set, so isValid() is false. A repeated --delay, --path, --password or
// --region keeps its last value, and a repeated flag simply stays true.
CaptureCommand CaptureCommand::parse(const QStringList& args, const QString& workDir)
{
    CaptureCommand command;
    // An empty word list, or a first word that is not a mode name, gets the mode error before any
    // option is looked at.
    if (args.isEmpty() || !CaptureRequest::modeFromName(args.first(), &command.request.mode)) {
        command.error = text(QT_TRANSLATE_NOOP(
            "CaptureCommand",
            "capture needs a mode: region, full, window, active, last or scroll"));
        return command;
    }
    // Set by either pointer option, so a second one is refused even when it repeats the first.
    bool pointerGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Options with a value take the next word with ++i, so the loop does not read it again.
        // That word is taken whatever it is, even when it starts with dashes.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--delay")) {
            bool ok = false;
            // With no word after it, ms is 0 but ok stays false, so the error is given. "--delay
            // abc" fails the same way, and "--delay 1500" sets 1500.
            const int ms = hasValue ? args[++i].toInt(&ok) : 0;
            // Up to an hour: anything longer is a typing error.
            if (!ok || ms < 0 || ms > 3600000) {
                command.error = text(QT_TRANSLATE_NOOP(
                    "CaptureCommand", "--delay needs milliseconds from 0 to 3600000"));
                return command;
            }
            command.request.delayMs = ms;
        } else if (arg == QLatin1String("--pointer") || arg == QLatin1String("--no-pointer")) {
            if (pointerGiven) {
                command.error = text(QT_TRANSLATE_NOOP(
                    "CaptureCommand", "--pointer and --no-pointer exclude each other"));
                return command;
            }
            pointerGiven = true;
            command.request.pointer = arg == QLatin1String("--pointer")
                                          ? CaptureRequest::Pointer::Drawn
                                          : CaptureRequest::Pointer::Left;
        } else if (arg == QLatin1String("--path")) {
            // Only a missing or empty word is refused here; "--path --raw" takes "--raw" as the
            // file name.
            if (!hasValue || args[i + 1].isEmpty()) {
                command.error =
                    text(QT_TRANSLATE_NOOP("CaptureCommand", "--path needs a file name"));
                return command;
            }
            // A relative name is resolved against the caller's folder, not this process's. With
            // workDir "/home/u", "shot.png" becomes "/home/u/shot.png". An absolute name is kept
            // as it is.
            command.path = QDir(workDir).absoluteFilePath(args[++i]);
        } else if (arg == QLatin1String("--password")) {
            if (!hasValue) {
                command.error = text(QT_TRANSLATE_NOOP(
                    "CaptureCommand", "--password needs a password (\"\" for none)"));
                return command;
            }
            // An empty word is accepted: the optional then holds an empty password. That is
            // different from not giving --password at all.
            command.password = args[++i];
        } else if (arg == QLatin1String("--region")) {
            // A missing value gives an empty list, which the size check below refuses. Each part
            // is trimmed, so "10, 20, 300, 200" is read like "10,20,300,200".
            const QStringList parts = hasValue ? args[++i].split(QLatin1Char(',')) : QStringList();
            QVector<int> numbers;
            for (const QString& part : parts) {
                bool ok = false;
                numbers << part.trimmed().toInt(&ok);
                // A part that is not a number empties the list so the size check fails;
                // "10,20,x,5" is refused that way.
                if (!ok)
                    numbers.clear();
                if (!ok)
                    break;
            }
            // Exactly four numbers are needed, with a positive width and height: "10,20,300" and
            // "0,0,0,5" are refused. Negative X and Y are accepted.
            if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0) {
                command.error = text(QT_TRANSLATE_NOOP(
                    "CaptureCommand", "--region needs X,Y,WIDTH,HEIGHT with a positive size"));
                return command;
            }
            // Because the size is positive the rect is never null, so isNull() below and in
            // toArguments() means that --region was not given.
            command.request.region = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        } else if (arg == QLatin1String("--raw")) {
            command.raw = true;
        } else if (arg == QLatin1String("--clipboard")) {
            command.clipboard = true;
        } else if (arg == QLatin1String("--upload")) {
            command.upload = true;
        } else if (arg == QLatin1String("--pin")) {
            command.pin = true;
        } else if (arg == QLatin1String("--save")) {
            command.save = true;
        } else if (arg == QLatin1String("--edit")) {
            command.edit = true;
        } else {
            // Any other word is refused, and that includes a second mode name.
            command.error =
                text(QT_TRANSLATE_NOOP("CaptureCommand", "unknown option: %1")).arg(arg);
            return command;
        }
    }
    // These checks run after the loop, so the order of the options does not matter. When both
    // apply, only the --region error is reported.
    if (!command.request.region.isNull() && command.request.mode != CaptureRequest::Mode::Scroll)
        command.error = text(QT_TRANSLATE_NOOP("CaptureCommand", "--region goes with scroll"));
    else if (command.password && !command.upload)
        command.error = text(QT_TRANSLATE_NOOP("CaptureCommand", "--password goes with --upload"));
    return command;
}

// Writes the command back as words for parse(), with the mode first because parse() reads it only
// from the first word. error is not carried across.
QStringList CaptureCommand::toArguments() const
{
    // Indexed by int(request.mode), so this order has to follow the order of CaptureRequest::Mode.
    static const char* const modes[] = {"region", "full", "window", "active", "last", "scroll"};
    QStringList args{QLatin1String(modes[int(request.mode)])};
    // A delay of 0 is not written.
    if (request.delayMs > 0)
        args << QStringLiteral("--delay") << QString::number(request.delayMs);
    // Any other pointer value writes neither option.
    if (request.pointer == CaptureRequest::Pointer::Drawn)
        args << QStringLiteral("--pointer");
    else if (request.pointer == CaptureRequest::Pointer::Left)
        args << QStringLiteral("--no-pointer");
    // A region given as 10,20,300,200 is written back as "--region 10,20,300,200".
    if (!request.region.isNull()) {
        const QRect& r = request.region;
        args << QStringLiteral("--region")
             << QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // path is already absolute, so the receiver's own folder cannot change it.
    if (!path.isEmpty())
        args << QStringLiteral("--path") << path;
    // Written even when empty, so a password of "" stays "given, but empty" on the other side.
    if (password)
        args << QStringLiteral("--password") << *password;
    // parse() accepts these flags in any order, so the order here only fixes how the words come
    // out.
    const std::pair<bool, const char*> flags[] = {{raw, "--raw"},       {clipboard, "--clipboard"},
                                                  {upload, "--upload"}, {pin, "--pin"},
                                                  {save, "--save"},     {edit, "--edit"}};
    for (const auto& [on, name] : flags)
        if (on)
            args << QLatin1String(name);
    return args;
}

// The whole help is one translatable message under the same context as the errors.
QString CaptureCommand::helpText()
{
    return text(QT_TRANSLATE_NOOP(
        "CaptureCommand", "Usage: zorvane [--capture-region]\n"
                          "       zorvane capture region|full|window|active|last|scroll [options]\n"
                          "       zorvane open FILE...\n"
                          "       zorvane text [--lang CODES] FILE|-\n"
                          "       zorvane show\n"
                          "       zorvane --version\n"
                          "\n"
                          "Without a command Zorvane starts in the system tray.\n"
                          "\n"
                          "Commands:\n"
                          "  capture  take a picture (modes and options below)\n"
                          "  open     open pictures or projects in the editor\n"
                          "  text     print the text read from a picture (- reads standard input)\n"
                          "  show     show Zorvane's window\n"
                          "\n"
                          "Capture modes:\n"
                          "  region   select a region (a click takes the whole desktop)\n"
                          "  full     the whole desktop\n"
                          "  window   click a window to take it with its frame\n"
                          "  active   the window that has the focus\n"
                          "  last     the region selected last time\n"
                          "  scroll   scroll the window under the pointer (or --region) to\n"
                          "           its end and join what it shows into one tall picture;\n"
                          "           Escape or the Stop button ends it with what it has\n"
                          "\n"
                          "Options:\n"
                          "  --delay MS      wait MS milliseconds before the capture\n"
                          "  --pointer       draw the mouse pointer into the picture\n"
                          "  --no-pointer    leave the mouse pointer out\n"
                          "  --region X,Y,W,H  the part of the desktop to scroll (scroll only)\n"
                          "  --raw           write the PNG picture to standard output\n"
                          "  --path FILE     save the PNG picture to FILE\n"
                          "  --clipboard     copy the picture to the clipboard\n"
                          "  --upload        upload the picture and print its link\n"
                          "  --password PW   protect the upload with PW (\"\" for none); the\n"
                          "                  command never asks, and when the settings ask\n"
                          "                  for a password for each upload it is needed\n"
                          "  --pin           pin the picture on the desktop\n"
                          "  --save          save the picture to the save folder under the\n"
                          "                  file name pattern and print its path\n"
                          "  --edit          open the picture in the editor\n"
                          "\n"
                          "Without an output option the picture goes where the settings'\n"
                          "\"After a capture\" says (the editor unless changed).\n"
                          "\n"
                          "A running Zorvane does the capture; without one this command does it.\n"
                          "Exit status: 0 done, 1 cancelled, 2 error.\n"));
}
