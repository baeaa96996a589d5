/*
 * Exercises the character styling of an open note window: pastes, menu commands, toolbar buttons
 * and direct calls change the text, and the tests read the outcome back from the document's
 * formats, the style label, the menu check marks and the undo steps. One fixture is built before
 * the first test and shared by the whole run, while the note windows are closed again after every
 * test. A typical test opens a note from a style string, selects the first word, issues a command,
 * then compares a position inside the selection with one behind it. Menus are not opened by hand,
 * so a test emits aboutToShow itself to have their items and marks brought up to date.
 */
#include "core/text/StyleRunString.h"
#include "gui/menus/FontMenuItem.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowStyles.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "support/MenuCommandNamed.h"
#include "support/NoteWindowTextFixture.h"
#include "support/StylePick.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace {

// Eleven characters long: a selection from 0 to 5 covers "Hello", so position 3 lies inside it and
// position 8 behind it. Changing this text shifts the positions and run lengths used throughout
// the tests.
const QString s_text = QStringLiteral("Hello world");

// Aggregate initialisation fills the flags in the order bold, italic, underline, and those left
// out stay false: Styles { true } is bold alone, Styles { false, true } italic alone. Reordering
// the members would silently change the data tables.
struct Styles
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The format the character before position shows.
QTextCharFormat formatAt(const QTextEdit* field, int position)
{
    // A cursor of its own on the same document, so that reading a format leaves the field's caret
    // and selection where the test put them.
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    return cursor.charFormat();
}

Styles stylesAt(const QTextEdit* field, int position)
{
    const QTextCharFormat format = formatAt(field, position);
    // Weights above Medium count as bold, so DemiBold passes as well as Bold, while Normal and
    // Medium do not.
    return { format.fontWeight() > QFont::Medium, format.fontItalic(), format.fontUnderline() };
}

QString familyAt(const QTextEdit* field, int position)
{
    // value(0) yields an empty string when the format carries no family, so a missing family fails
    // a comparison instead of reading past the end of the list.
    return formatAt(field, position).fontFamilies().toStringList().value(0);
}

// The clipboard takes ownership of the data, so it must come from new and the caller must neither
// delete it nor use it after the next change of the clipboard.
void setClipboard(QMimeData* data)
{
    QApplication::clipboard()->setMimeData(data);
}

// The caller owns the result until it hands it on: setClipboard passes it to the clipboard, and a
// test that pastes directly has to delete it itself.
QMimeData* plainText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// The items of a menu that carry a check mark.
QStringList ticked(const QMenu* menu)
{
    // The texts come in menu order, and the comparisons depend on it: a style such as Italic is
    // expected before a size such as 12.
    QStringList names;
    for (const QAction* action : menu->actions()) {
        if (action->isChecked()) {
            names << action->text();
        }
    }
    return names;
}

// Compares the whole text, case included, and gives null when nothing matches, so an item whose
// text has been changed is no longer found under its old name.
QAction* itemNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Another installed font than the default one.
QAction* otherFont(const QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // The cast leaves out separators and other entries that are not fonts. With DejaVu Sans as
        // the sole font in the menu the result is null, so tests that need a second font depend on
        // the machine having one.
        if (qobject_cast<FontMenuItem*>(action) && action->text() != QLatin1String("DejaVu Sans")) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Lets Styles travel through QVariant as a column of the data tables. The macro has to stand at
// global scope, after the complete type and outside the unnamed namespace.
Q_DECLARE_METATYPE(Styles)

class TestNoteWindowStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void linesAfterReturnKeepTheFormat_data();
    void linesAfterReturnKeepTheFormat();
    void label_data();
    void label();
    void styles_data();
    void styles();
    void fontMenuItem();
    void textMenuItems_data();
    void textMenuItems();
    void menuMarks_data();
    void menuMarks();
    void mainWindowInFrontChangesNoMark();
    void enabling();
    void buttonsFollowFocus();
    void styleAndFontButtons();
    void readOnlyTextIsNeverChanged();
    void twoPastesTwoSteps();
    void emptyClipboardChangesNothing();
    void onlyThePastedWordIsRestyled();
    void pasteKeepsOnlyStyledText();
    void screenshot();

private:
    // Opens a note titled Alpha; an empty style string stands for a note without runs. cleanup
    // closes the windows after the test, so the pointer must not be kept for the next one.
    NoteWindow* open(const QString& styleString = QString(), const QString& text = s_text)
    {
        return m_f->open(NoteWindowTextFixture::note("Alpha", text, styleString));
    }
    QMenu* menu(const QString& name) const { return m_f->f->app.menuBar()->findMenu(name); }

    // Made in initTestCase and kept for all tests, so a change to the application or its menus
    // carries over to later ones. It goes with the test object, which QTEST_MAIN destroys before
    // the QApplication.
    std::unique_ptr<NoteWindowTextFixture> m_f;
};

