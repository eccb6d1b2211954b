// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/textcapture.h"

#include "capture/capturecontroller.h"
#include "core/clipboardtext.h"
#include "recognition/recognitionlanguages.h"
#include "recognition/recognitionprogress.h"
#include "recognition/textrecognizer.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>

namespace {
// As long as a tray notification shows.
constexpr int linkOfferedMs = 10000;
// The longest excerpt in the notification, ellipsis included.
constexpr int noticeChars = 80;

// Whitespace collapses to single spaces. A 100-character text becomes its first 79 characters,
// trimmed, plus an ellipsis, so at most 80.
QString startOf(const QString& text)
{
    QString line = text.simplified();
    if (line.size() > noticeChars)
        line = line.left(noticeChars - 1).trimmed() + QChar(0x2026);
    return line;
}
} // namespace

// progress has no parent and is deleted in the destructor. The reader's progress feeds the window,
// the end of a reading goes to done(), and the window's cancel goes to cancel().
TextCapture::TextCapture(QObject* parent)
    : QObject(parent), reader(new TextRecognizer(this)), progress(new RecognitionProgress)
{
    connect(reader, &TextRecognizer::progress, progress, &RecognitionProgress::setProgress);
    connect(reader, &TextRecognizer::finished, this, &TextCapture::done);
    connect(progress, &RecognitionProgress::cancelRequested, this, &TextCapture::cancel);
}

TextCapture::~TextCapture()
{
    delete progress;
}

namespace {
// Capture jobs of the command line count up from 1; these never meet them.
constexpr quint64 textJobBase = quint64(1) << 62;
} // namespace

// regionToText() uses capture without a check, so this must be called first.
void TextCapture::setCapture(CaptureController* controller)
{
    capture = controller;
    connect(capture, &CaptureController::jobFinished, this, &TextCapture::jobFinished);
}

// Only one region capture at a time. Ids start at textJobBase+1, and textJob is set only when the
// capture actually starts.
void TextCapture::regionToText()
{
    if (textJob)
        return;
    CaptureRequest request{CaptureRequest::Mode::Region};
    request.job = textJobBase + ++textJobsStarted;
    if (capture->start(request))
        textJob = request.job;
}

void TextCapture::jobFinished(quint64 job, const QPixmap& picture, const QString& error)
{
    // Jobs of other requesters and job 0 are ignored. textJob is cleared first so a new region can
    // be asked for. A null picture with no error produces nothing.
    if (job == 0 || job != textJob)
        return;
    textJob = 0;
    if (!error.isEmpty())
        emit notification(error);
    else if (!picture.isNull())
        readPicture(picture);
}

void TextCapture::readPicture(const QPixmap& picture)
{
    // Clears the previous address so it cannot be opened while the new reading runs. The languages
    // are read each time, so a change in Settings applies to the next reading.
    link.clear();
    progress->start();
    reader->recognize(picture.toImage(), RecognitionLanguages::chosen());
}

void TextCapture::cancel()
{
    // Hides the window at once; the reader still ends with a cancelled result, which done()
    // handles.
    reader->cancel();
    progress->finish();
}

QString TextCapture::notice(const RecognitionResult& result)
{
    // An empty result shows its error or "no text". Otherwise the excerpt, then a line with the
    // link, then any error: codes read without language data are copied and the error is shown
    // below them.
    if (result.isEmpty())
        return result.error.isEmpty() ? tr("No text was found in the picture.") : result.error;
    QString text = tr("Text copied: %1").arg(startOf(result.combined()));
    const QUrl url = result.link();
    if (url.isValid())
        text += QLatin1Char('\n') + tr("Click here to open %1").arg(url.toDisplayString());
    if (!result.error.isEmpty())
        text += QLatin1Char('\n') + result.error;
    return text;
}

// A cancelled reading leaves the clipboard untouched and sends no notification. linkShownAt is
// stamped even without a link, because offeredLink() checks that the link is valid.
void TextCapture::done(const RecognitionResult& result)
{
    progress->finish();
    if (result.cancelled) {
        emit finished(QString());
        return;
    }
    const QString copied = result.combined();
    if (!copied.isEmpty())
        ClipboardText::set(copied);
    link = result.link();
    linkShownAt = QDateTime::currentDateTimeUtc();
    emit notification(notice(result));
    emit finished(copied);
}

QUrl TextCapture::offeredLink() const
{
    // After linkOfferedMs (10 s) the address is no longer offered.
    if (!link.isValid() || linkShownAt.msecsTo(QDateTime::currentDateTimeUtc()) > linkOfferedMs)
        return QUrl();
    return link;
}

void TextCapture::openOfferedLink()
{
    const QUrl url = offeredLink();
    // Cleared so a second click opens nothing.
    link.clear();
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
