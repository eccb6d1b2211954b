// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class EditorDocument;

// The editor canvas: shows the base image and paints the document over it.
class MainEditor : public QLabel {
    Q_OBJECT
public:
    explicit MainEditor(QWidget* parent = nullptr);

    void setDocument(EditorDocument* document) { doc = document; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorDocument* doc = nullptr;
};
