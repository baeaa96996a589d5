#pragma once

#include <QString>

#include <optional>

// What a progress window shows now.
struct ProgressView
{
    bool visible = false;
    QString message;
    QString subMessage;
    int maximum = 0;
};

// One update from a long job. A maximum of -1 ends the job.
struct ProgressRequest
{
    QString message;
    QString subMessage;
    int value = 0;
    int maximum = 0;
};

// The changes to make. Texts and the maximum are set only when they differ,
// so repeated updates do not redraw them; the value is set before the maximum.
struct ProgressChanges
{
    std::optional<QString> message;
    std::optional<QString> subMessage;
    std::optional<int> value;
    std::optional<int> maximum;
    bool hide = false;

    bool isEmpty() const { return !message && !subMessage && !value && !maximum && !hide; }
};

// A hidden window takes no update at all: nothing is stored for later.
ProgressChanges planProgressUpdate(const ProgressView& current, const ProgressRequest& request);
