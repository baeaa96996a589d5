// Times the work of a 1 MB note with 10,000 style runs in the note text:
// showing it, writing its style-run string, recording one undo snapshot and
// showing one undo step, then one more recording once the history is at its
// memory bound. Figures only. Targets: one recording at most 20 ms,
// showing and one undo at most 250 ms each.
#include "core/text/StyleRunCache.h"
#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCopy.h"
#include "core/text/UndoHistory.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

namespace {

struct Note
{
    QString text;
    QString runs;
};

Note makeNote()
{
    Note note;
    const QString line = QStringLiteral("Words of a long note, caf\u00e9 and more words to fill the line.\r");
    while (note.text.size() < 1024 * 1024) {
        note.text += line;
    }
    const qsizetype runs = 10000;
    const qsizetype length = note.text.size() / runs;
    QStringList entries;
    for (qsizetype i = 0; i < runs; ++i) {
        const qsizetype start = i * length;
        const qsizetype size = i == runs - 1 ? note.text.size() - start : length;
        entries << QStringLiteral("#%1,DejaVu Sans,%2,%3,0,0,%4,%5")
                       .arg(i % 2 ? QStringLiteral("FF0000") : QStringLiteral("000000"))
                       .arg(12 + i % 3)
                       .arg(i % 2)
                       .arg(start)
                       .arg(size);
    }
    note.runs = entries.join(QLatin1Char(';'));
    return note;
}

// Where a snapshot's time goes: reading the text, writing the style-run string.
struct SnapshotTimes
{
    qint64 textNs = 0;
    qint64 stylesNs = 0;
};

uObject snapshot(const QTextDocument& document, const QString& label, SnapshotTimes* times = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    uObject s;
    s.FldText = document.toPlainText();
    s.FldText.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const qint64 text = timer.nsecsElapsed();
    s.FldCustomStyleData = UndoHistory::completedStyleString(
        StyleRunString::GetStyleString(document), s.FldText, QStringLiteral("DejaVu Sans"), 12);
    if (times) {
        times->textNs = text;
        times->stylesNs = timer.nsecsElapsed() - text;
    }
    s.Label = label;
    return s;
}

// Stands in for a text field's own layout, whose cost is the widget's and
// is not measured here: the figures are the note's text and runs alone.
class UnmeasuredLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override { }
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override { }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const Note note = makeNote();
    QTextDocument document;
    QElapsedTimer timer;

    timer.start();
    StyleRunString::SetStyleString(document, note.text, note.runs);
    out << "show: " << timer.elapsed() << " ms\n";

    // As the undo recorder does for a note's text field.
    document.setDocumentLayout(new UnmeasuredLayout(&document));
    StyleRunCache::keepFor(document);
    timer.restart();
    const QString runs = StyleRunString::GetStyleString(document);
    out << "GetStyleString: " << timer.elapsed() << " ms (" << runs.count(QLatin1Char(';')) + 1 << " runs)\n";

    UndoHistory history;
    history.HandleUndo(UndoHistory::Record, QStringLiteral("theNotes"), snapshot(document, QString()));
    QTextCursor(&document).insertText(QStringLiteral("typed "));
    SnapshotTimes times;
    timer.restart();
    history.HandleUndo(
        UndoHistory::Record, QStringLiteral("theNotes"), snapshot(document, QStringLiteral("Typing"), &times));
    out << "one recording: " << timer.elapsed() << " ms (text " << times.textNs / 1000000 << " ms, style-run string "
        << times.stylesNs / 1000000 << " ms)\n";

    QTextCursor(&document).insertText(QStringLiteral("more "));
    timer.restart();
    const std::optional<uObject> back
        = history.HandleUndo(UndoHistory::Undo, QStringLiteral("theNotes"), snapshot(document, QString()));
    // As the undo recorder shows a snapshot in a text field.
    ReplaceStyledText(document, back->FldText, back->FldCustomStyleData, QStringLiteral("DejaVu Sans"), 12);
    out << "one undo: " << timer.elapsed() << " ms\n";

    // Once the history is at its memory bound, each recording drops an old
    // step, and the new one can reuse memory instead of taking fresh pages.
    for (int i = 0; i < 30; ++i) {
        QTextCursor(&document).insertText(QStringLiteral("word "));
        history.HandleUndo(
            UndoHistory::Record, QStringLiteral("theNotes"), snapshot(document, QStringLiteral("Typing")));
    }
    QTextCursor(&document).insertText(QStringLiteral("last "));
    timer.restart();
    history.HandleUndo(
        UndoHistory::Record, QStringLiteral("theNotes"), snapshot(document, QStringLiteral("Typing"), &times));
    out << "one recording at the bound: " << timer.elapsed() << " ms (text " << times.textNs / 1000000
        << " ms, style-run string " << times.stylesNs / 1000000 << " ms; "
        << history.undoFamily(QStringLiteral("theNotes"))->children.size() << " steps kept)\n";
    return 0;
}
