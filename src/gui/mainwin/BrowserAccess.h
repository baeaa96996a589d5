#pragma once

#include <QStringList>
#include <QVariant>

class BrowserPane;

// Other windows and threads reach a few of the main window's controls by name:
// the three browser lists (row count, a row's key), the preview's status
// buttons and the attachment label's place. Names, properties and actions are
// compared without regard to case; anything else gives an empty variant and
// changes nothing.
class BrowserAccess
{
public:
    explicit BrowserAccess(BrowserPane& pane);

    // action "get" reads; any other action writes where the control allows it.
    QVariant
    AccessObject(const QString& control, const QString& property, const QVariant& value, const QString& action);

    // The first row whose key equals value, letter case ignored; -1 for none.
    // Lists: "CategoryTable", "TitleTable", "DetailsTable" (the ID),
    // "DetailsTablePath" and "DetailsTableDisplayName".
    int GetListBoxIndex(const QString& listName, const QString& value) const;
    QStringList GetListBoxContent(const QString& listName);

private:
    QVariant listProperty(const QString& control, const QString& property, const QVariant& value) const;
    QVariant status(const QVariant& value, bool get);
    QVariant attachmentLabel(const QString& property, const QVariant& value, bool get);

    BrowserPane& m_pane;
};
