#include "core/index/IndexObject.h"
#include "core/notewin/CloseQuestion.h"
#include "gui/app/App.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteTextMenu.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/NoteWindowsStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

namespace {

// A stand-in for a translation: the button and menu words in other words,
// whatever the context. Every other text stays as written.
class SwappedWords : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override
    {
        static const QHash<QString, QString> s_words = {
            { QStringLiteral("Delete"), QStringLiteral("Effacer") },
            { QStringLiteral("Ignore"), QStringLiteral("Laisser") },
            { QStringLiteral("Yes"), QStringLiteral("Oui") },
            { QStringLiteral("Save"), QStringLiteral("Garder") },
            { QStringLiteral("Don't Save"), QStringLiteral("Jeter") },
            { QStringLiteral("Cancel"), QStringLiteral("Renoncer") },
            { QStringLiteral("Cut"), QStringLiteral("Couper") },
            { QStringLiteral("Copy"), QStringLiteral("Copier") },
        };
        return s_words.value(QString::fromUtf8(source));
    }
};

void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

// Once the menu or box opens: the action or button whose caption reads so,
// chosen with the keyboard as a user would.
void chooseInPopUp(const QString& caption, bool* chosen)
{
    QTimer::singleShot(0, [caption, chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            // The menu as a translated build shows it.
            const QString translated = QCoreApplication::translate("NoteTextMenu", qPrintable(action->text()));
            if (!translated.isEmpty()) {
                action->setText(translated);
            }
            if (action->text() == caption && action->isEnabled()) {
                menu->setActiveAction(action);
                *chosen = true;
            }
        }
        QTest::keyClick(menu, *chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
}

} // namespace

// With the interface in another language, the questions and the note text's
// menu do what their buttons and items stand for, not what their words say.
class TestTranslatedAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void widgetDialogsAnswerById_data();
    void widgetDialogsAnswerById();
    void deleteQuestion_data();
    void deleteQuestion();
    void closeQuestion_data();
    void closeQuestion();
    void noteTextMenu();

private:
    NoteWindow* newNote() const;

    SwappedWords m_words;
    std::unique_ptr<NoteWindowsStart> m_f;
};

void TestTranslatedAnswers::initTestCase()
{
    QVERIFY(QCoreApplication::installTranslator(&m_words));
    QCOMPARE(QCoreApplication::translate("NoteWindowClosing", "Don't Save"), QStringLiteral("Jeter"));
    m_f = std::make_unique<NoteWindowsStart>();
    QVERIFY(m_f->start());
}

void TestTranslatedAnswers::cleanupTestCase()
{
    QVERIFY(dropNoteWindows());
    QCoreApplication::removeTranslator(&m_words);
}

void TestTranslatedAnswers::cleanup()
{
    QVERIFY(dropNoteWindows());
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->clearRecords();
}

NoteWindow* TestTranslatedAnswers::newNote() const
{
    return m_f->newActiveNote();
}

void TestTranslatedAnswers::widgetDialogsAnswerById_data()
{
    QTest::addColumn<int>("key"); // pressed on the box; 0: the button captioned "pressed"
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("the translated Delete") << 0 << "Effacer" << Answer::Delete;
    QTest::newRow("the translated Cancel") << 0 << "Renoncer" << Answer::Cancel;
    QTest::newRow("Return takes the default, first button") << int(Qt::Key_Return) << "" << Answer::Delete;
    QTest::newRow("Escape takes the cancel button") << int(Qt::Key_Escape) << "" << Answer::Cancel;
}

void TestTranslatedAnswers::widgetDialogsAnswerById()
{
    QFETCH(int, key);
    QFETCH(QString, pressed);
    QFETCH(Answer, answer);
    ChoiceRequest question;
    question.message = QStringLiteral("Delete the note?");
    question.buttons = { { Answer::Delete, QCoreApplication::translate("Test", "Delete") },
                         { Answer::Ignore, QCoreApplication::translate("Test", "Ignore") },
                         { Answer::Cancel, QCoreApplication::translate("Test", "Cancel") } };
    question.cancelButton = Answer::Cancel;
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (key != 0) {
            found = true;
            QTest::keyClick(box, Qt::Key(key));
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == pressed) {
                found = true;
                button->click();
                return;
            }
        }
        box->reject();
    });
    WidgetDialogs dialogs;
    QCOMPARE(dialogs.choose(question), answer);
    QVERIFY(found);
}