void TestNoteWindowStyles::initTestCase()
{
    // The expected labels and families name DejaVu Sans, so its absence from the font menu is
    // reported here. Qt Test skips the test functions when initTestCase fails, which gives one
    // clear failure instead of many.
    m_f = std::make_unique<NoteWindowTextFixture>();
    QVERIFY(m_f->f->app.FontMenu);
    QVERIFY(itemNamed(m_f->f->app.FontMenu, QStringLiteral("DejaVu Sans")));
}

// Qt Test runs this after each data row as well as after each plain test, also when a check has
// failed and returned early, so no window of one row is left in front for the next.
void TestNoteWindowStyles::cleanup()
{
    NoteWindowTextFixture::closeAll();
}

void TestNoteWindowStyles::label_data()
{
    QTest::addColumn<QString>("styleString");
    QTest::addColumn<QString>("label");
    // The label shows the style twice, in words and in its own font, and this column holds the
    // flags expected of that font.
    QTest::addColumn<Styles>("drawn");
    QTest::newRow("no runs: the default style") << ""
                                                << "DejaVu Sans 12 Plain" << Styles {};
    QTest::newRow("plain") << NoteWindowTextFixture::run(s_text) << "DejaVu Sans 12 Plain" << Styles {};
    // After the text, run() takes colour, size, bold, italic and underline in that order; the row
    // below passes false, false, true to get underline alone.
    QTest::newRow("bold italic") << NoteWindowTextFixture::run(s_text, "#000000", 12, true, true)
                                 << "DejaVu Sans 12 Bold Italic" << Styles { true, true, false };
    QTest::newRow("18 underlined") << NoteWindowTextFixture::run(s_text, "#000000", 18, false, false, true)
                                   << "DejaVu Sans 18 Underline" << Styles { false, false, true };
}

void TestNoteWindowStyles::label()
{
    QFETCH(QString, styleString);
    QFETCH(QString, label);
    QFETCH(Styles, drawn);
    NoteWindow* window = open(styleString);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 0, 5);
    const QLabel* shown = window->controls().currentFontSizeStyle;
    QCOMPARE(shown->text(), label);
    QCOMPARE(shown->font().bold(), drawn.bold);
    QCOMPARE(shown->font().italic(), drawn.italic);
    QCOMPARE(shown->font().underline(), drawn.underline);
}

void TestNoteWindowStyles::styles_data()
{
    QTest::addColumn<QString>("styleString");
    QTest::addColumn<StylePick>("pick");
    QTest::addColumn<Styles>("after");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("dirty");
    const QColor black(Qt::black);
    const QColor red(Qt::red);
    const StylePick bold = StylePick::of(TextStyle::Bold);
    // Bold works as a toggle: on text that is bold and italic it takes the bold away and leaves
    // the italic.
    QTest::newRow("Bold under Bold Italic") << NoteWindowTextFixture::run(s_text, "#000000", 12, true, true) << bold
                                            << Styles { false, true, false } << black << 12 << true;
    QTest::newRow("Italic") << NoteWindowTextFixture::run(s_text) << StylePick::of(TextStyle::Italic)
                            << Styles { false, true, false } << black << 12 << true;
    // Colour, size and the bold already there must survive the added underline: red 14 bold
    // becomes red 14 bold underlined.
    QTest::newRow("Underline") << NoteWindowTextFixture::run(s_text, "#FF0000", 14, true)
                               << StylePick::of(TextStyle::Underline) << Styles { true, false, true } << red << 14
                               << true;
    // Plain clears the three flags and also turns the red text black, but it keeps the size of 14.
    QTest::newRow("Plain is black") << NoteWindowTextFixture::run(s_text, "#FF0000", 14, true, true, true)
                                    << StylePick::of(TextStyle::Plain) << Styles {} << black << 14 << true;
    QTest::newRow("a size") << NoteWindowTextFixture::run(s_text, "#FF0000", 14, true) << StylePick::size(18)
                            << Styles { true, false, false } << red << 18 << true;
    // Picking 14 for text of 14 points leaves the note clean, yet styles() still expects a "Style
    // Change" step for this row, as for the others.
    QTest::newRow("the size it has changes nothing")
        << NoteWindowTextFixture::run(s_text, "#FF0000", 14, true) << StylePick::size(14)
        << Styles { true, false, false } << red << 14 << false;
}

