// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recognition/recognitionresult.h"
#include "recognition/textrecognition.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <memory>

class QThreadPool;
class QTimer;

// Reads a picture on a worker thread, reporting its progress, and hands
// the result back on the thread that asked. One reading at a time: a new
// one cancels the one running. cancel() ends a reading early; it then
// finishes with a cancelled result.
class TextRecognizer : public QObject {
    Q_OBJECT
public:
    explicit TextRecognizer(QObject* parent = nullptr);
    ~TextRecognizer() override;

    void recognize(const QImage& picture, const QStringList& languages);
    bool isRunning() const;

public slots:
    void cancel();

signals:
    // 0..100.
    void progress(int percent);
    void finished(const RecognitionResult& result);

private:
    void done();

    QFutureWatcher<RecognitionResult>* watcher;
    std::shared_ptr<TextRecognition::Control> control;
    // One thread of its own, so a long reading never holds up other work
    // on the shared pool.
    QThreadPool* pool;
    QTimer* poll;
    int lastProgress = -1;
};
