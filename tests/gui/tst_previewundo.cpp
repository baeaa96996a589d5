/*
 * Checks undo, style commands, pasting and font menu marks for the preview's notes field. Most
 * tests build a PreviewEditingFixture, show its note, type or press keys in f.notes(), and then
 * compare the text, the caret, the document's style string or the labels of the recorded undo
 * steps. A step is recorded by the action, not by its effect: a command that ends up changing
 * nothing can still leave a step, while plain letters leave none. The menu mark test works on a
 * bare text field and menus of its own.
 */
#include "core/text/StyleRunString.h"
#include "gui/mainwin/PreviewTextStyles.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/menus/FontMenuItem.h"
#include "gui/menus/FontMenus.h"
#include "gui/text/TextStyleCommands.h"
#include "support/PreviewEditingFixture.h"
#include "support/StylePick.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

namespace {

// The key under which the history keeps the steps of the notes field.
const QString s_notesName = QStringLiteral("theNotes");

// Types as the user does; characters outside ASCII go in as key events of their own.
void type(QWidget* field, const QString& text)
{
    // Goes by UTF-16 unit, so "café" is four events, the last sent with Key_unknown. An emoji
    // would be split into two events; the caret test puts its emoji in with insertPlainText()
    // instead.
    for (const QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClicks(field, QString(ch));
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

// The labels of the steps above the seed.
QStringList steps(const PreviewEditingFixture& f)
{
    QStringList labels;
    // With no family for the field the result is an empty list, the same as when only the seed is
    // there.
    const uFamily* family = f.pane->editing().undoSteps().history().undoFamily(s_notesName);
    if (!family) {
        return labels;
    }
    // Entry 0 is the seed, so counting starts at 1: a seed and one "Typing" entry give one label.
    for (size_t i = 1; i < family->children.size(); ++i) {
        labels << family->children[i].Label;
    }
    return labels;
}

// The anchor goes to start and the caret to end, so textCursor().position() is end afterwards.
// textCursor() returns a copy; without setTextCursor() the field would not change.
void select(QTextEdit* field, int start, int end)
{
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
}

// Shows the note in DejaVu Sans 12 as the default note style.
bool showInDejaVu(PreviewEditingFixture& f)
{
    // Set before the note is shown. The labels the tests expect, such as "DejaVu Sans 12 Bold",
    // rest on this font and size.
    f.app.DefaultNoteFont = QStringLiteral("DejaVu Sans");
    f.app.DefaultNoteFontSize = 12;
    return f.showNote();
}

void setClipboard(QMimeData* data)
{
    // The clipboard takes ownership, so callers pass a new object and must not delete it.
    QApplication::clipboard()->setMimeData(data);
}

} // namespace

// No test leans on another: each makes its own fixture or text field, and those that paste fill
// the shared clipboard first.
class TestPreviewUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyRules_data();
    void keyRules();
    void deletingCaret_data();
    void deletingCaret();
    void anotherNoteIsNeverUndoneInto();
    void styles_data();
    void styles();
    void readOnlyTextIsNeverChanged();
    void textColor_data();
    void textColor();
    void sizesStayInRange_data();
    void sizesStayInRange();
    void menuMarks_data();
    void menuMarks();
    void mainWindowInFrontChangesNoMark();
    void twoPastesTwoSteps();
    void emptyClipboardChangesNothing();
    void onlyThePastedWordIsRestyled();
    void pasteKeepsOnlyStyledText();
};

void TestPreviewUndo::keyRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected"); // characters selected before the key
    QTest::addColumn<int>("key"); // 0: none
    QTest::addColumn<QStringList>("labels");
    // clang-format off
    QTest::newRow("two words") << "two words" << 0 << 0 << QStringList { "Typing" };
    // The steps match the characters that are neither letters nor digits: full stop, space and
    // question mark give three here, the one space in "two words" gives one, and "abc123" gives
    // none.
    QTest::newRow("a sentence and a question")
        << "Done. Why?" << 0 << 0 << QStringList { "Typing", "Typing", "Typing" };
    QTest::newRow("non-ASCII words") << "caf\u00e9 \u00fcber" << 0 << 0 << QStringList { "Typing" };
    QTest::newRow("letters and digits") << "abc123" << 0 << 0 << QStringList {};
    QTest::newRow("Backspace, nothing selected") << "" << 0 << int(Qt::Key_Backspace) << QStringList {};
    // The limit for Backspace lies between this row and the next: one selected character records
    // nothing, two record a step.
    QTest::newRow("Backspace over one character") << "" << 1 << int(Qt::Key_Backspace) << QStringList {};
    QTest::newRow("Backspace over two characters")
        << "" << 2 << int(Qt::Key_Backspace) << QStringList { "Deleting" };
    // Return, the main key, records a step; Enter, the keypad's key, does not.
    QTest::newRow("Return") << "" << 0 << int(Qt::Key_Return) << QStringList { "Return" };
    QTest::newRow("Enter") << "" << 0 << int(Qt::Key_Enter) << QStringList {};
    // clang-format on
}