void TestNoteWindowStyles::styles()
{
    QFETCH(QString, styleString);
    QFETCH(StylePick, pick);
    QFETCH(Styles, after);
    QFETCH(QColor, colour);
    QFETCH(int, size);
    QFETCH(bool, dirty);
    NoteWindow* window = open(styleString);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->selectAll();
    pick.applyTo(*window);
    // Positions 1 and 11 read the first and the last character of the eleven, so a command that
    // reached just part of the selection is noticed.
    for (int position : { 1, 11 }) {
        const Styles styles = stylesAt(notes, position);
        QCOMPARE(styles.bold, after.bold);
        QCOMPARE(styles.italic, after.italic);
        QCOMPARE(styles.underline, after.underline);
        QCOMPARE(formatAt(notes, position).foreground().color(), colour);
        QCOMPARE(formatAt(notes, position).fontPointSize(), double(size));
        QCOMPARE(familyAt(notes, position), QStringLiteral("DejaVu Sans"));
    }
    // The step holds the text as it was before the command.
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList { "Style Change" });
    // The newest child is the step just recorded. Its style data has to equal the string the note
    // was opened with, since undoing must bring back the earlier style and not the new one.
    const uObject& step = window->undoSteps().history().undoFamily("theNotes")->children.back();
    QCOMPARE(step.FldCustomStyleData, styleString);
    QCOMPARE(window->state().shown.isNoteDirty, dirty);
    // Just the start is compared, because the style words behind the size differ by row: "DejaVu
    // Sans 18" may be followed by "Bold".
    QVERIFY(window->controls().currentFontSizeStyle->text().startsWith(QStringLiteral("DejaVu Sans %1").arg(size)));
}

void TestNoteWindowStyles::fontMenuItem()
{
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 0, 5);
    // Chosen from the menu bar: the menu opens first and enables its items for the front window.
    QCOMPARE(m_f->f->app.GetFrontWindow(), window);
    Q_EMIT m_f->f->app.FontMenu->aboutToShow();
    auto* item = qobject_cast<FontMenuItem*>(otherFont(m_f->f->app.FontMenu));
    QVERIFY(item);
    // trigger() does nothing on a disabled action, so this check tells an item that was left
    // disabled from a font change that failed.
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(familyAt(notes, 3), item->text());
    QCOMPARE(familyAt(notes, 8), QStringLiteral("DejaVu Sans"));
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList { "Font Change" });
    QVERIFY(window->state().shown.isNoteDirty);
    // The 12 behind the family shows that a new font leaves the size alone.
    QVERIFY(window->controls().currentFontSizeStyle->text().startsWith(item->text() + " 12"));
}

