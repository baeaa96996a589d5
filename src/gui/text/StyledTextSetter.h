#pragma once

#include <QString>

class QTextEdit;

// Puts a text with its style-run string into a text field (runs without a
// font or size take the defaults) in one edit, so the field and its
// listeners see a single change.
class StyledTextSetter
{
public:
    static void SetStyleString(QTextEdit& target,
                               const QString& styleString,
                               const QString& text,
                               const QString& defaultFont,
                               int defaultSize);
};
