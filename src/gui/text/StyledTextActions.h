#pragma once

#include "gui/text/NoteTextPaste.h"
#include "gui/text/TextStyleCommands.h"

#include <QCoreApplication>
#include <QString>

class DialogSeam;
class QMimeData;
class QTextEdit;

// The font, style, size, default-style and paste commands on a note's text,
// shared by the preview and note windows. Each records its undo step before
// it changes anything and reports whether the text really changed; none acts
// on a read-only text, so a note that may not be edited never changes.
class StyledTextActions
{
    Q_DECLARE_TR_FUNCTIONS(StyledTextActions)

public:
    explicit StyledTextActions(QTextEdit& notes);
    virtual ~StyledTextActions() = default;

    // The note text may be changed now: the Font and Size items apply.
    bool answersStyleCommands() const;

    void HandleCMForFonts(const QString& fontName);
    // Toggled against currentStyles(); Plain clears them. One undo step "Style Change".
    void HandleCMForStyles(TextStyle style) { applyStyle(style, QStringLiteral("Style Change")); }
    // The same under an undo step of the caller's naming ("Make Bold").
    void applyStyle(TextStyle style, const QString& undoLabel);
    // The Text menu's items, in the preview and the note windows alike, name
    // their undo step after the style ("Make Bold").
    void FormatStyle(TextStyle style) { applyStyle(style, menuStepLabel(style)); }
    static QString menuStepLabel(TextStyle style);
    // A size in points, kept within 1 to 288, under the undo step "Style Change".
    void HandleCMForSize(int points);
    // The same with no undo step of its own.
    void applySizeUnrecorded(int points);
    // "Bigger" (1) and "Smaller" (-1): one point, within 1 to 288.
    void StepFontSize(int step);
    // "Set Last Paste to Default Style": the last paste while it is still in place.
    void SetLastPasteToDefaultStyle();
    // "Set Selection to Default Style".
    void SetSelectionToDefaultStyle();
    // "Color": asks for a colour, "Select a Text Color", starting from the
    // selection's; true when one was chosen and the text took it. The caller
    // takes the undo step first.
    static bool chooseColor(QTextEdit& notes, DialogSeam& dialogs);

    // Every paste into the note text: only what a style run holds goes in.
    void PasteActionForAll(const QMimeData* source);
    const NoteTextPaste& lastPaste() const { return m_paste; }
    // The field shows another text: there is no last paste in it.
    void forgetLastPaste() { m_paste.forget(); }

protected:
    QTextEdit& notes() const { return m_notes; }
    virtual void newUndoEntry(const QString& label) = 0;
    // After each command; really: the text changed.
    virtual void changed(bool really) = 0;
    // The styles a style item toggles from.
    virtual TextStyleCommands::Styles currentStyles();
    virtual QString defaultFont() const = 0;
    virtual int defaultFontSize() const = 0;

private:
    QTextEdit& m_notes;
    NoteTextPaste m_paste;
};
