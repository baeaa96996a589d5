#pragma once

#include <QCoreApplication>
#include <QString>
#include <QList>

class QAction;
class StyledTextActions;
class QMenu;
class QTextEdit;

// The note window's style and size pop-up and its colour command. The
// pop-up only shows the selection's styles; applying a pick, marking the
// note changed and the undo step are the window's.
class NoteStyleMenu
{
    Q_DECLARE_TR_FUNCTIONS(NoteStyleMenu)

public:
    // The sizes the pop-up offers, in points.
    static QList<int> sizes();

    // "Plain", "Bold", "Italic", "Underline", a separator, then the sizes,
    // each checked where the selection has it ("Plain" when no style is set).
    // Appends to base, or to a new menu when base is null.
    static QMenu* BuildCMForStyles(const QTextEdit& notes, QMenu* base = nullptr);
    // Applies the pop-up's chosen item, a style or a size.
    static void apply(const QAction& chosen, StyledTextActions& styles);
};
