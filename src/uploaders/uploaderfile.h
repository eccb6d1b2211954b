// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

// A custom uploader as its .sxcu file describes it (a JSON object): where
// and how a file is sent, and how its links are read from the answer.
// Only what can be carried out as written is accepted; everything else is
// named in the error, and nothing is filled in by guessing.
//
// Accepted: RequestMethod POST, PUT or PATCH (POST when missing);
// RequestURL (http or https); Parameters (query values), Headers and
// Arguments (form fields) as objects of texts; Body MultipartFormData (with
// FileFormName) or Binary (the file is the body); URL, ThumbnailURL,
// DeletionURL and ErrorMessage; Version, Name, DestinationType (image or
// file uploaders), ResponseType "Text". Placeholders: see UploaderSyntax.
class UploaderFile {
public:
    enum class Body { MultipartFormData, Binary };
    using Values = QVector<QPair<QString, QString>>;

    QString name;
    QString version;
    QString destinationType;
    QByteArray method = "POST";
    QString requestUrl;
    Values parameters;
    Values headers;
    Values arguments;
    Body body = Body::MultipartFormData;
    QString fileFormName;
    QString url;
    QString thumbnailUrl;
    QString deletionUrl;
    QString errorMessage;
    // The object as it was read, kept as the stored form.
    QJsonObject source;

    // The file's bytes; nullopt with every reason in error (one a line).
    static std::optional<UploaderFile> parse(const QByteArray& json, QString* error);
    static std::optional<UploaderFile> fromJson(const QJsonObject& object, QString* error);
    // Reads a file; a missing Name is taken from the file's name.
    static std::optional<UploaderFile> read(const QString& path, QString* error);
};