void TestPreviewUndo::keyRules()
{
    QFETCH(QString, typed);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(QStringList, labels);

    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // Showing a note adds no step of its own, so all labels below come from the typing and the
    // key.
    QVERIFY(steps(f).isEmpty());
    type(f.notes(), typed);
    if (selected > 0) {
        // Selects backwards from the caret, which must therefore stand at least that many
        // characters into the text, as these rows type nothing first.
        const int end = f.notes()->textCursor().position();
        select(f.notes(), end - selected, end);
    }
    if (key) {
        QTest::keyClick(f.notes(), Qt::Key(key));
    }
    QCOMPARE(steps(f), labels);
    // TriggerUndo must end up empty in every row, those without a step included.
    QVERIFY(f.main->state().TriggerUndo.isEmpty());
}

void TestPreviewUndo::deletingCaret_data()
{
    // Snapshots count the caret in characters, the field in UTF-16 units.
    QTest::addColumn<QString>("before"); // put in ahead of the typing
    // clang-format off
    QTest::newRow("plain words") << QString();
    // Each seedling is one character but two UTF-16 units, so this start is 3 characters and 5
    // units long. A caret restored without converting would land two places too early.
    QTest::newRow("emoji ahead") << QStringLiteral("🌱🌱 ");
    // clang-format on
}

void TestPreviewUndo::deletingCaret()
{
    QFETCH(QString, before);
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    f.notes()->insertPlainText(before);
    type(f.notes(), QStringLiteral("one two"));
    const QString typed = f.notes()->toPlainText();
    const int end = f.notes()->textCursor().position();
    // Selects "two". The comparisons with chopped(3) hold because the typing ended at the end of
    // the text.
    select(f.notes(), end - 3, end);
    QTest::keyClick(f.notes(), Qt::Key_Backspace);
    QCOMPARE(f.notes()->toPlainText(), typed.chopped(3));

    QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), typed);
    // Undo brings the caret back too, behind the restored word where it stood before the deletion.
    QCOMPARE(f.notes()->textCursor().position(), end);
    QVERIFY(f.dirty());

    // Ctrl+R is Redo. It must also put the caret where the deletion left it, three places earlier.
    QTest::keyClick(f.notes(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), typed.chopped(3));
    QCOMPARE(f.notes()->textCursor().position(), end - 3);
    // Nothing left to redo: Redo is offered and changes nothing.
    QVERIFY(f.itemEnabled("EditRedo"));
    QTest::keyClick(f.notes(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.notes()->toPlainText(), typed.chopped(3));
    QCOMPARE(f.notes()->textCursor().position(), end - 3);
}

void TestPreviewUndo::anotherNoteIsNeverUndoneInto()
{
    PreviewEditingFixture f;
    QVERIFY(f.showNote());
    // Two spaces between words, a full stop and the space at the end leave four steps in the
    // history of the first showing.
    type(f.notes(), QStringLiteral("old words. more "));
    QVERIFY(f.pane->ClearPreviewPane());
    // The fixture's own text is shown again, so old words turning up below could come only from
    // the earlier history.
    QVERIFY(f.showNote());
    QVERIFY(f.itemEnabled("EditUndo") && f.itemEnabled("EditRedo"));
    // Four presses, as many as the steps typed above, would walk through the whole of the old
    // history if it were still there.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text);
    }
    // An undo with nothing to go back to must not mark the note as changed.
    QVERIFY(!f.dirty());
}

