// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dialogs.h"

#include "core/passworddialog.h"
#include "core/shorttext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

namespace {
Dialogs::Responder& responder()
{
    // An empty std::function means no responder; each dialog below tests this before showing
    // anything.
    static Dialogs::Responder r;
    return r;
}

// Runs a dialog made on the heap. A window that goes away while the dialog
// waits (a reply closes it) takes its child dialog with it: exec() then
// returns Rejected, where a dialog on the stack would be freed twice.
template <typename Dialog, typename Result>
Result runDialog(Dialog* dialog, Result cancelled, const std::function<Result(Dialog&)>& accepted)
{
    // The QPointer turns null if the dialog is destroyed during exec(), for example with its
    // parent; then nothing is deleted and cancelled is returned.
    QPointer<Dialog> guard(dialog);
    const int code = dialog->exec();
    if (!guard)
        return cancelled;
    // accepted runs only on Accepted and before the delete, so it can still read the dialog's
    // selection.
    const Result result = code == QDialog::Accepted ? accepted(*dialog) : cancelled;
    delete guard.data();
    return result;
}
} // namespace

void Dialogs::setResponder(Responder r)
{
    // Passing an empty Responder brings the real dialogs back.
    responder() = std::move(r);
}

QMessageBox::StandardButton Dialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             Qt::TextFormat format)
{
    // Untitled, a box would show the executable's lower-case name.
    const QString shown = title.isEmpty() ? QStringLiteral("Zorvane") : title;
    if (responder()) {
        DialogRequest r{DialogRequest::Message, shown, text, {}, icon, buttons, format};
        // The answer is read as an int; a QVariant that holds no number gives 0, which is
        // QMessageBox::NoButton.
        return static_cast<QMessageBox::StandardButton>(responder()(r).toInt());
    }
    // The box is created on the heap and deleted through the guard after exec(), so a box already
    // destroyed with its parent is not deleted a second time.
    QMessageBox* box = messageBox(parent, icon, shown, text, buttons, format);
    QPointer<QMessageBox> guard(box);
    const int answer = box->exec();
    delete guard.data();
    return guard || answer != QDialog::Rejected ? static_cast<QMessageBox::StandardButton>(answer)
                                                : QMessageBox::NoButton;
}

QMessageBox::StandardButton Dialogs::question(QWidget* parent, const QString& title,
                                              const QString& text, const QString& checkLabel,
                                              bool* checked)
{
    *checked = false;
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (responder()) {
        // The check label travels in checkBox. A plain int answer leaves checked false, as set
        // above.
        DialogRequest r{DialogRequest::Message, title, text, {}, QMessageBox::Question, buttons};
        r.checkBox = checkLabel;
        const QVariant answer = responder()(r);
        if (answer.type() != QVariant::Map)
            return static_cast<QMessageBox::StandardButton>(answer.toInt());
        const QVariantMap map = answer.toMap();
        *checked = map.value(QStringLiteral("checked")).toBool();
        return static_cast<QMessageBox::StandardButton>(
            map.value(QStringLiteral("button")).toInt());
    }
    QMessageBox* box =
        messageBox(parent, QMessageBox::Question, title, text, buttons, Qt::AutoText);
    auto* check = new QCheckBox(checkLabel, box);
    box->setCheckBox(check);
    QPointer<QMessageBox> guard(box);
    const int answer = box->exec();
    // When the box went away during exec(), checked stays false and no button is reported.
    if (!guard)
        return QMessageBox::NoButton;
    *checked = check->isChecked();
    // The check box is read before this delete, because it is the box's child and is destroyed
    // with it.
    delete box;
    return static_cast<QMessageBox::StandardButton>(answer);
}

QMessageBox* Dialogs::messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text, QMessageBox::StandardButtons buttons,
                                 Qt::TextFormat format)
{
    auto* box = new QMessageBox(icon, title, text, buttons, parent);
    box->setTextFormat(format);
    // A long plain text shows its start; the whole of it scrolls in the
    // details, so the box fits the screen.
    if (format == Qt::PlainText) {
        // The full text moves into the details only when ShortText::cut actually shortened it; a
        // short text shows unchanged with no details.
        const QString start = ShortText::cut(text, 480, 12, 40);
        if (start != text) {
            box->setText(start);
            box->setDetailedText(text);
        }
    }
    return box;
}

QString Dialogs::openFileName(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter)
{
    if (responder())
        return responder()({DialogRequest::OpenFile, title, filter, dir}).toString();
    auto* dialog = new QFileDialog(parent, title, dir, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Only the first selected file is returned; value(0) gives an empty string when nothing was
    // selected.
    return runDialog<QFileDialog, QString>(
        dialog, QString(), [](QFileDialog& d) { return d.selectedFiles().value(0); });
}

QString Dialogs::folder(QWidget* parent, const QString& title, const QString& dir)
{
    if (responder())
        return responder()({DialogRequest::Folder, title, {}, dir}).toString();
    auto* dialog = new QFileDialog(parent, title, dir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return runDialog<QFileDialog, QString>(
        dialog, QString(), [](QFileDialog& d) { return d.selectedFiles().value(0); });
}

QString Dialogs::saveFileName(QWidget* parent, const QString& title, const QString& path,
                              const QString& filter)
{
    if (responder())
        return responder()({DialogRequest::SaveFile, title, filter, path}).toString();
    auto* dialog = new QFileDialog(parent, title, path, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile with AcceptSave lets the person choose a name that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    return runDialog<QFileDialog, QString>(
        dialog, QString(), [](QFileDialog& d) { return d.selectedFiles().value(0); });
}

QColor Dialogs::color(const QColor& initial, QWidget* parent, const QString& title)
{
    if (responder())
        return responder()({DialogRequest::Color, title, {}, initial.name()}).value<QColor>();
    auto* dialog = new QColorDialog(initial, parent);
    dialog->setWindowTitle(title);
    return runDialog<QColorDialog, QColor>(dialog, QColor(),
                                           [](QColorDialog& d) { return d.selectedColor(); });
}

QString Dialogs::text(QWidget* parent, const QString& title, const QString& label,
                      const QString& initial, bool* ok)
{
    if (responder()) {
        const QString answer = responder()({DialogRequest::Text, title, label, initial}).toString();
        // A null answer means cancelled, while an empty but non-null one is a valid answer; ok
        // tells the two apart.
        if (ok)
            *ok = !answer.isNull();
        return answer;
    }
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, ok);
}

QString Dialogs::password(QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    if (responder()) {
        const QString answer = responder()({DialogRequest::Password, title, label, {}}).toString();
        if (ok)
            *ok = !answer.isNull();
        return answer;
    }
    bool accepted = false;
    const QString answer = runDialog<PasswordDialog, QString>(
        new PasswordDialog(title, label, parent), QString(), [&accepted](PasswordDialog& d) {
            // runDialog calls this only on Accepted, so a dialog that is cancelled or destroyed
            // leaves accepted false. This is how an accepted empty password differs from a cancel.
            accepted = true;
            return d.password();
        });
    if (ok)
        *ok = accepted;
    return answer;
}
