// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QNetworkReply;
class ThumbnailLoader;

// A card's 200 x 200 thumbnail: shows the loading animation until its
// picture arrives and opens the file's link when clicked. Only the picture
// scaled to the label is kept, never the downloaded bytes.
class ImageLabel : public QLabel {
    Q_OBJECT
public:
    // Thumbnails come through loader (not owned), which also provides the
    // shared loading animation.
    explicit ImageLabel(ThumbnailLoader* loader, QWidget* parent = nullptr);

    void loadImage(const QString& url);
    void setLink(const QString& text) { link = text; }
    QString linkText() const { return link; }
    // The picture shown (null while loading or after a failed download).
    QPixmap picture() const { return image; }
    // True once the thumbnail is known not to come; the label says so.
    bool hasNoPreview() const { return noPreview; }

public slots:
    void loadImageFinished(QNetworkReply* reply);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showNoPreview();

    QPointer<ThumbnailLoader> loader;
    QPixmap image;
    QString link;
    bool noPreview = false;
};
