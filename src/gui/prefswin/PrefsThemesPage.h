#pragma once

#include "core/prefs/ThemeChooserRows.h"

#include <QList>
#include <QObject>

#include <optional>

class DialogSeam;
class PrefsWindowHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class ThemeColorPopup;
class ThemeSampleCanvas;
class ThemeSwatch;
struct AppSettings;
namespace ThemeEditorRows {
struct Stripe;
}

// Page 4, the colour themes: the theme chooser with "Set Defaults", the
// samples painted in the current theme, and for the user's own themes the
// twelve colour swatches and five stripe boxes. Choosing, making or deleting
// a theme makes it current at once and has the main window and the note
// windows repaint in it; colours and stripes change the current theme in place.
class PrefsThemesPage : public QObject
{
    Q_OBJECT

public:
    // Which theme pop-up row does what: a theme, a separator or a command.
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int NameRole = Qt::UserRole + 1;

    PrefsThemesPage(QWidget* page, AppSettings& settings, DialogSeam& dialogs, PrefsWindowHost& host);

    // Fills the chooser with every theme and selects the current one, which
    // completes it as a choice does. Runs once the window listens.
    void ThemeName_Open();
    // While a built-in theme is chosen the window ends below "Set Defaults".
    bool hidesColourRows() const;

    // Shows the current theme: stripe boxes, the editing controls enabled
    // for a user theme only, and with refill the list samples filled afresh.
    void SetTheme(const QString& themeName, bool refill);
    void FillThemeTables();
    void PushButton6_Action();
    ThemeColorPopup& colourPopup() const { return *m_popup; }

Q_SIGNALS:
    // The chosen theme changed what the window's height should be.
    void heightChanged();

private:
    void buildChooser(QWidget* page);
    void buildSamples(QWidget* page);
    void buildEditor(QWidget* page);
    void ThemeName_Change(int row);
    std::optional<QString> askNewThemeName();
    void completeChooser();
    QList<ThemeChooserRows::Row> shownRows() const;
    void showRows(const QList<ThemeChooserRows::Row>& rows);
    void stripeBox_Action(QCheckBox* box, const ThemeEditorRows::Stripe& stripe);
    void swatchPicked(ThemeSwatch* swatch);
    void repaintSamplesAndSwatches();
    QList<QWidget*> editingControls() const;

    AppSettings& m_settings;
    DialogSeam& m_dialogs;
    PrefsWindowHost& m_host;
    QComboBox* m_theme = nullptr;
    QPushButton* m_defaults = nullptr;
    QList<QListWidget*> m_samples;
    QList<ThemeSampleCanvas*> m_canvases;
    QList<ThemeSwatch*> m_swatches;
    QList<QLabel*> m_labels;
    QList<QCheckBox*> m_stripes;
    ThemeColorPopup* m_popup = nullptr;
};
