/*
 * Tests the rules behind writing in a note window: list rows, names for a new note, the question
 * asked on closing, refused keys and the geometry of the attachment divider. The helpers are
 * called directly on values, so no window is built and the tests share no state. Where a case
 * comes from a table, the _data slot fills typed columns, and the slot of the same name fetches
 * them and compares the result. Only the divider tests chain calls: a layout from open is what
 * drag and close start from.
 */
#include "core/notewin/AttachmentDivider.h"
#include "core/notewin/CloseQuestion.h"
#include "core/notewin/HeaderKeyFilter.h"
#include "core/notewin/NewNoteProposal.h"
#include "core/notewin_base/NoteWindowText.h"

#include <QLocale>
#include <QTest>

// Qt Test runs the private slots in the order they are declared and pairs a slot with its table by
// the _data suffix, so a test and its table have to be renamed together.
class TestNoteWindowWriting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comboRows_data();
    void comboRows();
    void removeBadChars_data();
    void removeBadChars();
    void proposals_data();
    void proposals();
    void untitledTitles();
    void creationLine();
    void closeQuestion_data();
    void closeQuestion();
    void saveQuestionNamesTheNote_data();
    void saveQuestionNamesTheNote();
    void keyFilter_data();
    void keyFilter();
    void knobHits_data();
    void knobHits();
    void dividerDrag_data();
    void dividerDrag();
    void sectionOpensAndCloses();
};

// The listAfter column is there because comboRows works on the caller's list: sorting reorders
// that list too, while entries reading All are dropped from the returned rows only.
void TestNoteWindowWriting::comboRows_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("listAfter");
    QTest::newRow("All in any case left out, order kept")
        << QStringList { "Work", "All", "all", "Home", "ALL" } << false << QStringList { "Work", "Home" }
        << QStringList { "Work", "All", "all", "Home", "ALL" };
    // A comparison that minds case would put Home and Zoo before apple, as capitals have lower
    // code points.
    QTest::newRow("sorted in place without case")
        << QStringList { "work", "Home", "apple", "Zoo" } << true << QStringList { "apple", "Home", "work", "Zoo" }
        << QStringList { "apple", "Home", "work", "Zoo" };
    // Only All is filtered, so duplicates and the empty string must come through unchanged.
    QTest::newRow("empty and repeated entries stay")
        << QStringList { "", "Work", "Work" } << false << QStringList { "", "Work", "Work" }
        << QStringList { "", "Work", "Work" };
    QTest::newRow("empty list") << QStringList() << true << QStringList() << QStringList();
}

void TestNoteWindowWriting::comboRows()
{
    QFETCH(QStringList, list);
    QFETCH(bool, sort);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, listAfter);
    // QFETCH made list a local copy, so sorting it in place leaves the table's row alone. It is
    // compared only after the call, when any reordering has happened.
    QCOMPARE(NoteWindowText::comboRows(list, sort), rows);
    QCOMPARE(list, listAfter);
}

// A colon is removed without a substitute and a carriage return turns into one blank. Everything
// else in the samples, line feeds included, passes through.
void TestNoteWindowWriting::removeBadChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("colon goes, its blank stays") << "Plan: one"
                                                 << "Plan one";
    QTest::newRow("every colon") << "a:b::c:"
                                 << "abc";
    QTest::newRow("line end becomes a blank") << "first\rsecond"
                                              << "first second";
    QTest::newRow("line feed stays") << "first\nsecond"
                                     << "first\nsecond";
    QTest::newRow("case and punctuation stay") << "Re-Plan, NOW!"
                                               << "Re-Plan, NOW!";
}

void TestNoteWindowWriting::removeBadChars()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(NoteWindowText::RemoveBadChars(text), cleaned);
}

