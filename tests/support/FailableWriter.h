#pragma once

#include "core/notewin_base/NoteSaver.h"

// A note writer whose note file write can be made to fail.
class FailableWriter : public NoteSaver
{
public:
    using NoteSaver::NoteSaver;
    bool failWrite = false;

protected:
    bool writeNoteFile(const QString& previous, const QString& target, const QByteArray& bytes, QString* error) override
    {
        if (failWrite) {
            *error = QStringLiteral("injected write failure");
            return false;
        }
        return NoteSaver::writeNoteFile(previous, target, bytes, error);
    }
};