void TestNoteWindowStyles::textMenuItems_data()
{
    QTest::addColumn<QString>("styleString");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<Styles>("after");
    QTest::addColumn<QString>("label");
    // A run lists colour, family, size, three style flags, start and length. This one begins at 0
    // and spans 11 characters, the whole of s_text, so its length must follow that text.
    const QString serif = QStringLiteral("#FF0000,DejaVu Serif,20,1,0,0,0,11");
    QTest::newRow("Bold") << NoteWindowTextFixture::run(s_text) << "TextStylesBold"
                          << "DejaVu Sans" << 12 << QColor(Qt::black) << Styles { true } << "Make Bold";
    QTest::newRow("Italic") << NoteWindowTextFixture::run(s_text) << "TextStylesItalic"
                            << "DejaVu Sans" << 12 << QColor(Qt::black) << Styles { false, true } << "Make Italic";
    QTest::newRow("Underline") << NoteWindowTextFixture::run(s_text) << "TextStylesUnderline"
                               << "DejaVu Sans" << 12 << QColor(Qt::black) << Styles { false, false, true }
                               << "Make Underline";
    // Plain resets the colour from red to black but leaves the family and the size of 20 as they
    // were.
    QTest::newRow("Plain") << serif << "TextStylesPlain"
                           << "DejaVu Serif" << 20 << QColor(Qt::black) << Styles {} << "Make Plain";
    // Bigger and Smaller move the size by one point, from 12 to 13 here and to 11 in the next row.
    QTest::newRow("Bigger") << NoteWindowTextFixture::run(s_text) << "TextStylesBigger"
                            << "DejaVu Sans" << 13 << QColor(Qt::black) << Styles {} << "Make Bigger";
    QTest::newRow("Smaller") << NoteWindowTextFixture::run(s_text) << "TextStylesSmaller"
                             << "DejaVu Sans" << 11 << QColor(Qt::black) << Styles {} << "Make Smaller";
    // At the limits, 288 above and 1 in the row after the next, the size stays put, but
    // textMenuItems still expects the command to leave its undo step.
    QTest::newRow("Bigger holds at 288") << NoteWindowTextFixture::run(s_text, "#000000", 288) << "TextStylesBigger"
                                         << "DejaVu Sans" << 288 << QColor(Qt::black) << Styles {} << "Make Bigger";
    QTest::newRow("Smaller holds at 1") << NoteWindowTextFixture::run(s_text, "#000000", 1) << "TextStylesSmaller"
                                        << "DejaVu Sans" << 1 << QColor(Qt::black) << Styles {} << "Make Smaller";
    // The default style replaces family, size and colour, here red DejaVu Serif 20 by black DejaVu
    // Sans 12, while the text is still expected to be bold afterwards.
    QTest::newRow("Set Selection to Default Style")
        << serif << "TextSetSelectiontoDefaultStyle"
        << "DejaVu Sans" << 12 << QColor(Qt::black) << Styles { true } << "Set Default Style";
}

void TestNoteWindowStyles::textMenuItems()
{
    QFETCH(QString, styleString);
    QFETCH(QString, item);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(QColor, colour);
    QFETCH(Styles, after);
    QFETCH(QString, label);
    NoteWindow* window = open(styleString);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 0, 5);
    NoteWindowStyles& styles = window->styles();
    // The window has to claim the command before it carries it out; both calls must return true
    // for the same command.
    QVERIFY(styles.answersMenuCommand(commandNamed(item)));
    QVERIFY(styles.handleMenuCommand(commandNamed(item)));
    QCOMPARE(familyAt(notes, 3), family);
    QCOMPARE(formatAt(notes, 3).fontPointSize(), double(size));
    QCOMPARE(formatAt(notes, 3).foreground().color(), colour);
    const Styles styled = stylesAt(notes, 3);
    QCOMPARE(styled.bold, after.bold);
    QCOMPARE(styled.italic, after.italic);
    QCOMPARE(styled.underline, after.underline);
    // The selection stays where it was, and the text behind it is untouched.
    QCOMPARE(notes->textCursor().selectionStart(), 0);
    QCOMPARE(notes->textCursor().selectionEnd(), 5);
    // Both positions lie behind the selection. They are compared with each other and not with a
    // fixed number because the starting size differs by row: 12, 20, 288 or 1.
    QCOMPARE(formatAt(notes, 9).fontPointSize(), formatAt(notes, 11).fontPointSize());
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList { label });
}

void TestNoteWindowStyles::menuMarks_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("sizes");
    QTest::newRow("12 pt") << 12.0 << QStringList { "12" };
    QTest::newRow("15 pt: no item") << 15.0 << QStringList {};
    // A fractional size has to leave all items unticked; 10.5 must not be rounded to a
    // neighbouring whole size.
    QTest::newRow("10.5 pt: no item") << 10.5 << QStringList {};
}

