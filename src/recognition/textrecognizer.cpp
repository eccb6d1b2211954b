// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/textrecognizer.h"

#include <QTimer>
#include <QtConcurrent>

namespace {
// Progress is sampled on this thread every 100 ms; a signal goes out only when the value changed.
constexpr int pollMs = 100;
}

TextRecognizer::TextRecognizer(QObject* parent)
    : QObject(parent), watcher(new QFutureWatcher<RecognitionResult>(this)),
      pool(new QThreadPool(this)), poll(new QTimer(this))
{
    // One thread of its own. The metatype is registered so RecognitionResult can travel through
    // queued signals.
    pool->setMaxThreadCount(1);
    qRegisterMetaType<RecognitionResult>();
    poll->setInterval(pollMs);
    connect(poll, &QTimer::timeout, this, [this] {
        const int now = control ? control->progress.load() : 0;
        if (now != lastProgress) {
            lastProgress = now;
            emit progress(now);
        }
    });
    connect(watcher, &QFutureWatcher<RecognitionResult>::finished, this, &TextRecognizer::done);
}

TextRecognizer::~TextRecognizer()
{
    // The worker stops at its next check; it holds its own share of the
    // control and a copy of the picture.
    cancel();
    // Disconnected so done() does not run while the object is being destroyed; waitForFinished()
    // blocks until the worker returns.
    watcher->disconnect(this);
    watcher->waitForFinished();
}

bool TextRecognizer::isRunning() const
{
    return watcher->isRunning();
}

void TextRecognizer::recognize(const QImage& picture, const QStringList& languages)
{
    if (isRunning()) {
        // The old reading ends as cancelled; its answer is not this one's.
        cancel();
        watcher->disconnect(this);
        watcher->waitForFinished();
        connect(watcher, &QFutureWatcher<RecognitionResult>::finished, this,
                &TextRecognizer::done);
    }
    // A fresh Control for each reading. The worker's lambda holds its own shared copy, so an
    // earlier worker still has a live Control after this one replaces it.
    control = std::make_shared<TextRecognition::Control>();
    // With -1, the first poll reports the value even when it is 0.
    lastProgress = -1;
    const std::shared_ptr<TextRecognition::Control> shared = control;
    watcher->setFuture(QtConcurrent::run(pool, [picture, languages, shared] {
        return TextRecognition::run(picture, languages, shared.get());
    }));
    poll->start();
    emit progress(0);
}

void TextRecognizer::cancel()
{
    // Only sets the flag, which the worker sees at its next check. Before the first recognize()
    // this does nothing.
    if (control)
        control->cancelled = true;
}

void TextRecognizer::done()
{
    poll->stop();
    RecognitionResult result = watcher->result();
    // A cancel that comes after the worker's last check is still reported as cancelled.
    if (control && control->cancelled)
        result.cancelled = true;
    emit finished(result);
}
