#pragma once

#include <QAbstractItemView>
#include <QWidget>

// A list paints its selection as focused when it is its window's focused
// control (the view itself or its viewport), as a delegate sees it through
// the style option's widget.
inline bool listHasFocus(const QWidget* widget)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view) {
        return false;
    }
    const QWidget* focused = view->window()->focusWidget();
    return focused && (focused == view || focused == view->viewport());
}
