// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CaptureController;
class CaptureJobs;
class EditorHost;
class InstanceChannel;
class UploadLauncher;

// The running program's side of the command line: the captures that later
// starts hand over through the instance channel run here, their pictures go
// to the editor, a pin or the cloud, and each start gets its answer.
class CaptureJobServer : public QObject {
    Q_OBJECT
public:
    explicit CaptureJobServer(CaptureController* capture, QObject* parent = nullptr);

    CaptureJobs* jobs() const { return captureJobs; }
    // Sends the jobs' pictures through the editor's host and the uploads,
    // and answers the jobs the channel receives.
    void serve(EditorHost* editorHost, UploadLauncher* uploads, InstanceChannel* channel);

private:
    CaptureJobs* captureJobs;
};
