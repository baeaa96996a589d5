#pragma once

#include <QObject>

struct AppSettings;
class QComboBox;
class QWidget;

// Page 4, the colour themes. Until the theme editor comes, it shows the
// current theme with its chooser and "Set Defaults" disabled, and the window
// stops above the colour rows as it does for a built-in theme.
class PrefsThemesPage : public QObject
{
    Q_OBJECT

public:
    PrefsThemesPage(QWidget* page, const AppSettings& settings);

    // The window ends below "Set Defaults", hiding the colour rows.
    bool hidesColourRows() const { return true; }

private:
    QComboBox* m_theme = nullptr;
};
