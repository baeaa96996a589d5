#pragma once

#include <QString>

class QTextDocument;

// Replaces the target's content by the source's text and character styles,
// run by run; a run without a font takes defaultFont, one without a size
// takes defaultSize. Paragraph layout is not carried over.
void CopyStyleText(const QTextDocument& source, QTextDocument& target, const QString& defaultFont, int defaultSize);

// Gives every run of the document without a font defaultFont, and every run
// without a size defaultSize, in place: CopyStyleText of a document onto
// itself, without rebuilding it.
void FillFontAndSize(QTextDocument& document, const QString& defaultFont, int defaultSize);

// Replaces the document's content by the text (line ends CR, LF or CRLF)
// styled by the style-run string, runs without a font or size taking the
// defaults, all in one edit: a text field and its listeners see a single
// change, and a long note is neither copied nor laid out more than once.
void ReplaceStyledText(QTextDocument& document,
                       const QString& text,
                       const QString& styleString,
                       const QString& defaultFont,
                       int defaultSize);