void TestNoteWindowStyles::menuMarks()
{
    QFETCH(double, points);
    QFETCH(QStringList, sizes);
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->selectAll();
    // The size is merged straight into the document instead of being picked from a menu, so that
    // sizes without a menu item can be tested. The format holds nothing but a size, so the family
    // stays as it was and the font menu can be checked too.
    QTextCharFormat sized;
    sized.setFontPointSize(points);
    notes->mergeCurrentCharFormat(sized);
    NoteWindowTextFixture::select(notes, 0, 5);
    QMenu* sizeMenu = menu(QStringLiteral("TextStylesSize"));
    QMenu* fontMenu = menu(QStringLiteral("TextStylesFont"));
    Q_EMIT sizeMenu->aboutToShow();
    Q_EMIT fontMenu->aboutToShow();
    QCOMPARE(ticked(sizeMenu), sizes);
    QCOMPARE(ticked(fontMenu), QStringList { "DejaVu Sans" });
    // The items apply to this window while its text may be changed.
    QVERIFY(qobject_cast<FontMenuItem*>(sizeMenu->actions().first())->canApply());
}

void TestNoteWindowStyles::mainWindowInFrontChangesNoMark()
{
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text, "#000000", 14));
    QVERIFY(window);
    QMenu* sizeMenu = menu(QStringLiteral("TextStylesSize"));
    Q_EMIT sizeMenu->aboutToShow();
    QCOMPARE(ticked(sizeMenu), QStringList { "14" });
    m_f->f->app.windowRegistry().bringToFront(m_f->f->main.get());
    // A window becomes active some time after it was asked to. Without the wait the note window
    // might still be the active one when the menu refreshes, and its mark would change.
    QVERIFY(QTest::qWaitForWindowActive(m_f->f->main.get()));
    window->controls().theNotes->selectAll();
    QTextCharFormat sized;
    sized.setFontPointSize(20);
    window->controls().theNotes->mergeCurrentCharFormat(sized);
    Q_EMIT sizeMenu->aboutToShow();
    // The text is 20 points by now, but with the main window in front the refresh leaves the
    // earlier mark on 14.
    QCOMPARE(ticked(sizeMenu), QStringList { "14" });
}

void TestNoteWindowStyles::enabling()
{
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text));
    QVERIFY(window);
    MenuBar1& bar = *m_f->f->app.menuBar();
    NoteWindowStyles& styles = window->styles();
    QTextEdit* notes = window->controls().theNotes;
    // Refreshes the items first, then lists the enabled ones in the order of commands(). The
    // expected lists must keep that order, with the selection or paste item behind the six
    // constant ones.
    const auto enabled = [&bar, &styles] {
        styles.enableMenuItems(bar);
        QStringList names;
        for (const MenuCommand command : NoteWindowStyles::commands()) {
            if (bar.findItem(command)->isEnabled()) {
                names << MenuCommands::nameOf(command);
            }
        }
        return names;
    };
    // These need neither a selection nor an earlier paste, just a caret in note text that may be
    // changed.
    const QStringList always { "TextStylesPlain",     "TextStylesBold",   "TextStylesItalic",
                               "TextStylesUnderline", "TextStylesBigger", "TextStylesSmaller" };
    notes->moveCursor(QTextCursor::End);
    QCOMPARE(enabled(), always);
    NoteWindowTextFixture::select(notes, 0, 5);
    // Setting a selection to the default style needs a selection, so this item joins the list now
    // and is gone again once the caret moves.
    QCOMPARE(enabled(), always + QStringList { "TextSetSelectiontoDefaultStyle" });
    notes->moveCursor(QTextCursor::End);
    setClipboard(plainText(QStringLiteral(" pasted")));
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(enabled(), always + QStringList { "TextUseDefaultFormatforLastPaste" });
    // A paste whose text is gone from the note.
    NoteWindowTextFixture::select(notes, 12, 18);
    // The pasted " pasted" fills 11 to 18, and the selection from 12 takes the word without its
    // leading space. What is left no longer matches the paste, which is enough to switch the item
    // off.
    QTest::keyClick(notes, Qt::Key_Backspace);
    QCOMPARE(enabled(), always);

    // With the focus in the title there is no note text to style, so even the six constant items
    // go off.
    QVERIFY(NoteWindowTextFixture::focus(window, window->controls().theTitle));
    QCOMPARE(enabled(), QStringList {});
    QVERIFY(NoteWindowTextFixture::focus(window, notes));
    // The focus is back in the note text here, so the read-only state alone must disable the
    // items.
    notes->setReadOnly(true);
    QCOMPARE(enabled(), QStringList {});
    QVERIFY(!window->answersStyleCommands());
}

