#pragma once

#include <QStringList>

// The names the Font menu lists. The font database names a family that more
// than one foundry makes once per foundry, with the foundry in brackets
// ("C059 [UKWN]", "C059 [urw]"); a font is chosen by its family, so each
// family is listed once, under its own name, sorted without regard to case.
namespace FontFamilyNames {

// "C059 [urw]" reads "C059"; a name without a foundry stays as it is.
QString withoutFoundry(const QString& family);
QStringList menuNames(const QStringList& families);

} // namespace FontFamilyNames
