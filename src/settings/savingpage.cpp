// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/savingpage.h"

#include "core/appsettings.h"
#include "core/dialogs.h"
#include "core/filenamepattern.h"
#include "core/picturesaver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Values stored in the image-format setting, also kept as each combo item's data.
const char* const formats[] = {"png", "jpeg", "webp"};
// The flags of "after_capture" in the order of their boxes.
const char* const afterFlags[] = {"editor", "copy", "save", "upload"};

// A check box with an object name; its text is set in retranslate.
QCheckBox* namedBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

SavingPage::SavingPage(QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    folderLabel = new QLabel(this);
    folder = new QLineEdit(this);
    folder->setObjectName(QStringLiteral("save_folder"));
    folder->setPlaceholderText(QDir::toNativeSeparators(PictureSaver::defaultFolder()));
    chooseButton = new QPushButton(this);
    chooseButton->setObjectName(QStringLiteral("choose_save_folder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(chooseButton);
    form->addRow(folderLabel, folderRow);

    patternLabel = new QLabel(this);
    pattern = new QLineEdit(this);
    pattern->setObjectName(QStringLiteral("file_name_pattern"));
    form->addRow(patternLabel, pattern);
    example = new QLabel(this);
    example->setObjectName(QStringLiteral("file_name_example"));
    example->setWordWrap(true);
    form->addRow(QString(), example);

    formatLabel = new QLabel(this);
    format = new QComboBox(this);
    format->setObjectName(QStringLiteral("image_format"));
    for (const char* name : formats)
        format->addItem(QString::fromLatin1(name).toUpper().replace(QLatin1String("WEBP"),
                                                                    QLatin1String("WebP")),
                        QString::fromLatin1(name));
    // A format this system cannot write is shown but cannot be chosen.
    for (int i = 0; i < format->count(); ++i) {
        // PNG is offered without a check. Setting role UserRole - 1, the item flags of the combo's
        // standard model, to 0 makes the item unselectable.
        const QByteArray name = format->itemData(i).toString().toLatin1();
        if (name != "png" && !QImageWriter::supportedImageFormats().contains(name))
            format->setItemData(i, 0, Qt::UserRole - 1);
    }
    form->addRow(formatLabel, format);
    qualityLabel = new QLabel(this);
    quality = new QSpinBox(this);
    quality->setObjectName(QStringLiteral("image_quality"));
    quality->setRange(Keys::imageQuality.minimum, Keys::imageQuality.maximum);
    form->addRow(qualityLabel, quality);

    quickSave = namedBox(this, "quick_save");
    form->addRow(quickSave);
    closeAfterSave = namedBox(this, "close_after_save");
    form->addRow(closeAfterSave);

    afterBox = new QGroupBox(this);
    auto* afterLayout = new QVBoxLayout(afterBox);
    afterEditor = namedBox(afterBox, "after_capture_editor");
    afterCopy = namedBox(afterBox, "after_capture_copy");
    afterSave = namedBox(afterBox, "after_capture_save");
    afterUpload = namedBox(afterBox, "after_capture_upload");
    for (QCheckBox* box : {afterEditor, afterCopy, afterSave, afterUpload})
        afterLayout->addWidget(box);
    form->addRow(afterBox);
    scrollHeightLabel = new QLabel(this);
    scrollHeight = new QSpinBox(this);
    scrollHeight->setObjectName(QStringLiteral("scrollCaptureMaxHeight"));
    scrollHeight->setRange(Keys::scrollCaptureMaxHeight.minimum,
                           Keys::scrollCaptureMaxHeight.maximum);
    scrollHeight->setSingleStep(1000);
    form->addRow(scrollHeightLabel, scrollHeight);
    // Texts first; retranslate also runs patternEdited while the pattern is still empty, and the
    // example is rebuilt below.
    retranslate();

    // Values are loaded before any connect, so filling the widgets writes nothing back to the
    // settings.
    folder->setText(AppSettings::text(Keys::saveFolder));
    pattern->setText(AppSettings::text(Keys::fileNamePattern));
    const int formatIndex = format->findData(AppSettings::text(Keys::imageFormat));
    // A stored format not in the list falls back to the first item, png.
    format->setCurrentIndex(formatIndex >= 0 ? formatIndex : 0);
    quality->setValue(AppSettings::value(Keys::imageQuality).toInt());
    scrollHeight->setValue(AppSettings::value(Keys::scrollCaptureMaxHeight).toInt());
    quickSave->setChecked(AppSettings::value(Keys::quickSave).toBool());
    closeAfterSave->setChecked(AppSettings::value(Keys::closeAfterSave).toBool());
    // after_capture holds flags joined by '+': copy+save checks Copy and Save.
    const QStringList after = AppSettings::text(Keys::afterCapture).split(QLatin1Char('+'));
    QCheckBox* const afterBoxes[] = {afterEditor, afterCopy, afterSave, afterUpload};
    for (int i = 0; i < 4; ++i)
        afterBoxes[i]->setChecked(after.contains(QLatin1String(afterFlags[i])));
    // With no copy, save or upload the editor box is checked, so at least one box is checked on
    // load.
    if (!afterCopy->isChecked() && !afterSave->isChecked() && !afterUpload->isChecked())
        afterEditor->setChecked(true);
    showQuality();
    patternEdited();

    connect(chooseButton, &QPushButton::clicked, this, &SavingPage::chooseFolder);
    // The folder is stored when editing ends, not on each keystroke.
    connect(folder, &QLineEdit::editingFinished, this, &SavingPage::storeFolder);
    connect(pattern, &QLineEdit::textEdited, this, &SavingPage::patternEdited);
    // Stored once typed, and only a pattern that names files.
    connect(pattern, &QLineEdit::editingFinished, this, [this] {
        if (FileNamePattern(pattern->text()).problem().isEmpty())
            AppSettings::setValue(Keys::fileNamePattern, pattern->text());
    });
    // activated fires only for the user's choice, not for setCurrentIndex above; the example is
    // rebuilt because its suffix follows the format.
    connect(format, qOverload<int>(&QComboBox::activated), this, [this] {
        AppSettings::setValue(Keys::imageFormat, format->currentData());
        showQuality();
        patternEdited();
    });
    connect(quality, qOverload<int>(&QSpinBox::valueChanged), this,
            [](int value) { AppSettings::setValue(Keys::imageQuality, value); });
    connect(scrollHeight, qOverload<int>(&QSpinBox::valueChanged), this,
            [](int value) { AppSettings::setValue(Keys::scrollCaptureMaxHeight, value); });
    connect(quickSave, &QCheckBox::toggled, this,
            [](bool on) { AppSettings::setValue(Keys::quickSave, on); });
    connect(closeAfterSave, &QCheckBox::toggled, this,
            [](bool on) { AppSettings::setValue(Keys::closeAfterSave, on); });
    for (QCheckBox* box : {afterEditor, afterCopy, afterSave, afterUpload})
        connect(box, &QCheckBox::toggled, this, &SavingPage::storeAfterCapture);
}

// The dialog starts in the folder now in use; an empty result means it was cancelled and nothing
// changes.
void SavingPage::chooseFolder()
{
    const QString chosen =
        Dialogs::folder(this, tr("Choose the folder for pictures"), PictureSaver::folder());
    if (chosen.isEmpty())
        return;
    folder->setText(QDir::toNativeSeparators(chosen));
    // Stored here because setText emits no editingFinished.
    storeFolder();
}

void SavingPage::storeFolder()
{
    // Stored trimmed and with forward slashes; the example is rebuilt since its path starts with
    // the folder.
    AppSettings::setValue(Keys::saveFolder, QDir::fromNativeSeparators(folder->text().trimmed()));
    patternEdited();
}

// Shows either the pattern's problem in red or a sample path: the current time, the title Window
// title, a 1920x1080 size, number 1 and the current format's suffix, inside the save folder.
void SavingPage::patternEdited()
{
    const FileNamePattern names(pattern->text());
    const QString problem = names.problem();
    if (!problem.isEmpty()) {
        example->setText(problem);
        example->setStyleSheet(QStringLiteral("color: #c00000;"));
        keepExampleWhole();
        return;
    }
    example->setStyleSheet(QString());
    const QString name =
        names.name({QDateTime::currentDateTime(), tr("Window title"), QSize(1920, 1080)},
                   PictureSaver::suffix(PictureSaver::format()), 1);
    // A path has no spaces to wrap at: it may break after each separator,
    // so a long one shows whole on more lines.
    QString path = QDir::toNativeSeparators(PictureSaver::folder() + QLatin1Char('/') + name);
    // A zero-width space after each separator gives the label a break point, so
    // /home/u/Pictures/x.png can wrap after any slash.
    path.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    example->setText(tr("For example: %1").arg(path));
    keepExampleWhole();
}

void SavingPage::keepExampleWhole()
{
    // The label wraps only between words: the widest word sets its least
    // width, so no part of a name is cut off.
    int widest = 0;
    // Words are split at spaces and at the zero-width spaces added in patternEdited.
    const QRegularExpression breaks(QStringLiteral("[ \\x{200B}]"));
    for (const QString& word : example->text().split(breaks))
        widest = qMax(widest, example->fontMetrics().horizontalAdvance(word));
    // Margin and frame are counted twice, once for each side.
    example->setMinimumWidth(widest + 2 * example->margin() + 2 * example->frameWidth());
}

// Stores the checked boxes' flags in box order, e.g. editor and upload give editor+upload.
void SavingPage::storeAfterCapture()
{
    QStringList flags;
    const QCheckBox* boxes[] = {afterEditor, afterCopy, afterSave, afterUpload};
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isChecked())
            flags << QLatin1String(afterFlags[i]);
    // Nothing at all would lose the capture: the editor opens then.
    if (flags.isEmpty()) {
        // Checking the editor emits toggled, which runs this method again and stores editor;
        // returning here keeps an empty value from being stored.
        afterEditor->setChecked(true);
        return;
    }
    AppSettings::setValue(Keys::afterCapture, flags.isEmpty() ? QStringLiteral("editor")
                                                              : flags.join(QLatin1Char('+')));
}

void SavingPage::showQuality()
{
    // PNG keeps every pixel: it has no quality to choose.
    quality->setEnabled(format->currentData().toString() != QLatin1String("png"));
}

void SavingPage::retranslate()
{
    folderLabel->setText(tr("Save to:"));
    chooseButton->setText(tr("Choose..."));
    patternLabel->setText(tr("File names:"));
    pattern->setToolTip(tr("%Y year, %m month, %d day, %H hour, %M minute, %S second,\n"
                           "{title} window title, {w} width, {h} height,\n"
                           "{n} a number that never replaces a file"));
    formatLabel->setText(tr("Format:"));
    qualityLabel->setText(tr("Quality:"));
    quickSave->setText(tr("Ctrl+S saves without asking (Ctrl+Shift+S asks)"));
    closeAfterSave->setText(tr("Close the editor after saving"));
    afterBox->setTitle(tr("After a capture"));
    afterEditor->setText(tr("Open the editor"));
    afterCopy->setText(tr("Copy to the clipboard"));
    afterSave->setText(tr("Save to the folder"));
    afterUpload->setText(tr("Upload"));
    scrollHeightLabel->setText(tr("Scrolling captures up to:"));
    scrollHeight->setSuffix(tr(" px"));
    // The example text is itself translated, so it is rebuilt too.
    patternEdited();
}

void SavingPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
