#pragma once

class QTextDocument;

// Puts the source's styled text in front of the target's, both keeping their
// styles: the target's runs move by the source's length in characters (code
// points). An empty target takes the source whole. The source is only read.
void CombineStyledText(const QTextDocument& source, QTextDocument& target);