// The first three columns are what the window itself holds, with -1 for no status, followed by the
// selection, the preview, the filter and the expected proposal. Window values win over the
// selection, and a selected All falls back to the preview. Category and title are settled
// separately, so one proposal can mix sources.
void TestNoteWindowWriting::proposals_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("selectedCategory");
    QTest::addColumn<QString>("selectedTitle");
    QTest::addColumn<QString>("previewCategory");
    QTest::addColumn<QString>("previewTitle");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("proposedCategory");
    QTest::addColumn<QString>("proposedTitle");
    QTest::addColumn<int>("proposedStatus");
    // clang-format off
    QTest::newRow("All/All with a Work/Minutes preview")
        << "" << "" << -1 << "All" << "All" << "Work" << "Minutes" << 3 << "Work" << "Minutes" << 0;
    QTest::newRow("All/All without a preview")
        << "" << "" << -1 << "All" << "All" << "" << "" << 3 << "" << "" << 0;
    QTest::newRow("row Work with a Home preview")
        << "" << "" << -1 << "Work" << "Plans" << "Home" << "Garden" << 0 << "Work" << "Plans" << 0;
    // Window status 1 wins over filter 2, just as Home/Plans wins over the selected Work/Old.
    QTest::newRow("New from a Home/Plans/Closed window")
        << "Home" << "Plans" << 1 << "Work" << "Old" << "Work" << "Old" << 2 << "Home" << "Plans" << 1;
    // The empty title moves on to the selection, which is All, and from there to the previewed
    // Old. The category stays Home since the window has one.
    QTest::newRow("window with Home and no title")
        << "Home" << "" << 0 << "Work" << "All" << "Work" << "Old" << 3 << "Home" << "Old" << 0;
    // All counts as a value given by the window: it is blanked, yet the search does not go on to
    // the selected Work.
    QTest::newRow("window category All stays empty")
        << "All" << "Plans" << 0 << "Work" << "All" << "Work" << "Old" << 3 << "" << "Plans" << 0;
    // An empty selection is not the same as All: the Work/Old preview is not consulted, and status
    // 1 comes from the filter.
    QTest::newRow("nothing selected")
        << "" << "" << -1 << "" << "" << "Work" << "Old" << 1 << "" << "" << 1;
    QTest::newRow("filter Other")
        << "" << "" << -1 << "All" << "All" << "" << "" << 2 << "" << "" << 2;
    // Filter values 0 to 2 are proposed as the status themselves, whereas 3 matches no single
    // status and gives 0.
    QTest::newRow("filter All starts Open")
        << "" << "" << -1 << "All" << "All" << "" << "" << 3 << "" << "" << 0;
    QTest::newRow("previewed All stands in for nothing")
        << "" << "" << -1 << "All" << "All" << "All" << "All" << 3 << "" << "" << 0;
    // clang-format on
}

void TestNoteWindowWriting::proposals()
{
    NewNoteProposal::Input input;
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(int, status);
    input.category = category;
    input.title = title;
    input.status = status;
    QFETCH(QString, selectedCategory);
    QFETCH(QString, selectedTitle);
    QFETCH(QString, previewCategory);
    QFETCH(QString, previewTitle);
    QFETCH(int, filter);
    input.selectedCategory = selectedCategory;
    input.selectedTitle = selectedTitle;
    input.previewCategory = previewCategory;
    input.previewTitle = previewTitle;
    input.filterStatus = filter;
    const NewNoteProposal::Proposal proposal = NewNoteProposal::propose(input);
    QTEST(proposal.category, "proposedCategory");
    QTEST(proposal.title, "proposedTitle");
    QTEST(proposal.status, "proposedStatus");
}

// The number is appended from 1 upwards; 0 gives the bare name without a trailing blank.
void TestNoteWindowWriting::untitledTitles()
{
    QCOMPARE(NewNoteProposal::untitledTitle(0), QStringLiteral("Untitled Note"));
    QCOMPARE(NewNoteProposal::untitledTitle(1), QStringLiteral("Untitled Note 1"));
    QCOMPARE(NewNoteProposal::untitledTitle(2), QStringLiteral("Untitled Note 2"));
}

void TestNoteWindowWriting::creationLine()
{
    // Locale and time are fixed so that the machine's regional settings and clock cannot change
    // the result.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 5, 7));
    // The expected text is built with the same locale formats, because their exact wording can
    // differ between Qt versions. The check after it pins the date as a literal, so the test does
    // not rest on QLocale alone.
    QCOMPARE(
        NewNoteProposal::creationLine(now, locale),
        QStringLiteral("Created %1 at %2")
            .arg(locale.toString(now.date(), QLocale::LongFormat), locale.toString(now.time(), QLocale::LongFormat)));
    QVERIFY(NewNoteProposal::creationLine(now, locale).contains(QStringLiteral("December 17, 2026")));
}

// Unsaved changes lead to SaveChanges; an unchanged note without a record leads to
// ContinueWithoutSaving as soon as it has text, a category or a title. The exception is a new note
// with untouched proposed names and no text, which closes without a question although dirty is
// set.
void TestNoteWindowWriting::closeQuestion_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asProposed");
    QTest::addColumn<int>("question");
    // clang-format off
    QTest::newRow("changed note, even without names") << true << false << "" << "" << "" << false << int(CloseQuestion::SaveChanges);
    QTest::newRow("changed stored note") << true << true << "Work" << "Plans" << "x" << false << int(CloseQuestion::SaveChanges);
    QTest::newRow("new note with text only") << false << false << "" << "" << "x" << false << int(CloseQuestion::ContinueWithoutSaving);
    // Text is not trimmed before the emptiness test, so a blank and a carriage return are enough
    // to ask.
    QTest::newRow("blanks count as text") << false << false << "" << "" << " \r" << false << int(CloseQuestion::ContinueWithoutSaving);
    QTest::newRow("category without a title") << false << false << "Work" << "" << "" << false << int(CloseQuestion::ContinueWithoutSaving);
    QTest::newRow("title without a category") << false << false << "" << "Plans" << "" << false << int(CloseQuestion::ContinueWithoutSaving);
    QTest::newRow("empty new note") << false << false << "" << "" << "" << false << int(CloseQuestion::None);
    QTest::newRow("unchanged stored note") << false << true << "" << "" << "x" << false << int(CloseQuestion::None);
    QTest::newRow("proposed names, untouched") << true << false << "Work" << "Plans" << "" << true << int(CloseQuestion::None);
    // Differs from the row above only in hasRecord, which shows that asProposed excuses only a
    // note without a record.
    QTest::newRow("proposed names on a stored note still ask") << true << true << "Work" << "Plans" << "" << true << int(CloseQuestion::SaveChanges);
    // clang-format on
}

