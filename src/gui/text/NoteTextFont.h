#pragma once

#include <QFont>

struct AppSettings;

// The default note font of the settings over base, which keeps what the
// settings leave unset (no family, no size): the fields that show a note's
// text or its to-dos, in the preview and in a note window, take it.
QFont noteTextFont(QFont base, const AppSettings& settings);
