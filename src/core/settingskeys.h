// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#ifndef ZORVANE_UPDATE_PUBLIC_KEY
#define ZORVANE_UPDATE_PUBLIC_KEY ""
#endif

// Every key of the settings store with its default and, where it has one,
// the values it may take. Readers use these instead of literals so a key and
// its default are written once; SettingsStore reads and writes them.
struct SettingKey {
    const char* name;
    QVariant::Type type;
    const char* defaultText; // the default as text; converted to type
    // Integers: the range a value is brought into (none while minimum is
    // not below maximum).
    int minimum = 0;
    int maximum = 0;
    // Texts: the values taken, separated by "|"; any other reads as the
    // default. None when null.
    const char* choices = nullptr;

    QVariant defaultValue() const;
    bool hasRange() const { return minimum < maximum; }
    bool is(const QString& keyName) const { return keyName == QLatin1String(name); }
};

namespace Keys {
// Sign-in and installation
inline const SettingKey token{"token", QVariant::String, ""};
inline const SettingKey userId{"user_id", QVariant::String, "0"};
inline const SettingKey isAuth{"is_auth", QVariant::String, "0"};
inline const SettingKey uuid{"uuid", QVariant::String, ""};
// Interface language
inline const SettingKey languageFile{"language_file", QVariant::String, "English.en.qm"};
inline const SettingKey language{"language", QVariant::String, "en"};
// Editor pen
// The size slider's range.
inline const SettingKey sizeTool{"sizeTool", QVariant::Int, "7", 3, 12};
inline const SettingKey colorTool{"colorTool", QVariant::String, "red"};
// The highlighter's own colour, translucent (#AARRGGBB).
inline const SettingKey highlighterColor{"highlighterColor", QVariant::String, "#66ffff00"};
// Editor choices: ellipses, highlighter boxes and redaction boxes filled
// (solid), the text style (0 plain, 1 outlined, 2 on a box), the opacity of
// new shapes in percent, the number of the first step.
inline const SettingKey fillShapes{"fillShapes", QVariant::Bool, "false"};
inline const SettingKey textStyle{"textStyle", QVariant::Int, "0"};
inline const SettingKey shapeOpacity{"shapeOpacity", QVariant::Int, "100"};
inline const SettingKey stepStart{"stepStart", QVariant::Int, "1"};
// Features
inline const SettingKey watchClipboard{"watch_clipboard", QVariant::Bool, "false"};
inline const SettingKey externalEditor{"external_editor", QVariant::String, ""};
inline const SettingKey regionCapture{"regionCapture", QVariant::String, "Print"};
inline const SettingKey fullScreenCapture{"fullScreenCapture", QVariant::String, "Ctrl+Print"};
inline const SettingKey windowCapture{"windowCapture", QVariant::String, "Alt+Print"};
inline const SettingKey activeWindowCapture{"activeWindowCapture", QVariant::String,
                                            "Alt+Shift+Print"};
inline const SettingKey lastRegionCapture{"lastRegionCapture", QVariant::String, "Shift+Print"};
// A window or region scrolled and joined into one tall picture; no key
// unless the user picks one.
inline const SettingKey scrollCapture{"scrollCapture", QVariant::String, ""};
// The tallest picture a scrolling capture makes, in pixels.
inline const SettingKey scrollCaptureMaxHeight{"scrollCaptureMaxHeight", QVariant::Int, "30000",
                                               1000, 200000};
// How many pictures that left the editor the capture history keeps (0: none).
inline const SettingKey historySize{"historySize", QVariant::Int, "50", 0, 100000};
// A region whose text and codes go to the clipboard.
inline const SettingKey textCapture{"textCapture", QVariant::String, "Ctrl+Alt+Print"};
// The languages text is read in, as recognition data codes joined by "+"
// ("rus+eng"); empty: the interface language plus English.
inline const SettingKey textLanguages{"textLanguages", QVariant::String, ""};
// Captures
inline const SettingKey includePointer{"includePointer", QVariant::Bool, "true"};
inline const SettingKey titleInFileName{"titleInFileName", QVariant::Bool, "false"};
// The selection stays adjustable after the release until Enter takes it.
inline const SettingKey adjustableSelection{"adjustableSelection", QVariant::Bool, "false"};
// The selection's width and height in the picture's pixels beside it while
// it is dragged (an adjustable selection shows them in any case).
inline const SettingKey showSelectionSize{"showSelectionSize", QVariant::Bool, "true"};
// GNOME's own screenshot keys set aside for Zorvane's ("key=value" lines),
// given back when Zorvane's keys leave GNOME's shortcuts.
inline const SettingKey gnomeFreedKeys{"gnome_freed_keys", QVariant::String, ""};
// A drawing tool's drag draws also where it starts on an annotation, and
// Ctrl+drag moves the annotation; off, a press on an annotation grabs it.
inline const SettingKey drawOverAnnotations{"drawOverAnnotations", QVariant::Bool, "false"};
// The last region selected, "x,y,width,height" in desktop coordinates.
inline const SettingKey lastRegion{"lastRegion", QVariant::String, ""};
inline const SettingKey showLoupe{"showLoupe", QVariant::Bool, "false"};
// The folder a picture was last opened from.
inline const SettingKey lastOpenFolder{"last_open_folder", QVariant::String, ""};
// Saving: the folder pictures go to (empty: the desktop's Zorvane folder),
// the pattern their names follow (see FileNamePattern), Ctrl+S writing there
// without a dialog, the image format with its quality, whether the editor
// closes after a save, and what a capture does instead of (or as well as)
// opening the editor: flags among editor, copy, save and upload joined by
// "+".
inline const SettingKey saveFolder{"save_folder", QVariant::String, ""};
inline const SettingKey fileNamePattern{"file_name_pattern", QVariant::String, "screenshot{n}"};
inline const SettingKey quickSave{"quick_save", QVariant::Bool, "false"};
inline const SettingKey imageFormat{"image_format", QVariant::String, "png", 0, 0, "png|jpeg|webp"};
inline const SettingKey imageQuality{"image_quality", QVariant::Int, "90", 0, 100};
inline const SettingKey closeAfterSave{"close_after_save", QVariant::Bool, "true"};
inline const SettingKey afterCapture{"after_capture", QVariant::String, "editor"};
// Only the exact texts of the recorder's buttons count.
inline const SettingKey videoFormat{"videoFormat", QVariant::String, "mp4", 0, 0, "mp4|gif"};
inline const SettingKey videoFramerate{"videoFramerate", QVariant::String, "25", 0, 0, "5|15|25"};
// Sound in MP4 recordings: none, the desktop's (the default sink's
// monitor), the microphone, or both mixed; the microphone is the sound
// server's source name (empty: its default source).
inline const SettingKey videoAudio{
    "video_audio", QVariant::String, "none", 0, 0, "none|desktop|microphone|both"};
inline const SettingKey videoMicrophone{"video_microphone", QVariant::String, ""};
// The desktop portal's token for what the user let us record on Wayland,
// "<source kinds>:<token>": with it the desktop does not ask again.
inline const SettingKey screenCastToken{"screenCastToken", QVariant::String, ""};
// Sharing of uploads: how long links work in seconds (0: always), how many
// views a link gives (0: no limit), whether each upload asks for a password
// (never stored), whether an upload is confirmed first (on for new
// installations), and which link goes to the clipboard.
inline const SettingKey uploadExpiry{"upload_expiry", QVariant::String, "0", 0, 0,
                                     "0|3600|86400|604800|2592000"};
inline const SettingKey uploadMaxViews{"upload_max_views", QVariant::Int, "0", 0, 1000000};
inline const SettingKey uploadAskPassword{"upload_ask_password", QVariant::Bool, "false"};
inline const SettingKey askBeforeUpload{"ask_before_upload", QVariant::Bool, "false"};
// Usage hits for the analytics collector; off stops every one of them.
inline const SettingKey sendStatistics{"send_usage_statistics", QVariant::Bool, "true"};
// Notices through the desktop's notification service, with buttons, instead
// of the tray's balloon.
inline const SettingKey desktopNotifications{"desktop_notifications", QVariant::Bool, "false"};
// Zorvane's own window at every start, also where the tray icon is shown
// (without a tray it opens anyway).
inline const SettingKey showWindowAtStart{"show_window_at_start", QVariant::Bool, "false"};
inline const SettingKey uploadLink{"upload_link", QVariant::String, "file", 0, 0, "file|share"};
// Custom uploaders: the imported uploader files (a JSON array, secrets
// included, hence kept here beside the token) and the one that takes
// images and other files (its id; empty: zorvane-cloud).
inline const SettingKey customUploaders{"custom_uploaders", QVariant::String, "[]"};
inline const SettingKey imageUploader{"image_uploader", QVariant::String, ""};
inline const SettingKey fileUploader{"file_uploader", QVariant::String, ""};
// Cloud endpoints (base URLs); all point at a local zorvane-cloud by default.
inline const SettingKey apiUrl{"api_url", QVariant::String, "http://127.0.0.1:8765/api/"};
inline const SettingKey siteUrl{"site_url", QVariant::String, "http://127.0.0.1:8765/"};
inline const SettingKey pushUrl{"push_url", QVariant::String, "http://127.0.0.1:8765/push/"};
inline const SettingKey brokerUrl{"broker_url", QVariant::String, "http://127.0.0.1:8765/"};
inline const SettingKey analyticsUrl{"analytics_url", QVariant::String,
                                     "http://127.0.0.1:8765/collect"};
// A PEM file of extra certificate authorities trusted for the cloud's HTTPS
// endpoints (for a self-hosted server with its own certificate); empty: the
// system's authorities only.
inline const SettingKey caFile{"ca_file", QVariant::String, ""};
// Base64 of the raw 32-byte Ed25519 public key that signs updates; the
// default is chosen when the program is built.
inline const SettingKey updatePublicKey{"update_public_key", QVariant::String,
                                        ZORVANE_UPDATE_PUBLIC_KEY};
// Analytics property id sent with every hit.
inline const SettingKey analyticsTrackingId{"analytics_tid", QVariant::String, "UA-20260101-1"};
} // namespace Keys
