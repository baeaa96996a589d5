#pragma once

#include <QApplication>
#include <QFileDialog>

// The file dialog on screen, as a timer started before the modal call finds it; null when none shows.
inline QFileDialog* shownFileDialog()
{
    QFileDialog* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            shown = dialog;
        }
    }
    return shown;
}
