// Times the note-file parser over a generated corpus held in memory, the work
// an index rebuild does for every note file.
#include "core/notefile/NoteFileParser.h"
#include "core/text/QuotedPrintable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Builds one note file as UTF-8 bytes. Only the body lines, the search text taken from them and
// the title depend on n, so the same n gives the same bytes on each run.
QByteArray makeNote(int n)
{
    QString text;
    for (int line = 0; line < 40; ++line) {
        text += QStringLiteral("Line %1 of note %2 with some words, café and more words.\r").arg(line).arg(n);
    }
    QByteArray todos;
    for (int t = 0; t < 5; ++t) {
        todos += "<ToDoStatus>0</ToDoStatus><ToDoString>Task " + QByteArray::number(t)
            + "</ToDoString><ToDoPriority>High</ToDoPriority><ToDoDueDate>2026-05-01</ToDoDueDate>"
              "<ToDoCompDate/><ToDoICalUID/><ToDoLastModDate>3850000000</ToDoLastModDate>";
    }
    // Titles repeat every 300 notes: n = 301 gives "Title 1" again. The search text is cut to 300
    // characters before encoding, so no encoded sequence is split. The style run's last number is
    // text.size(), counted in UTF-16 units before encoding, where é is one.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quillmar><Quillmo><Category>Work</Category><Title>Title "
        + QByteArray::number(n % 300)
        + "</Title><Flag>false</Flag><Status>0</Status><DisplayName>Line 0</DisplayName>"
          "<Encryption>false</Encryption><Version>2.0.0</Version><Attachments><AttPath>:Work:a.pdf</AttPath>"
          "<AttPathKind>0</AttPathKind><AttFlag/></Attachments><AttachmentNames>a.pdf</AttachmentNames>"
          "<Kind>Quillmar</Kind><SaveCtr>3</SaveCtr><Path>:Work:T:T.Quillmo</Path><FileName>T.Quillmo</FileName>"
          "<CreationDateNum>2026-01-01 10:00:00</CreationDateNum><ModDateNum>2026-01-02 10:00:00</ModDateNum>"
          "<SearchString>"
        + QuotedPrintable::encodeText(text.left(300)).toUtf8() + "</SearchString><Note>"
        + QuotedPrintable::encodeText(text).toUtf8() + "</Note><StyleString>#000000,Sans,12,0,0,0,0,"
        + QByteArray::number(text.size()) + "</StyleString><ToDoState>1</ToDoState><ToDoItems>" + todos
        + "</ToDoItems></Quillmo></Quillmar>\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number becomes 0, which parses nothing and still exits with 0.
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QList<QByteArray> corpus;
    qsizetype bytes = 0;
    // The whole corpus is built before the timer starts, so generating and encoding it stay out of
    // the measured time.
    for (int n = 0; n < count; ++n) {
        corpus.append(makeNote(n));
        bytes += corpus.last().size();
    }
    QElapsedTimer timer;
    timer.start();
    int read = 0;
    for (const QByteArray& note : corpus) {
        // Counting the results that hold an item also feeds the exit code, which is 1 if a note
        // yields none.
        read += NoteFileParser::parseNoteFile(note).item ? 1 : 0;
    }
    const qint64 ms = timer.elapsed();
    QTextStream(stdout) << read << " notes (" << bytes / 1024 << " KiB) parsed in " << ms << " ms\n";
    return read == count ? 0 : 1;
}
