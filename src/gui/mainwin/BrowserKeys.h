#pragma once

#include <QObject>

class BrowserPane;
class ControlEventFilter;
class QKeyEvent;
class QTreeView;
class QString;

// The browser lists' keys: arrows (with Alt for the Option key) move the
// focus between the lists, Return goes on to the details table or a note
// window, and ASCII letters and digits drive the type-ahead over the buffer
// that TableNavTimerClear empties 750 ms after the last such key.
class BrowserKeys : public QObject
{
    Q_OBJECT

public:
    BrowserKeys(BrowserPane& pane, ControlEventFilter& events);

    // Each returns whether the key is taken (the list then does not see it).
    bool CategoryTable_KeyDown(const QString& key, const QKeyEvent* event);
    bool TitleTable_KeyDown(const QString& key, const QKeyEvent* event);
    bool DetailsTable_KeyDown(const QString& key, const QKeyEvent* event);
    // One type-ahead step on the focused list (or list, when no list has the focus).
    void HandleListBoxKeydown(QTreeView* list);
    void TableNavTimerClear_Action();

    void AdjustScrollPositions(int which);

    int LastTitleIndex() const { return m_lastTitleIndex; }

    // The key as the browser tells keys apart: 13 Return, 28-31 the arrows
    // (left, right, up, down), else the first character's code; 0 for none.
    static int keyCode(const QString& key, const QKeyEvent* event);

private:
    // Appends a type-ahead key to the buffer and runs a step; false for other keys.
    bool typeAhead(const QString& key, QTreeView* list);
    // Home or End (Control or not) in the details table: its first or last row
    // selected; false for other keys.
    bool endOfTable(const QKeyEvent* event);
    // Focus to the details table with its first selected row replaced by row 0.
    bool enterDetails();

    BrowserPane& m_pane;
    int m_lastTitleIndex = -1;
};