void TestPreviewUndo::styles_data()
{
    QTest::addColumn<QList<TextStyle>>("before"); // applied first, unrecorded for the check
    QTest::addColumn<StylePick>("command");
    QTest::addColumn<QString>("label");
    // Whether the document's style differs afterwards. The step is expected either way.
    QTest::addColumn<bool>("changed");
    const StylePick bold = StylePick::of(TextStyle::Bold);
    // clang-format off
    QTest::newRow("Plain in the default style") << QList<TextStyle> {} << StylePick::of(TextStyle::Plain) << "DejaVu Sans 12 Plain" << true;
    // A style command toggles: Bold over bold italic text takes the bold off and leaves Italic.
    QTest::newRow("Bold under Bold Italic") << QList<TextStyle> { TextStyle::Bold, TextStyle::Italic } << bold << "DejaVu Sans 12 Italic" << true;
    QTest::newRow("Bold") << QList<TextStyle> {} << bold << "DejaVu Sans 12 Bold" << true;
    QTest::newRow("a size") << QList<TextStyle> {} << StylePick::size(18) << "DejaVu Sans 18 Plain" << true;
    // The text is size 12 already and underlined throughout, so nothing is left for the command to
    // change.
    QTest::newRow("the size it has changes nothing") << QList<TextStyle> { TextStyle::Underline } << StylePick::size(12) << "DejaVu Sans 12 Underline" << false;
    // clang-format on
}

void TestPreviewUndo::styles()
{
    QFETCH(QList<TextStyle>, before);
    QFETCH(StylePick, command);
    QFETCH(QString, label);
    QFETCH(bool, changed);

    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    PreviewTextStyles& styles = f.pane->editing().styles();
    f.notes()->selectAll();
    // Brings the whole text to one font, size and plain style, so the label depends only on the
    // styles in the row and the command tested.
    styles.HandleCMForFonts(QStringLiteral("DejaVu Sans"));
    styles.HandleCMForSize(12);
    styles.HandleCMForStyles(TextStyle::Plain);
    for (TextStyle style : before) {
        styles.HandleCMForStyles(style);
    }
    // The first character alone underlined: a partly underlined selection.
    select(f.notes(), 0, 1);
    // A command takes off a style that is already there, so underlining again would strip the
    // first character in the row that underlines everything.
    if (!before.contains(TextStyle::Underline)) {
        styles.HandleCMForStyles(TextStyle::Underline);
    }
    f.notes()->selectAll();
    const QString styleBefore = StyleRunString::GetStyleString(*f.notes()->document());
    // The commands above may have left steps of their own, so the count is taken here and only the
    // growth is checked.
    const qsizetype stepsBefore = steps(f).size();

    command.applyTo(styles);
    QCOMPARE(TextStyleCommands::labelText(f.notes()->currentCharFormat()), label);
    // One step in every row, even for the size that changes nothing.
    QCOMPARE(steps(f).size(), stepsBefore + 1);
    QCOMPARE(steps(f).last(), QStringLiteral("Style Change"));
    QCOMPARE(StyleRunString::GetStyleString(*f.notes()->document()) != styleBefore, changed);
    // A semicolon parts two runs in the style string. Size picks are left out of this check, since
    // the first character's underline may stay and make a second run.
    if (changed && command.style) {
        // One run over the whole text: no partial underline stays.
        QVERIFY(!StyleRunString::GetStyleString(*f.notes()->document()).contains(QLatin1Char(';')));
        QVERIFY(StyleRunString::GetStyleString(*f.notes()->document()).startsWith(QLatin1String("#000000,")));
    }
    QVERIFY(f.dirty());
}

void TestPreviewUndo::readOnlyTextIsNeverChanged()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    // A single letter makes the note dirty without recording a step, so both checks after the
    // refused commands have something to show.
    type(f.notes(), QStringLiteral("x"));
    QVERIFY(f.dirty());
    f.notes()->setReadOnly(true);
    f.notes()->selectAll();
    const QString styleBefore = StyleRunString::GetStyleString(*f.notes()->document());
    PreviewTextStyles& styles = f.pane->editing().styles();
    QVERIFY(!f.main->answersStyleCommands());
    // The window says it does not answer style commands, and this calls one all the same; neither
    // this route nor the direct calls below may reach the text.
    f.main->HandleCMForFonts(QStringLiteral("DejaVu Serif"));
    styles.HandleCMForStyles(TextStyle::Bold);
    styles.StepFontSize(1);
    styles.TextColor(); // no colour is asked for: an unscripted question would fail
    styles.SetSelectionToDefaultStyle();
    setClipboard(new QMimeData);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    f.notes()->paste();
    QCOMPARE(StyleRunString::GetStyleString(*f.notes()->document()), styleBefore);
    QVERIFY(!f.notes()->toPlainText().contains(QLatin1String("pasted")));
    QVERIFY(steps(f).isEmpty());
    QVERIFY(f.dirty());
    QVERIFY(f.shown().KeyDownByUser);
    // Undo is offered, and leaves a read-only text as it is.
    QVERIFY(f.itemEnabled("EditUndo"));
    // The typed x is in the text but in no step, so an undo that went back to the seed would show
    // as a difference.
    const QString textBefore = f.notes()->toPlainText();
    f.app.menuBar()->findItem(QStringLiteral("EditUndo"))->trigger();
    QCOMPARE(f.notes()->toPlainText(), textBefore);
    QCOMPARE(StyleRunString::GetStyleString(*f.notes()->document()), styleBefore);
}