void TestNoteWindowStyles::buttonsFollowFocus()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QAction* font = window->toolBar()->button(QStringLiteral("Font"));
    QAction* style = window->toolBar()->button(QStringLiteral("Style"));
    // No focus is set beforehand: a note just opened is expected to be ready for styling.
    QVERIFY(font->isEnabled());
    QVERIFY(style->isEnabled());
    QVERIFY(NoteWindowTextFixture::focus(window, window->controls().theCategory));
    QVERIFY(!font->isEnabled());
    QVERIFY(!style->isEnabled());
    QVERIFY(NoteWindowTextFixture::focus(window, window->controls().theNotes));
    QVERIFY(font->isEnabled());
    QVERIFY(style->isEnabled());
}

void TestNoteWindowStyles::styleAndFontButtons()
{
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text, "#000000", 12, false, true));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 0, 5);
    QStringList shownMarks;
    QString pick = QStringLiteral("Bold");
    // Stands in for showing the menu, which would otherwise wait for a user. The function refers
    // to locals of this test, so no pop-up may open after the test has returned.
    window->styles().setPopUp([&](QMenu& menu) -> QAction* {
        // Emitted here because the menu is not really shown; the marks are read after it, and
        // before the choice changes them.
        Q_EMIT menu.aboutToShow();
        shownMarks = ticked(&menu);
        // An empty pick means the font menu, where the name of a second font depends on the
        // machine and cannot be written down.
        QAction* chosen = pick.isEmpty() ? otherFont(&menu) : itemNamed(&menu, pick);
        if (chosen) {
            chosen->trigger();
        }
        if (chosen && !pick.isEmpty()) {
            // Reworded as a translation would: the style chosen stays Bold.
            chosen->setText(QStringLiteral("[%1]").arg(chosen->text().toUpper()));
        }
        return chosen;
    });
    // Each pop-up opens once the press has returned.
    window->toolBar()->button(QStringLiteral("Style"))->trigger();
    // Still empty right after the press, which proves that the pop-up had not opened yet; the next
    // line waits until it has come and gone.
    QVERIFY(shownMarks.isEmpty());
    QTRY_VERIFY(!window->styles().opening());
    QCOMPARE(shownMarks, QStringList({ "Italic", "12" }));
    QCOMPARE(stylesAt(notes, 3).bold, true);
    QCOMPARE(stylesAt(notes, 3).italic, true);
    QCOMPARE(stylesAt(notes, 8).bold, false);

    pick = QStringLiteral("16");
    window->toolBar()->button(QStringLiteral("Style"))->trigger();
    QTRY_VERIFY(!window->styles().opening());
    QCOMPARE(formatAt(notes, 3).fontPointSize(), 16.0);
    QCOMPARE(formatAt(notes, 8).fontPointSize(), 12.0);

    pick.clear();
    window->toolBar()->button(QStringLiteral("Font"))->trigger();
    QTRY_VERIFY(!window->styles().opening());
    QCOMPARE(shownMarks, QStringList { "DejaVu Sans" });
    QVERIFY(familyAt(notes, 3) != QLatin1String("DejaVu Sans"));
    QCOMPARE(familyAt(notes, 8), QStringLiteral("DejaVu Sans"));
    // A style and a size are both recorded as "Style Change", and two in a row stay separate steps
    // instead of being merged.
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList({ "Style Change", "Style Change", "Font Change" }));
}

void TestNoteWindowStyles::readOnlyTextIsNeverChanged()
{
    const QString styleString = NoteWindowTextFixture::run(s_text, "#FF0000", 14);
    NoteWindow* window = open(styleString);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    // With everything selected, a command that ignored the read-only state would alter the text or
    // its styles and show in the comparisons below.
    notes->selectAll();
    notes->setReadOnly(true);
    NoteWindowStyles& styles = window->styles();
    for (const MenuCommand command : NoteWindowStyles::commands()) {
        // The command counts as handled although it changes nothing, so the return value says who
        // answers it, not whether the text was altered.
        QVERIFY(styles.handleMenuCommand(command));
    }
    // Fonts come in by name through the window rather than as a menu command, so this path needs
    // its own check.
    window->HandleCMForFonts(QStringLiteral("DejaVu Serif"));
    // The paste only reads the data; no clipboard takes it over.
    const std::unique_ptr<QMimeData> pasted(plainText(QStringLiteral("pasted")));
    styles.PasteActionForAll(pasted.get());
    QCOMPARE(notes->toPlainText(), s_text);
    QCOMPARE(window->styleStringOfText(), styleString);
    QVERIFY(!window->state().shown.isNoteDirty);
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList {});
}

