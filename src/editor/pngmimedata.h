// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMimeData>

// A picture on the clipboard. Programs that ask for "image/png" get it from
// PngEncoder, written once on the first request; the other image types are
// converted by Qt as usual.
class PngMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit PngMimeData(const QImage& picture);

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override;

private:
    mutable QByteArray png;
};
