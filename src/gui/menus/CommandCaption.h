#pragma once

#include <QString>

// The caption of a menu command as a button that runs it is named, in its
// tooltip and for screen readers: the menu's text without its mnemonic, and
// a closing "..." written as one "…". Empty for a name the menus lack.
namespace CommandCaption {

QString of(const QString& itemName);

} // namespace CommandCaption