void TestNoteWindowStyles::twoPastesTwoSteps()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    setClipboard(plainText(QStringLiteral(" one")));
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    setClipboard(plainText(QStringLiteral(" two")));
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), s_text + " one two");
    // Two pastes straight after one another must not be joined into a single step.
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList({ "Pasting", "Pasting" }));
    // Each taken before its paste.
    QCOMPARE(window->undoSteps().history().undoFamily("theNotes")->children.back().FldText, s_text + " one");
    // The record holds the latest paste alone, not both, so restyling the last paste would leave "
    // one" untouched.
    QCOMPARE(window->styles().lastPaste().LastPasteText(), QStringLiteral(" two"));
    QVERIFY(window->state().shown.isNoteDirty);
}

void TestNoteWindowStyles::emptyClipboardChangesNothing()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    // An object without any format, in contrast to one with an empty text.
    setClipboard(new QMimeData);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    // Calls the paste directly as well, so the result does not rest on the editor having ignored
    // the key press.
    window->styles().PasteActionForAll(QApplication::clipboard()->mimeData());
    QCOMPARE(notes->toPlainText(), s_text);
    QVERIFY(window->styles().lastPaste().LastPasteText().isEmpty());
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList {});
    QVERIFY(!window->state().shown.isNoteDirty);
    // Nothing to restyle afterwards.
    QVERIFY(window->styles().handleMenuCommand(MenuCommand::TextUseDefaultFormatforLastPaste));
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList {});
}

void TestNoteWindowStyles::onlyThePastedWordIsRestyled()
{
    // Two runs: five blue characters of 14 points from 0, then six black ones of 12 from 5,
    // together the eleven of s_text. Neither the colour nor the size of the first word is the
    // default, so a restyling that hit it would be visible.
    const QString styleString = QStringLiteral("#0000FF,DejaVu Sans,14,0,0,0,0,5;#000000,DejaVu Sans,12,0,0,0,5,6");
    NoteWindow* window = open(styleString);
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    auto* data = new QMimeData;
    // The pasted "hello" differs from the first word of the note in its capital letter alone, so a
    // search that ignored case or took the first hit would restyle the wrong word.
    data->setHtml(QStringLiteral("<span style=\"color:#00ff00; font-size:20pt; font-family:'DejaVu Serif'\">"
                                 "hello</span>"));
    data->setText(QStringLiteral("hello"));
    setClipboard(data);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), s_text + "hello");
    // Position 14 lies inside the pasted word, which fills 11 to 16. Green shows that the HTML was
    // used and not the plain text offered beside it.
    QCOMPARE(formatAt(notes, 14).foreground().color(), QColor(Qt::green));

    QVERIFY(window->styles().handleMenuCommand(MenuCommand::TextUseDefaultFormatforLastPaste));
    // The pasted word takes the default style; the one before it keeps its own.
    QCOMPARE(formatAt(notes, 14).foreground().color(), QColor(Qt::black));
    QCOMPARE(formatAt(notes, 14).fontPointSize(), 12.0);
    QCOMPARE(familyAt(notes, 14), QStringLiteral("DejaVu Sans"));
    QCOMPARE(formatAt(notes, 3).foreground().color(), QColor(Qt::blue));
    QCOMPARE(formatAt(notes, 3).fontPointSize(), 14.0);
    QCOMPARE(NoteWindowTextFixture::steps(window), QStringList({ "Pasting", "Set Default Style" }));
    // Restyling uses up the record of the paste, so the same command has nothing left to work on a
    // second time.
    QVERIFY(window->styles().lastPaste().LastPasteText().isEmpty());
}