void TestNoteWindowWriting::closeQuestion()
{
    CloseQuestion::Window window;
    QFETCH(bool, dirty);
    QFETCH(bool, hasRecord);
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, asProposed);
    window.dirty = dirty;
    window.hasRecord = hasRecord;
    window.category = category;
    window.title = title;
    window.noteText = text;
    window.asProposed = asProposed;
    // The table stores the enum as int, so the result is cast as well: QTEST needs one type on
    // both sides, and this spares registering the enum as a metatype.
    QTEST(int(CloseQuestion::decide(window)), "question");
}

// The name joins category, title and the first line of the text with slashes, leaving out empty
// parts. The first line ends at the carriage return, so the shared text contributes Budget review.
// It is used only next to a category or a title; with neither, the message names no note.
void TestNoteWindowWriting::saveQuestionNamesTheNote_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString text = QStringLiteral("Budget review\rsecond line");
    // clang-format off
    QTest::newRow("category, title and name") << "Work" << "Budget" << text
        << "Changes have been made to the current note \"Work/Budget/Budget review\".  Click \"Save\" to save the changes.";
    QTest::newRow("another note of that category and title") << "Work" << "Budget" << "Forecast"
        << "Changes have been made to the current note \"Work/Budget/Forecast\".  Click \"Save\" to save the changes.";
    QTest::newRow("first line with a tab") << "Work" << "Budget" << "Q1\tplan\rmore"
        << "Changes have been made to the current note \"Work/Budget/Q1 plan\".  Click \"Save\" to save the changes.";
    QTest::newRow("no text") << "Work" << "Budget" << ""
        << "Changes have been made to the current note \"Work/Budget\".  Click \"Save\" to save the changes.";
    QTest::newRow("category only") << "Work" << "" << text
        << "Changes have been made to the current note \"Work/Budget review\".  Click \"Save\" to save the changes.";
    QTest::newRow("title only") << "" << "Budget" << text
        << "Changes have been made to the current note \"Budget/Budget review\".  Click \"Save\" to save the changes.";
    QTest::newRow("no names") << "" << "" << text
        << "Changes have been made to the current note.  Click \"Save\" to save the changes.";
    // clang-format on
}

void TestNoteWindowWriting::saveQuestionNamesTheNote()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QTEST(CloseQuestion::saveMessage(CloseQuestion::noteName(category, title, text)), "message");
    // The changes are what a "Don't Save" drops, never the note.
    QCOMPARE(CloseQuestion::saveExplanation(), QStringLiteral("If you don't save, your changes will be lost."));
}

// The limit bites at exactly 99 characters: a key that would add one is refused there, while at
// 100 the letter is let through. A colon is refused even in an empty field. Backspace and keys
// without text pass, so a full field can still be shortened.
void TestNoteWindowWriting::keyFilter_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("refused");
    const QString del(QChar(127));
    QTest::newRow("colon when short") << 3 << ":" << true;
    QTest::newRow("colon when empty") << 0 << ":" << true;
    QTest::newRow("letter at 98") << 98 << "a" << false;
    QTest::newRow("letter at 99") << 99 << "a" << true;
    QTest::newRow("blank at 99") << 99 << " " << true;
    QTest::newRow("delete at 99") << 99 << del << true;
    QTest::newRow("non-ASCII at 99") << 99 << QString::fromUtf8("\xc3\xa9") << true;
    QTest::newRow("backspace at 99") << 99 << "\b" << false;
    QTest::newRow("arrow at 99") << 99 << "" << false;
    QTest::newRow("letter at 100 (pasted)") << 100 << "a" << false;
}

void TestNoteWindowWriting::keyFilter()
{
    QFETCH(int, length);
    QFETCH(QString, key);
    QFETCH(bool, refused);
    QCOMPARE(HeaderKeyFilter::refuses(QString(length, QLatin1Char('x')), key), refused);
    // Characters are counted as code points: 99 emoji are 198 UTF-16 units.
    QString emoji;
    // Counting UTF-16 units would see 198 in the rows for 99, miss the limit and let the letter
    // through.
    for (int i = 0; i < length; ++i) {
        emoji += QString::fromUtf8("\xf0\x9f\x98\x80");
    }
    QCOMPARE(HeaderKeyFilter::refuses(emoji, key), refused);
}