void TestTranslatedAnswers::deleteQuestion_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("the translated Delete deletes") << "Effacer" << true;
    QTest::newRow("the translated Ignore keeps the note") << "Laisser" << false;
}

void TestTranslatedAnswers::deleteQuestion()
{
    QFETCH(QString, pressed);
    QFETCH(bool, deleted);
    const QString title = deleted ? QStringLiteral("Gone") : QStringLiteral("Kept");
    // Brought in, the note opens in a window of its own; the list is where it is chosen.
    m_f->app().Event_OpenDocument(m_f->outsideNote(title));
    QVERIFY(dropNoteWindows());
    m_f->showAll();
    m_f->main->activateWindow();
    QTRY_VERIFY(m_f->rowOf(title) >= 0);
    const QString path = m_f->pathOf(title);
    IndexObject* index = m_f->main->loading().thisIndex();
    QVERIFY(index->GetPathIndex(path) >= 0);
    // Another note chosen first: the brought-in one is chosen already.
    BrowserClicks::clickRow(m_f->details(), m_f->rowOf(QStringLiteral("Alpha")));
    // The note's file is gone: choosing it asks whether to delete it.
    const QString native = m_f->app().QuillmarDocsPath + QString(path).replace(QLatin1Char(':'), QLatin1Char('/'));
    QVERIFY2(QFile::remove(native), qPrintable(native));
    m_f->dialogs->pressCaption(pressed);
    if (deleted) {
        m_f->dialogs->pressCaption(QStringLiteral("Oui"));
    }
    BrowserClicks::clickRow(m_f->details(), m_f->rowOf(title));

    QTRY_VERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(captionsOf(m_f->dialogs->choices.first()), QStringList({ "Effacer", "Laisser" }));
    QCOMPARE(index->GetPathIndex(path) >= 0, !deleted);
}

void TestTranslatedAnswers::closeQuestion_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("the translated Save saves") << "Garder" << false << true;
    QTest::newRow("the translated Don't Save drops the note") << "Jeter" << false << false;
    QTest::newRow("the translated Cancel keeps the window") << "Renoncer" << true << false;
}

void TestTranslatedAnswers::closeQuestion()
{
    QFETCH(QString, pressed);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    NoteWindow* window = newNote();
    QVERIFY(window);
    const QString title = QStringLiteral("Translated") + pressed;
    const NoteWindowControls& c = window->controls();
    typeInto(c.theCategory->lineEdit(), QStringLiteral("Home"));
    typeInto(c.theTitle->lineEdit(), title);
    typeInto(c.theNotes, QStringLiteral("words"));
    QPointer<NoteWindow> watched(window);
    // The question names the note as the window holds it.
    const QString name = CloseQuestion::noteName(window->categoryText(), window->titleText(), window->notesText());
    QVERIFY(name.endsWith(QStringLiteral("/%1/words").arg(title)));
    m_f->dialogs->pressCaption(pressed);

    QCOMPARE(window->close(), !staysOpen);

    QVERIFY(m_f->dialogs->allAnswersUsed());
    QCOMPARE(m_f->dialogs->choices.first().message, CloseQuestion::saveMessage(name));
    QCOMPARE(captionsOf(m_f->dialogs->choices.first()), QStringList({ "Garder", "Jeter", "Renoncer" }));
    if (staysOpen) {
        QVERIFY(watched && watched->isVisible());
        QVERIFY(window->state().shown.isNoteDirty);
    } else {
        QTRY_VERIFY(!watched);
    }
    QCOMPARE(QDir(m_f->app().QuillmarDocsPath + QStringLiteral("/Home/") + title).exists(), written);
}

void TestTranslatedAnswers::noteTextMenu()
{
    NoteWindow* window = newNote();
    QVERIFY(window);
    QTextEdit* notes = window->controls().theNotes;
    typeInto(notes, QStringLiteral("keep this"));
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    QApplication::clipboard()->clear();

    bool chosen = false;
    chooseInPopUp(QStringLiteral("Couper"), &chosen);
    window->textTools().showTextMenu(notes->viewport()->rect().center());

    QVERIFY(chosen);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
    QCOMPARE(notes->toPlainText(), QStringLiteral(" this"));
    window->state().shown.isNoteDirty = false;
}

QTEST_MAIN(TestTranslatedAnswers)
#include "tst_translatedanswers.moc"
