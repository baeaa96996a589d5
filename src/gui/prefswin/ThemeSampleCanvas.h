#pragma once

#include <QWidget>

struct AppSettings;

// A field sample of the Themes page: the note header on the window colour,
// the note text or the to-do text on its field colour, with black lines of
// text at 10 points in the default note font, painted from the current theme.
class ThemeSampleCanvas : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        Backdrop,
        NoteField,
        ToDoString,
    };

    ThemeSampleCanvas(Kind kind, const AppSettings& settings, QWidget* parent);

    QColor backgroundColour() const;
    QStringList lines() const;
    // Each line's baseline: the header's 15 apart from 20, the fields' 10.
    QList<int> baselines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    const AppSettings& m_settings;
};