void TestNoteWindowStyles::pasteKeepsOnlyStyledText()
{
    NoteWindow* window = open();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    notes->moveCursor(QTextCursor::End);
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>bold</b> words<img src=\"data:image/png;base64,iVBORw0KGgo=\"></p>"
                                 "<table><tr><td>cell</td></tr></table>"));
    setClipboard(data);
    QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    const QString text = notes->toPlainText();
    QVERIFY(text.startsWith(s_text + "bold words"));
    QVERIFY(text.contains(QStringLiteral("cell")));
    // QTextDocument keeps an inline image as this one character, so its absence means the picture
    // was dropped.
    QVERIFY(!text.contains(QChar::ObjectReplacementCharacter));
    // A table would be a child frame of the root frame. None may remain, although the text of the
    // cell has to.
    QVERIFY(!notes->document()->rootFrame()->childFrames().size());
    // The paste starts at 11: "bold" fills 11 to 15 and "words" 16 to 21, so 13 reads a bold
    // character and 18 one that must not be.
    QCOMPARE(stylesAt(notes, 13).bold, true);
    QCOMPARE(stylesAt(notes, 18).bold, false);
}

void TestNoteWindowStyles::screenshot()
{
    NoteWindow* window = open(NoteWindowTextFixture::run(s_text, "#000000", 12, true, true));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    NoteWindowTextFixture::select(notes, 0, 5);
    QCOMPARE(window->controls().currentFontSizeStyle->text(), QStringLiteral("DejaVu Sans 12 Bold Italic"));
    QMenu* fontMenu = menu(QStringLiteral("TextStylesFont"));
    Q_EMIT fontMenu->aboutToShow();
    QCOMPARE(ticked(fontMenu), QStringList { "DejaVu Sans" });
    // popup() wants screen coordinates, while the drawing below uses the same point in window
    // coordinates, so the menu appears in the picture where it opened.
    fontMenu->popup(window->mapToGlobal(QPoint(120, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(fontMenu));
    QPixmap shot = window->grab();
    {
        // Grabbing the window leaves out the menu, which is a window of its own, so it is painted
        // on top. The block ends the painter before the pixmap is saved.
        QPainter painter(&shot);
        painter.drawPixmap(QPoint(120, 40), fontMenu->grab());
    }
    fontMenu->hide();
    QVERIFY(shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/notewindow-styles.png")));
}

void TestNoteWindowStyles::linesAfterReturnKeepTheFormat_data()
{
    QTest::addColumn<int>("caret"); // where the typing starts; -1: the end
    QTest::addColumn<QString>("keys"); // "\r" is the Return key
    QTest::addColumn<QString>("text"); // the note text after
    // clang-format off
    QTest::newRow("Return at the end") << -1 << "\rabc" << "Line one\rabc";
    QTest::newRow("a blank line, then a line") << -1 << "\r\rde" << "Line one\r\rde";
    QTest::newRow("a blank line's Return") << -1 << "\r\r\rf" << "Line one\r\r\rf";
    // The caret stands between "Line" and the space, so the space moves to the new line behind the
    // typed text: "Line", Return, "xy one".
    QTest::newRow("Return inside a line") << 4 << "\rxy" << "Line\rxy one";
    // clang-format on
}

// A line begun with Return, also after a blank one, is typed in the note's
// character format, never in the editor's default font.
void TestNoteWindowStyles::linesAfterReturnKeepTheFormat()
{
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    const QString note = QStringLiteral("Line one");
    NoteWindow* window = m_f->open(
        NoteWindowTextFixture::note("Alpha", note, QStringLiteral("#0000FF,Helvetica,14,1,0,0,0,%1").arg(note.size())));
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    // textCursor() returns a copy, so moving it has no effect on the field until setTextCursor
    // hands it back.
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(caret < 0 ? int(note.size()) : caret);
    notes->setTextCursor(cursor);
    // Keys go in one at a time because Return has to arrive as its own key press for the editor to
    // begin a new line.
    for (const QChar key : keys) {
        if (key == QLatin1Char('\r')) {
            QTest::keyClick(notes, Qt::Key_Return);
        } else {
            QTest::keyClicks(notes, QString(key));
        }
    }
    QCOMPARE(window->notesText(), text);
    // A single run must cover the whole text, Returns included: "Line one" and "\rabc" make 8 + 4
    // = 12. A line typed in another format would split the string into several runs and fail here.
    QCOMPARE(StyleRunString::GetStyleString(*notes->document()),
             QStringLiteral("#0000FF,Helvetica,14,1,0,0,0,%1").arg(text.size()));
    window->state().shown.isNoteDirty = false;
}

QTEST_MAIN(TestNoteWindowStyles)
#include "tst_notewindowstyles.moc"
