/*
 * Answers HTML requests from the store by file name alone, ignoring the folder in the address, and
 * passes other resources to QTextBrowser.
 */
#include "gui/help/HelpBrowser.h"

#include "core/help/HelpStore.h"

HelpBrowser::HelpBrowser(const HelpStore& store, QWidget* parent)
    : QTextBrowser(parent)
    , m_store(store)
{
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource) {
        const QString page = name.fileName();
        if (m_store.PageExists(page)) {
            return m_store.fileText(page);
        }
    }
    return QTextBrowser::loadResource(type, name);
}
