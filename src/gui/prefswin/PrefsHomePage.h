#pragma once

#include "core/prefs/PrefsPages.h"

#include <QObject>

class QWidget;

// Page 0: an icon button with its caption for each settings page.
class PrefsHomePage : public QObject
{
    Q_OBJECT

public:
    explicit PrefsHomePage(QWidget* page);

Q_SIGNALS:
    void pageChosen(PrefsPages::Page page);

private:
    void
    addButton(const char* name, const char* picture, int left, int top, PrefsPages::Page page, const QString& caption);

    QWidget* m_page;
};
