#pragma once

#include "TestFiles.h"
#include "core/rebuild/RebuildView.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Small note files and a recording progress view for the rebuild tests.
namespace RebuildFixture {

// A note file. attachments: stored paths of copies ("kind 0").
inline QByteArray noteFile(const QString& category,
                           const QString& title,
                           const QString& path,
                           const QString& version = QStringLiteral("2.0.0"),
                           const QStringList& attachments = {},
                           bool encrypted = false)
{
    QByteArray att;
    for (const QString& each : attachments) {
        att += "<AttPath>" + each.toUtf8() + "</AttPath><AttPathKind>0</AttPathKind>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quillmar><Quillmo>"
           "<Category>"
        + category.toUtf8() + "</Category><Title>" + title.toUtf8() + "</Title><Status>0</Status><DisplayName>"
        + title.toUtf8() + "</DisplayName><Encryption>" + (encrypted ? "true" : "false") + "</Encryption><Version>"
        + version.toUtf8() + "</Version><Attachments>" + att + "</Attachments><AttachmentNames>"
        + (attachments.isEmpty() ? QByteArray() : QByteArray("a")) + "</AttachmentNames><Path>" + path.toUtf8()
        + "</Path><CreationDateNum>2026-03-01 09:15:00</CreationDateNum><ModDateNum>2026-03-02 18:40:05</ModDateNum>"
          "<SearchString>[4]text "
        + title.toUtf8() + "</SearchString><Note>text</Note></Quillmo></Quillmar>\n";
}

// Records every update; raises the token at the cancelAt-th note update.
class RecordingView : public RebuildView
{
public:
    int cancelAt = -1;
    int noteUpdates = 0;
    int populated = 0;
    QStringList messages;
    QStringList details; // the second line, one per message
    QList<int> values; // the bar's value and maximum, one per message
    QList<int> maximums;
    std::shared_ptr<CancelToken> token;
    // Runs after each update is recorded: what happens beside the rebuild.
    std::function<void(const QString& message)> onUpdate;

    void showRebuildProgress(std::shared_ptr<CancelToken> cancelToken) override { token = cancelToken; }
    void UpdateProgressBar(const QString& message, const QString& detail, int value, int maximum) override
    {
        messages.append(message);
        details.append(detail);
        values.append(value);
        maximums.append(maximum);
        if (message == QLatin1String("Identifying Quillmar files...") && ++noteUpdates == cancelAt) {
            token->cancel();
        }
        if (onUpdate) {
            onUpdate(message);
        }
    }
    void PopulateInitialState() override { ++populated; }
};

} // namespace RebuildFixture
