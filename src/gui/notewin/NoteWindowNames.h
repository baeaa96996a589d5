#pragma once

#include <QCoreApplication>

struct NoteWindowControls;

// Names for a note window's controls that show no caption of their own, so
// that a screen reader can say what each one is: a field takes its label's
// text, a picture button its command's caption.
class NoteWindowNames
{
    Q_DECLARE_TR_FUNCTIONS(NoteWindowNames)

public:
    static void apply(const NoteWindowControls& controls);
};
