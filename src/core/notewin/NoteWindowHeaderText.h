#pragma once

#include <QCoreApplication>
#include <QString>

// The one-line summary that stands in for a folded note window header:
// "Work : Budget (Closed)".
class NoteWindowHeaderText
{
    Q_DECLARE_TR_FUNCTIONS(NoteWindowHeaderText)

public:
    // "Open", "Closed", "Other" for the selected status button 0, 1, 2; empty for none.
    static QString statusWord(int selectedStatus);
    static QString UpdateHeaderInfo(const QString& category, const QString& title, int selectedStatus);
};
