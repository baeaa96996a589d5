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
    PrevBtn = addButton(QStringLiteral("PrevBtn"), QStringLiteral("arrow_button_left_up"), QString());
    NextBtn = addButton(QStringLiteral("NextBtn"), QStringLiteral("arrow_button_right_up"), QString());
}

QAction* PrefsWindowToolbar::addButton(const QString& name, const QString& picture, const QString& helpTag)
{
    auto* action = new QAction(QIcon(InterfacePictures::picture(picture)), QString(), this);
    action->setObjectName(name);
    action->setToolTip(helpTag);
    addAction(action);
    return action;
}