void TestPreviewUndo::textColor_data()
{
    QTest::addColumn<bool>("confirmed");
    // clang-format off
    QTest::newRow("a colour chosen") << true;
    QTest::newRow("the picker cancelled") << false;
    // clang-format on
}

void TestPreviewUndo::textColor()
{
    QFETCH(bool, confirmed);
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    select(f.notes(), 0, 5); // bold, black in the fixture note
    // An answer of nullopt stands for a cancelled picker.
    f.dialogs->answer(ScriptedDialogs::Kind::Color,
                      confirmed ? std::optional<QString>(QStringLiteral("#0a0b0c")) : std::nullopt);
    f.pane->editing().styles().TextColor();
    QVERIFY(f.dialogs->allAnswersUsed());
    QCOMPARE(f.dialogs->asked.last().message, QStringLiteral("Select a Text Color"));
    // The picker opens with the colour the selection has.
    QCOMPARE(f.dialogs->colorsOffered, QList<QColor> { QColor(Qt::black) });
    // The step is recorded in both rows, so cancelling leaves one too although text and dirty flag
    // stay as they were.
    QCOMPARE(steps(f), QStringList { QStringLiteral("Text Color") });
    const QString runs = StyleRunString::GetStyleString(*f.notes()->document());
    // The style string writes colours in capitals: #0a0b0c comes back as #0A0B0C.
    QCOMPARE(runs.startsWith(QLatin1String("#0A0B0C,")), confirmed);
    QCOMPARE(f.dirty(), confirmed);
}

void TestPreviewUndo::sizesStayInRange_data()
{
    // The range is 1 to 288 points. At either end a further step outwards leaves the size where it
    // is.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("label");
    // clang-format off
    QTest::newRow("288 bigger") << 288 << 1 << "DejaVu Sans 288 Plain";
    QTest::newRow("1 smaller") << 1 << -1 << "DejaVu Sans 1 Plain";
    QTest::newRow("12 bigger") << 12 << 1 << "DejaVu Sans 13 Plain";
    // 400 lies above the range, and the size ends at 288 even though the step asks for more, not
    // less.
    QTest::newRow("a size beyond the range") << 400 << 1 << "DejaVu Sans 288 Plain";
    // clang-format on
}

void TestPreviewUndo::sizesStayInRange()
{
    QFETCH(int, size);
    QFETCH(int, step);
    QFETCH(QString, label);
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    PreviewTextStyles& styles = f.pane->editing().styles();
    f.notes()->selectAll();
    styles.HandleCMForFonts(QStringLiteral("DejaVu Sans"));
    // The fixture note begins in bold, so Plain is needed for the expected labels to hold.
    styles.HandleCMForStyles(TextStyle::Plain);
    styles.HandleCMForSize(size);
    styles.StepFontSize(step);
    QCOMPARE(TextStyleCommands::labelText(f.notes()->currentCharFormat()), label);
    // The label follows the direction of the step, even at a limit where the size cannot move.
    QCOMPARE(steps(f).last(), step > 0 ? QStringLiteral("Make Bigger") : QStringLiteral("Make Smaller"));
}

void TestPreviewUndo::menuMarks_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("sizeTicked"); // empty: none
    QTest::addColumn<QString>("fontTicked");
    // clang-format off
    QTest::newRow("12 pt DejaVu Sans") << 12.0 << "DejaVu Sans" << "12" << "DejaVu Sans";
    QTest::newRow("15 pt, a size not offered") << 15.0 << "DejaVu Sans" << "" << "DejaVu Sans";
    // 10.5 is not rounded to a neighbouring size, so no size is ticked. The font is matched
    // without regard to case: "dejavu sans" ticks "DejaVu Sans".
    QTest::newRow("10.5 pt") << 10.5 << "dejavu sans" << "" << "DejaVu Sans";
    // The two menus are marked independently: an unknown font leaves its menu without a tick while
    // 9 is still ticked among the sizes.
    QTest::newRow("a font without an item") << 9.0 << "No Such Face" << "9" << "";
    // clang-format on
}

