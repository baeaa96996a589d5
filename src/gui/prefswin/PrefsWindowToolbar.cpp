/*
 * Builds a fixed bar of three icon actions. They are kept in public members, so whoever receives
 * actionTriggered can tell the buttons apart by comparing pointers.
 */
#include "gui/prefswin/PrefsWindowToolbar.h"

#include "gui/ui/resources/InterfacePictures.h"

#include <QAction>
#include <QIcon>

PrefsWindowToolbar::PrefsWindowToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("PrefsWindowToolbar1"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    HomeBtn = addButton(QStringLiteral("HomeBtn"), QStringLiteral("show_all_up"), tr("Show All"));
    PrevBtn = addButton(QStringLiteral("PrevBtn"), QStringLiteral("arrow_button_left_up"), tr("Previous Page"));
    NextBtn = addButton(QStringLiteral("NextBtn"), QStringLiteral("arrow_button_right_up"), tr("Next Page"));
}

QAction* PrefsWindowToolbar::addButton(const QString& name, const QString& picture, const QString& helpTag)
{
    // The text names the icon-only button to screen readers; the bar shows icons only.
    auto* action = new QAction(QIcon(InterfacePictures::picture(picture)), helpTag, this);
    action->setObjectName(name);
    action->setToolTip(helpTag);
    // The bar does not take ownership through addAction; the action is freed with the bar because
    // it was made with the bar as parent. Buttons appear in the order of these calls.
    addAction(action);
    return action;
}
