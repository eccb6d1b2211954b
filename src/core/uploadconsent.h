// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// The question before something leaves the machine ("Ask before
// uploading"): what will be uploaded and where.
class UploadConsent {
    Q_DECLARE_TR_FUNCTIONS(UploadConsent)
public:
    // True when the setting is off or the user agreed to upload what (a
    // file name or a description) of bytes to the cloud.
    static bool granted(QWidget* parent, const QString& what, qint64 bytes);
};
