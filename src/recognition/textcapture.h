// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recognition/recognitionresult.h"

#include <QDateTime>
#include <QObject>
#include <QPixmap>
#include <QUrl>

class CaptureController;
class RecognitionProgress;
class TextRecognizer;

// "Capture text" once the picture is there: reads it in the chosen
// languages with a progress window that can cancel, puts the codes and the
// text on the clipboard and says so with the start of the text. A code
// holding a web address is offered: a click on the notification opens it.
class TextCapture : public QObject {
    Q_OBJECT
public:
    explicit TextCapture(QObject* parent = nullptr);
    ~TextCapture() override;

    TextRecognizer* recognizer() const { return reader; }
    RecognitionProgress* progressWindow() const { return progress; }
    // The address offered by the last notification while it shows.
    QUrl offeredLink() const;
    // The notification's text for a result.
    static QString notice(const RecognitionResult& result);
    // The captures that regionToText() asks for; their pictures are read.
    void setCapture(CaptureController* controller);

public slots:
    // A region is selected and read, unless one is being selected already.
    void regionToText();
    void readPicture(const QPixmap& picture);
    void cancel();
    // The notification was clicked: opens the address it offered.
    void openOfferedLink();

signals:
    void notification(const QString& text);
    // The reading ended; copied is what went to the clipboard (empty when
    // nothing did).
    void finished(const QString& copied);

private:
    void done(const RecognitionResult& result);
    void jobFinished(quint64 job, const QPixmap& picture, const QString& error);

    TextRecognizer* reader;
    RecognitionProgress* progress;
    QUrl link;
    QDateTime linkShownAt;
    CaptureController* capture = nullptr;
    // The capture job whose picture is to be read; 0 when none runs.
    quint64 textJob = 0;
    quint64 textJobsStarted = 0;
};
