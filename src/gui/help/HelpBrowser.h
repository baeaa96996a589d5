#pragma once

#include <QTextBrowser>

class HelpStore;

// The help window's viewer, htmlFld. Pages the store holds come from memory,
// so the help reads the same when the help folder could not be written;
// anything else the viewer loads as usual.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    HelpBrowser(const HelpStore& store, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const HelpStore& m_store;
};
