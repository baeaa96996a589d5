#pragma once

class QString;
class QTextEdit;

// Puts a note's text and style runs into a text field in one layout of the
// text where the plain replacement makes up to three.
namespace HeldScrollText {

// The document is emptied before the new text goes in: an as-needed scroll
// bar hides for the empty text and shows again for the new one, and each
// change of the text's width lays the whole text out again. The bar stays
// while the text changes; the policy put back then decides it once, which
// costs a second layout only for a text too short to need the bar.
void setStyledText(QTextEdit& field, const QString& text, const QString& styleString);

} // namespace HeldScrollText