void TestPreviewUndo::menuMarks()
{
    QFETCH(double, points);
    QFETCH(QString, font);
    QFETCH(QString, sizeTicked);
    QFETCH(QString, fontTicked);

    QTextEdit text;
    text.setPlainText(QStringLiteral("styled"));
    text.selectAll();
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontFamilies(QStringList { font });
    // With text selected, the merge changes the selected characters as well as the format for new
    // ones.
    text.mergeCurrentCharFormat(format);

    QMenu sizes;
    QMenu fonts;
    // addAction() does not take ownership of an action made elsewhere, so each gets its menu as
    // parent and goes with it.
    for (const QString& size : FontMenus::sizes()) {
        sizes.addAction(new FontMenuItem(size, {}, &sizes));
    }
    for (const QString& name : { QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif") }) {
        fonts.addAction(new FontMenuItem(name, {}, &fonts));
    }
    for (QMenu* menu : { &sizes, &fonts }) {
        for (QAction* item : menu->actions()) {
            item->setCheckable(true);
            // With every item ticked beforehand, refreshMarks() has to clear the wrong marks as
            // well as set the right one.
            item->setChecked(true); // marks of an earlier selection
        }
    }
    FontMenus::refreshMarks(sizes, &text, FontMenus::Mark::Size);
    FontMenus::refreshMarks(fonts, &text, FontMenus::Mark::Font);
    auto ticked = [](const QMenu& menu) {
        QStringList names;
        for (const QAction* item : menu.actions()) {
            if (item->isChecked()) {
                names << item->text();
            }
        }
        // Joining makes a second tick visible: "12,14" would not equal "12". An empty string means
        // no tick.
        return names.join(QLatin1Char(','));
    };
    QCOMPARE(ticked(sizes), sizeTicked);
    QCOMPARE(ticked(fonts), fontTicked);
}

void TestPreviewUndo::mainWindowInFrontChangesNoMark()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    // The callback names the window in front, and here it is always the main window, not a note
    // window.
    FontMenus::BuildSizeMenu(*f.app.menuBar(), [&f]() -> QWidget* { return f.main.get(); });
    QMenu* menu = f.app.menuBar()->findMenu(QStringLiteral("TextStylesSize"));
    QVERIFY(menu);
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("36")) {
            item = action;
        }
    }
    QVERIFY(item && item->isCheckable());
    // Set by hand, and unlike the note's size of 12. A refresh that took its marks from the
    // preview would clear it.
    item->setChecked(true);
    // Emitted directly, so the menu's preparation runs at once without a menu opening on screen.
    Q_EMIT menu->aboutToShow();
    QVERIFY(item->isChecked());
    // The preview may be edited, so its window's Size items are enabled.
    QVERIFY(item->isEnabled());
}

void TestPreviewUndo::twoPastesTwoSteps()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    QApplication::clipboard()->setText(QStringLiteral("first"));
    // The first paste goes by key and the second by menu command; both routes must record one step
    // each.
    QTest::keyClick(f.notes(), Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("second"));
    f.app.menuBar()->dispatch(MenuCommand::EditPaste);
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral("firstsecond"));
    QCOMPARE(steps(f), (QStringList { QStringLiteral("Pasting"), QStringLiteral("Pasting") }));
    // Only the latest paste is remembered, not the two together.
    QCOMPARE(f.pane->editing().styles().lastPaste().LastPasteText(), QStringLiteral("second"));
    QVERIFY(f.dirty());

    // The snapshot came before the paste.
    QTest::keyClick(f.notes(), Qt::Key_Z, Qt::ControlModifier);
    // One Undo takes back the second paste alone.
    QCOMPARE(f.notes()->toPlainText(), PreviewEditingFixture::s_text + QStringLiteral("first"));
}

