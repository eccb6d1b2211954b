// SPDX-License-Identifier: GPL-3.0-or-later
#include "testenv.h"

#include "core/appsettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QThread>
#include <QWidget>

namespace TestEnv {

QString binDir()
{
    return qEnvironmentVariable("ZORVANE_BIN_DIR");
}
QString sourceDir()
{
    return qEnvironmentVariable("ZORVANE_SOURCE_DIR");
}
QString root()
{
    return qEnvironmentVariable("ZORVANE_TEST_ROOT");
}
QString desktopDir()
{
    return QDir::homePath() + QStringLiteral("/Desktop");
}

void pointEndpointsAt(const QString& base)
{
    QString b = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    AppSettings::setValue(Keys::apiUrl, b + QStringLiteral("api/"));
    AppSettings::setValue(Keys::siteUrl, b);
    AppSettings::setValue(Keys::pushUrl, b + QStringLiteral("push/"));
    AppSettings::setValue(Keys::brokerUrl, b);
    AppSettings::setValue(Keys::analyticsUrl, b + QStringLiteral("collect"));
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs)
{
    // pred is checked before the deadline, so it runs at least once even with a zero timeout, and
    // a true result that arrives after the deadline still counts; events are processed for up to
    // 10 ms between tries.
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool uploadFromEditor(QWidget* editor, const char* slot)
{
    // Returns false when no slot of that name exists; if the editor never becomes disabled, the
    // wait ends at once.
    return QMetaObject::invokeMethod(editor, slot) &&
           waitFor([editor] { return editor->isEnabled(); }, 60000);
}

QRect waitForSteadyPlace(const std::function<QRect()>& place, int timeoutMs)
{
    QRect last;
    int steady = 0;
    const bool found = waitFor(
        [&] {
            const QRect now = place();
            // steady counts repeats of the previous read and drops back to 0 on any change or
            // empty rectangle. The first read always compares against an empty QRect, so reaching
            // 3 takes four equal reads in a row.
            steady = (!now.isEmpty() && now == last) ? steady + 1 : 0;
            last = now;
            // The sleep spaces the reads a tenth of a second apart; it is skipped once the
            // rectangle has settled.
            if (steady < 3)
                QThread::msleep(100);
            return steady >= 3;
        },
        timeoutMs);
    return found ? last : QRect();
}

QByteArray runServingEvents(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return {};
    // Polls the state instead of calling waitForFinished, so this process keeps answering events;
    // after ten seconds the output gathered so far is returned.
    waitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return p.readAllStandardOutput();
}

QByteArray clipboardData(const QString& type)
{
    return runServingEvents(QStringLiteral("xclip"),
                            {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                             QStringLiteral("-t"), type, QStringLiteral("-o")});
}

QString clipboardText()
{
    return QString::fromUtf8(runServingEvents(
        QStringLiteral("xclip"),
        {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")}));
}

QAction* menuEntry(const QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    const QList<QAction*> entries = menu->actions();
    // Direct entries are searched first, then submenus depth first, so a top-level match wins over
    // an entry with the same text in a submenu.
    for (QAction* action : entries)
        if (action->text() == text)
            return action;
    for (QAction* action : entries)
        if (QAction* inside = menuEntry(action->menu(), text))
            return inside;
    return nullptr;
}

} // namespace TestEnv

DialogScript::DialogScript()
{
    // Each request is recorded first; it then gets the next queued answer, or with none queued a
    // default chosen by its kind.
    Dialogs::setResponder([this](const DialogRequest& r) -> QVariant {
        requests.append(r);
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (r.kind) {
        case DialogRequest::Message:
            // A message offering Cancel gets Cancel; otherwise No, if offered; otherwise Ok.
            return int(r.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                       : r.buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                               : QMessageBox::Ok);
        case DialogRequest::Color:
            return QColor();
        default:
            return QString();
        }
    });
}

DialogScript::~DialogScript()
{
    // Clears the responder so that a later dialog does not call into the destroyed script.
    Dialogs::setResponder(nullptr);
}

void TestEnv::stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Up to five seconds for SIGTERM to take effect, then five more after SIGKILL.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage rgb(const QPixmap& pixmap)
{
    return rgb(pixmap.toImage());
}
