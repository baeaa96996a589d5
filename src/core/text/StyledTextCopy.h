#pragma once

#include <QString>

class QTextDocument;

// Replaces the target's content by the source's text and character styles,
// run by run; a run without a font takes defaultFont, one without a size
// takes defaultSize. Paragraph layout is not carried over.
void CopyStyleText(const QTextDocument& source, QTextDocument& target, const QString& defaultFont, int defaultSize);