void TestPreviewUndo::emptyClipboardChangesNothing()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    QApplication::clipboard()->setText(QStringLiteral("Line"));
    QTest::keyClick(f.notes(), Qt::Key_V, Qt::ControlModifier);
    // The first paste made the note dirty. Cleared by hand, the flag can show whether the empty
    // paste sets it again.
    f.main->shownNote()->isNoteDirty = false;
    // Mime data without a format in it stands for an empty clipboard.
    setClipboard(new QMimeData);
    QTest::keyClick(f.notes(), Qt::Key_V, Qt::ControlModifier);
    // The empty paste also drops the remembered "Line", so the command below finds nothing to
    // restyle.
    QVERIFY(f.pane->editing().styles().lastPaste().LastPasteText().isEmpty());
    const QString styleBefore = StyleRunString::GetStyleString(*f.notes()->document());
    f.pane->editing().styles().SetLastPasteToDefaultStyle();
    QCOMPARE(StyleRunString::GetStyleString(*f.notes()->document()), styleBefore);
    // Just the step of the first paste: neither the empty paste nor the restyling without a target
    // adds one.
    QCOMPARE(steps(f), QStringList { QStringLiteral("Pasting") });
    QVERIFY(!f.dirty());
}

void TestPreviewUndo::onlyThePastedWordIsRestyled()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    // Taken before the paste, to compare the note's own runs with afterwards.
    const QString styleOfNote = StyleRunString::GetStyleString(*f.notes()->document());
    auto* data = new QMimeData;
    // Green and 20 points, neither of them the default style, so the restyling has something to
    // undo.
    data->setHtml(QStringLiteral("<span style=\"color:#00ff00; font-size:20pt\">LINE</span>"));
    data->setText(QStringLiteral("LINE"));
    setClipboard(data);
    QTest::keyClick(f.notes(), Qt::Key_V, Qt::ControlModifier);
    type(f.notes(), QStringLiteral("z")); // typed after the paste, not part of it
    f.pane->editing().styles().SetLastPasteToDefaultStyle();

    const QString runs = StyleRunString::GetStyleString(*f.notes()->document());
    // The pasted word starts where the note's text ends. A run ends in its start and length, and
    // the check below compares the old string only up to its last comma, leaving out the length of
    // the last run.
    const int noteLength = int(PreviewEditingFixture::s_text.size());
    // The note's own runs are untouched, and "line" in it is not restyled.
    QVERIFY2(runs.startsWith(styleOfNote.left(styleOfNote.lastIndexOf(QLatin1Char(','))) + QLatin1Char(',')),
             qPrintable(runs));
    // For a note of 40 characters the run reads "...,40,4": it starts at 40 and covers the four
    // letters of LINE. The z behind it is not counted in.
    QVERIFY2(runs.contains(QStringLiteral("#000000,DejaVu Sans,12,0,0,0,%1,4").arg(noteLength)), qPrintable(runs));
    // The remembered paste is used up by the command, so it cannot be restyled a second time.
    QVERIFY(f.pane->editing().styles().lastPaste().LastPasteText().isEmpty());
    QCOMPARE(steps(f).last(), QStringLiteral("Set Default Style"));
}

void TestPreviewUndo::pasteKeepsOnlyStyledText()
{
    PreviewEditingFixture f;
    QVERIFY(showInDejaVu(f));
    auto* data = new QMimeData;
    // An image, a link and a table around plain words: the words must arrive, the objects must
    // not. There is no plain text alternative, so the words can come only from the HTML.
    data->setHtml(QStringLiteral("<p><b>bold</b><img src=\"data:image/png;base64,iVBORw0KGgo=\"/>"
                                 "<a href=\"http://example.com\">link</a></p>"
                                 "<table><tr><td>cell</td><td>two</td></tr></table>"));
    setClipboard(data);
    QTest::keyClick(f.notes(), Qt::Key_V, Qt::ControlModifier);
    const QString text = f.notes()->toPlainText();
    // A Qt text document holds an image as this character, so its absence shows that no image came
    // in.
    QVERIFY(!text.contains(QChar::ObjectReplacementCharacter));
    QVERIFY2(text.contains(QLatin1String("boldlink")) && text.contains(QLatin1String("cell")), qPrintable(text));
    QTextDocument* document = f.notes()->document();
    // Goes through the whole document, as a link or image format could sit on any fragment even
    // where the text looks right.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY(!block.textList());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QVERIFY(!it.fragment().charFormat().isImageFormat());
            QVERIFY(!it.fragment().charFormat().isAnchor());
        }
    }
    // A table is a child frame of the root frame. None here means that the cells' words arrived as
    // ordinary paragraphs.
    QVERIFY(document->rootFrame()->childFrames().isEmpty());
    // Turning the HTML into styled text is part of the paste and adds no step of its own.
    QCOMPARE(steps(f), QStringList { QStringLiteral("Pasting") });
}

QTEST_MAIN(TestPreviewUndo)
#include "tst_previewundo.moc"
