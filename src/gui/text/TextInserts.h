#pragma once

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class App;
class QTextEdit;

// What the bullet and the date-time stamp read from the application: the
// installed fonts, the default note font, the stamp setting ("2" puts an
// empty line before a stamp typed after a Return), the clock and the locale
// whose long date and time formats the stamp uses.
struct TextInsertSettings
{
    QSet<QString> installedFonts;
    QString defaultNoteFont;
    QString defaultStampAction;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();

    static TextInsertSettings from(const App& app);
};

// Puts "•" and a tab at the start of the selection, which stays in the text;
// the caret ends right after the tab. A font at the caret that is not
// installed gives way to the default note font, the field's base font
// included. A read-only field is left alone (false).
bool InsertBullet(QTextEdit& field, const TextInsertSettings& settings);

// Puts the long date, a blank, the long time and a Return at the start of
// the selection, in RGB(65, 105, 225), never bold, italic or underlined, at
// the caret's font and size. afterReturn tells that the caller has just
// typed a Return there; without it a Return is added after the stamp and
// the caret waits on the empty line between. Typing after the stamp is black
// and plain. A read-only field is left alone (false).
bool InsertTimeDateStamp(QTextEdit& field, bool afterReturn, const TextInsertSettings& settings);

// A Return in place of the selection, then a bullet or (stamp) a stamp after
// it, as Alt+Return and the Text menu's Return-items put them.
bool InsertReturnThen(QTextEdit& field, bool stamp, const TextInsertSettings& settings);
