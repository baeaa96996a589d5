/*
 * Paints a small preview of note text on a theme colour. The kind fixed at construction chooses
 * the object name, the background, the lines and their spacing. Theme and font are read from the
 * settings at each paint, so a plain update() is enough after either changes.
 */
#include "gui/prefswin/ThemeSampleCanvas.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"

#include <QPainter>

namespace {

// Used both as the font's pixel size and as the base of the line spacing, so changing it moves the
// lines as well.
constexpr int s_textSize = 10;

const char* objectNameOf(ThemeSampleCanvas::Kind kind)
{
    switch (kind) {
    case ThemeSampleCanvas::Kind::Backdrop:
        return "BackdropCanvas";
    case ThemeSampleCanvas::Kind::NoteField:
        return "NoteFieldCanvas";
    case ThemeSampleCanvas::Kind::ToDoString:
        break;
    }
    return "ToDoStringCanvas";
}

} // namespace

ThemeSampleCanvas::ThemeSampleCanvas(Kind kind, const AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_settings(settings)
{
    setObjectName(QLatin1String(objectNameOf(kind)));
    setFocusPolicy(Qt::NoFocus);
}

QColor ThemeSampleCanvas::backgroundColour() const
{
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(m_settings, QString());
    // White stands in when no theme is found, so the sample can still be painted.
    if (!theme) {
        return Qt::white;
    }
    switch (m_kind) {
    case Kind::Backdrop:
        return theme->WindowBackColor;
    case Kind::NoteField:
        return theme->NoteFieldBackColor;
    case Kind::ToDoString:
        break;
    }
    return theme->ToDoStringBackColor;
}

QStringList ThemeSampleCanvas::lines() const
{
    switch (m_kind) {
    case Kind::Backdrop:
        return { tr("Category: My Category"),
                 tr("Title: My Title"),
                 tr("Created: Date Created"),
                 tr("Status: oOpen oClosed oOther") };
    case Kind::NoteField:
        return { tr("Note Field Text"), tr("Note Field Text") };
    case Kind::ToDoString:
        break;
    }
    return { tr("To-Do Text"), tr("To-Do Text") };
}

QList<int> ThemeSampleCanvas::baselines() const
{
    QList<int> baselines;
    // The header's lines stand 15 apart, at 20, 35, 50 and 65; the two lines of a field sample are
    // at 20 and 30.
    const int gap = m_kind == Kind::Backdrop ? s_textSize + 5 : s_textSize;
    for (int k = 0; k < lines().size(); ++k) {
        baselines.append(20 + k * gap);
    }
    return baselines;
}

void ThemeSampleCanvas::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter g(this);
    g.fillRect(rect(), backgroundColour());
    QFont font = g.font();
    // With no font name stored, the painter's own family is kept and just the size is set.
    if (!m_settings.DefaultNoteFont.isEmpty()) {
        font.setFamily(m_settings.DefaultNoteFont);
    }
    // The layout's points are pixels; the header's status line falls below the canvas.
    font.setPixelSize(s_textSize);
    g.setFont(font);
    g.setPen(Qt::black);
    const QStringList texts = lines();
    const QList<int> bases = baselines();
    // One index serves both lists, because baselines makes exactly one entry for each entry of
    // lines.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        g.drawText(10, bases.at(i), texts.at(i));
    }
}
