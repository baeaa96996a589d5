#pragma once

#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/BrowserPaneFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>

#include <memory>

// Note windows over the browser fixture's notes home, with the application's
// Font and Size menus built and DejaVu Sans 12 as the default note style.
// Each window opens shown and active, the focus in its note text.
struct NoteWindowTextFixture
{
    std::unique_ptr<BrowserPaneFixture> f = std::make_unique<BrowserPaneFixture>();

    NoteWindowTextFixture()
    {
        f->app.DefaultNoteFont = QStringLiteral("DejaVu Sans");
        f->app.DefaultNoteFontSize = 12;
        f->app.BuildFontMenu();
        f->app.BuildSizeMenu();
        f->main->show();
    }

    // A stored note; an empty style string shows the text in the default style.
    static NoteItem note(const QString& title, const QString& text, const QString& styleString = QString())
    {
        NoteItem item;
        item.Path = QStringLiteral(":Work:%1:%1.Quillmo").arg(title);
        item.Category = QStringLiteral("Work");
        item.Title = title;
        item.DisplayName = text.section(QLatin1Char('\r'), 0, 0);
        item.Note = text;
        item.StyleString = styleString;
        item.Status = 0;
        item.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
        item.SearchString = QStringLiteral("[%1]%2").arg(item.DisplayName.size()).arg(item.DisplayName);
        return item;
    }

    // One plain run over the whole text, or with the given flags ("1" on).
    static QString run(const QString& text,
                       const QString& colour = QStringLiteral("#000000"),
                       int size = 12,
                       bool bold = false,
                       bool italic = false,
                       bool underline = false)
    {
        return QStringLiteral("%1,DejaVu Sans,%2,%3,%4,%5,0,%6")
            .arg(colour)
            .arg(size)
            .arg(int(bold))
            .arg(int(italic))
            .arg(int(underline))
            .arg(text.size());
    }

    NoteWindow* open(const NoteItem& item)
    {
        NoteWindow* window = f->main->noteWindows().EditNote(item, QString(), false);
        if (!window || !QTest::qWaitForWindowActive(window)) {
            return nullptr;
        }
        focus(window, window->controls().theNotes);
        return window;
    }

    // The note text, or a box of the header by its name.
    static bool focus(NoteWindow* window, QWidget* field)
    {
        field->setFocus(Qt::OtherFocusReason);
        const QString name = field->objectName();
        return QTest::qWaitFor([&] { return window->state().HasFocus.compare(name, Qt::CaseInsensitive) == 0; });
    }

    static void select(QTextEdit* field, int start, int end)
    {
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
    }

    // Types as the user does; characters outside ASCII go in as key events of their own.
    static void type(QWidget* field, const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClicks(field, QString(ch));
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            }
        }
    }

    // The labels of a field's steps above its seed.
    static QStringList steps(const NoteWindow* window, const QString& field = QStringLiteral("theNotes"))
    {
        QStringList labels;
        const uFamily* family = window->undoSteps().history().undoFamily(field);
        for (size_t i = 1; family && i < family->children.size(); ++i) {
            labels << family->children[i].Label;
        }
        return labels;
    }

    // Closes every note window without the save question.
    static void closeAll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
                window->state().shown.isNoteDirty = false;
                window->hide();
                window->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