// The knob starts at 10,100 and measures 100 by 7. Its far edges count as hits, 10 + 100 = 110 and
// 100 + 7 = 107, one pixel more than QRect::contains accepts, whose last column is 109 and last
// row 106.
void TestNoteWindowWriting::knobHits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");
    QTest::newRow("inside") << QPoint(50, 103) << true;
    QTest::newRow("top-left corner") << QPoint(10, 100) << true;
    QTest::newRow("right edge") << QPoint(110, 103) << true;
    QTest::newRow("bottom edge") << QPoint(50, 107) << true;
    QTest::newRow("below") << QPoint(50, 108) << false;
    QTest::newRow("left of it") << QPoint(9, 103) << false;
}

void TestNoteWindowWriting::knobHits()
{
    QFETCH(QPoint, point);
    QTEST(AttachmentDivider::hitsKnob(QRect(10, 100, 100, 7), point), "hit");
}

void TestNoteWindowWriting::dividerDrag_data()
{
    // The section as opening leaves it: list at 111, 100 tall, in a 547-high window.
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("knobTop");
    QTest::addColumn<int>("listHeight");
    QTest::newRow("down by 50") << 268 << 0 << 268 << 150;
    // The knob's top becomes y less the offset, 268 - 3 = 265, so the knob does not jump to the
    // pointer. The list gets what lies between 111 and the 7 pixels above the knob: 265 - 111 - 7
    // = 147.
    QTest::newRow("pressed 3 pixels down keeps the offset") << 268 << 3 << 265 << 147;
    QTest::newRow("above the upper bound") << 20 << 0 << 111 + 70 << 70 - 7;
    // The clamp to 181 comes before the offset is subtracted, so the knob ends at 178, 3 pixels
    // past the bound, and the list at 60.
    QTest::newRow("upper bound less the offset") << 20 << 3 << 111 + 70 - 3 << 70 - 10;
    // The notes end at 516, and 70 above that is 446, which leaves the list 446 - 111 - 7 = 328.
    QTest::newRow("below the lower bound") << 2000 << 0 << 516 - 70 << 516 - 70 - 111 - 7;
    QTest::newRow("the knob's own top changes nothing") << 218 << 0 << 218 << 100;
}

void TestNoteWindowWriting::dividerDrag()
{
    QFETCH(int, y);
    QFETCH(int, offset);
    // The list ends at 111 + 100 = 211, the knob follows 7 lower at 218 and the notes 11 below
    // that at 229. The notes stop at 516, which is 31 above the window's bottom.
    const AttachmentDivider::Layout opened = AttachmentDivider::open(111, 100, 547);
    QCOMPARE(opened.notesTop, 229);
    QCOMPARE(opened.knobTop, 218);
    QCOMPARE(opened.notesTop + opened.notesHeight, 516);
    const AttachmentDivider::Layout dragged = AttachmentDivider::drag(opened, y, offset);
    QTEST(dragged.knobTop, "knobTop");
    QTEST(dragged.listHeight, "listHeight");
    // The gap of 11 and the lower end at 516 hold during a drag, so what the list gains the notes
    // lose.
    QCOMPARE(dragged.notesTop - dragged.knobTop, 11);
    QCOMPARE(dragged.notesTop + dragged.notesHeight, 516);
}

void TestNoteWindowWriting::sectionOpensAndCloses()
{
    // A window too short for the section: no height below zero.
    const AttachmentDivider::Layout cramped = AttachmentDivider::open(111, 400, 300);
    // By the sums for the normal window the notes would begin at 111 + 400 + 7 + 11 = 529, past
    // their end at 300 - 31 = 269, so the height is held at 0.
    QCOMPARE(cramped.notesHeight, 0);
    const AttachmentDivider::Layout inverted = AttachmentDivider::drag(cramped, 150, 0);
    QVERIFY(inverted.listHeight >= 0);
    QVERIFY(inverted.notesHeight >= 0);
    // Once closed, the notes start where the list began and reach down to 516 again, a height of
    // 405.
    const AttachmentDivider::Layout closed = AttachmentDivider::close(AttachmentDivider::open(111, 100, 547), 90, 547);
    QCOMPARE(closed.notesTop, 111);
    QCOMPARE(closed.notesHeight, 547 - 31 - 111);
}

// The generated main creates no GUI application. The moc include has to come after the class,
// because a Q_OBJECT class defined in a source file needs its generated code there.
QTEST_GUILESS_MAIN(TestNoteWindowWriting)
#include "tst_notewindowwriting.moc"
