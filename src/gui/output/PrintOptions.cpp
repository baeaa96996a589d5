/*
 * Builds the print options dialog in code and translates between its controls and a PrintSettings.
 * The constructor creates and fills the controls, preset() then puts the last choices into them
 * for the current selection, and after the dialog has run chosen() and printMode() read the
 * answer. Font and size take a second path: they are written to the application settings as the
 * user changes them, independent of how the dialog ends.
 */
#include "gui/output/PrintOptions.h"

#include "core/app/AppSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include <algorithm>

namespace {

// Gives the widget its parent, which then owns it, its object name and a fixed position relative
// to that parent. The widget comes back with its own type, so creation and assignment fit in one
// expression.
template <typename W> W* place(W* widget, QWidget* parent, const char* name, int left, int top, int width, int height)
{
    widget->setParent(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect at, bool bold = false)
{
    auto* l = place(new QLabel(text), parent, name, at.x(), at.y(), at.width(), at.height());
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A remembered row the pop-up lacks selects its last row.
void selectRow(QComboBox* box, int row)
{
    // The box must already have a row: clamp needs an upper bound of at least 0. With two rows, a
    // remembered 2 becomes 1 and a negative row becomes 0.
    box->setCurrentIndex(std::clamp(row, 0, box->count() - 1));
}

} // namespace

PrintOptions::PrintOptions(
    const PrintSettings& last, AppSettings& settings, const QStringList& fontList, bool toDoView, QWidget* parent)
    : QDialog(parent)
    , m_last(last)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("PrintOptions"));
    setWindowTitle(tr("Quillmar Print Options"));
    setFixedSize(430, 280);
    setWindowFlags((windowFlags() | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
                   & ~Qt::WindowMaximizeButtonHint);

    PrintTabPanel = place(new QTabWidget, this, "PrintTabPanel", 16, 14, 394, 221);
    auto* notesTab = new QWidget;
    notesTab->setObjectName(QStringLiteral("NotesTab"));
    auto* toDoTab = new QWidget;
    toDoTab->setObjectName(QStringLiteral("ToDoListTab"));
    // The tab bar takes part of the panel; the tabs' controls are placed in
    // the panel's coordinates less it.
    PrintTabPanel->addTab(notesTab, tr("Notes && To-Dos"));
    PrintTabPanel->addTab(toDoTab, tr("To-Do List"));
    // Subtracted from each top, as the panel's left edge of 16 is from each left: a control meant
    // for 35, 84 is placed at 19, 54 in its tab.
    const int bar = 30;

    BreakForMulti = place(
        new QCheckBox(tr("Print each note on it's own page")), notesTab, "BreakForMulti", 35 - 16, 84 - bar, 299, 20);
    StaticText2 = label(notesTab, "StaticText2", tr("To-Do Items"), QRect(35 - 16, 145 - bar, 136, 20));
    ToDoOptions = place(new QComboBox, notesTab, "ToDoOptions", 123 - 16, 144 - bar, 251, 20);
    IncludeAttachments = place(
        new QCheckBox(tr("Include attachment names")), notesTab, "IncludeAttachments", 35 - 16, 110 - bar, 299, 20);
    label(notesTab,
          "StaticText3",
          tr("Select the options for the selected notes:"),
          QRect(25 - 16, 56 - bar, 368, 20),
          true);
    label(toDoTab, "StaticText4", tr("To-Do list options:"), QRect(25 - 16, 51 - bar, 368, 20), true);
    InclClosedToDos
        = place(new QCheckBox(tr("Include Closed To-Dos")), toDoTab, "InclClosedToDos", 56 - 16, 200 - bar, 255, 20);
    PrintSelectedToDos = place(new QRadioButton(tr("Print To-Dos in Details Table")),
                               toDoTab,
                               "PrintSelectedToDos",
                               56 - 16,
                               102 - bar,
                               255,
                               20);
    PrintAllToDos
        = place(new QRadioButton(tr("Print All To-Dos")), toDoTab, "PrintAllToDos", 56 - 16, 77 - bar, 255, 20);
    // The group is exclusive, so checking one button clears the other; preset() relies on this.
    auto* radios = new QButtonGroup(this);
    radios->addButton(PrintSelectedToDos);
    radios->addButton(PrintAllToDos);
    PrintAllToDos->setChecked(true);
    ToDoFont = place(new QComboBox, toDoTab, "ToDoFont", 124 - 16, 162 - bar, 156, 20);
    label(toDoTab, "StaticText5", tr("Font"), QRect(56 - 16, 163 - bar, 65, 20));
    ToDoSize = place(new QLineEdit, toDoTab, "ToDoSize", 292 - 16, 161 - bar, 43, 22);
    ToDoSize->setAlignment(Qt::AlignCenter);
    ToDoSize->setAccessibleName(tr("Font size"));
    ToDoSize->setMaxLength(2);
    // Accepts nothing, one digit or two digits, so an empty size is a possible answer.
    ToDoSize->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), ToDoSize));
    ToDoGroupBy = place(new QComboBox, toDoTab, "ToDoGroupBy", 124 - 16, 132 - bar, 156, 20);
    label(toDoTab, "StaticText6", tr("Group by"), QRect(56 - 16, 133 - bar, 65, 20));
    auto* proceed = place(new QPushButton(tr("Continue...")), this, "PushButton1", 291, 247, 119, 20);
    proceed->setDefault(true);
    auto* cancel = place(new QPushButton(tr("Cancel")), this, "Cancel", 193, 247, 80, 20);
    // Without this, a focused Cancel button would take over Return from the default button.
    cancel->setAutoDefault(false);
    connect(proceed, &QPushButton::clicked, this, &QDialog::accept);
    // Goes to the class's own reject(), as Escape and the close box do, so that HitCancel is set
    // on each of these ways out.
    connect(cancel, &QPushButton::clicked, this, &PrintOptions::reject);

    // The controls' Open steps, in creation order.
    ToDoOptions->addItem(tr("Include Open To-Do Items"));
    ToDoOptions->addItem(tr("Inlcude All To-Do Items"));
    // The to-do view has two rows here, so a remembered third row falls back to the second through
    // selectRow().
    if (!toDoView) {
        ToDoOptions->addItem(tr("Don't Include To-Do Items"));
    }
    connect(ToDoFont, &QComboBox::currentIndexChanged, this, &PrintOptions::ToDoFont_Change);
    const QString font
        = PrintSettings::fontToShow(last.toDoFont, settings.DefaultToDoPrintFont, settings.DefaultNoteFont);
    for (const QString& name : fontList) {
        ToDoFont->addItem(name);
        if (name.compare(font, Qt::CaseInsensitive) == 0) {
            ToDoFont->setCurrentIndex(ToDoFont->count() - 1);
        }
    }
    if (ToDoFont->currentText().compare(font, Qt::CaseInsensitive) != 0) {
        ToDoFont->setCurrentIndex(-1);
    }
    ToDoSize->setText(
        PrintSettings::sizeToShow(last.toDoSize, settings.DefaultToDoPrintFontSize, settings.DefaultNoteFontSize));
    // Installed after the initial text is set; the filter stores the size when the field loses
    // focus.
    ToDoSize->installEventFilter(this);
    ToDoGroupBy->addItem(tr("Note"));
    ToDoGroupBy->addItem(tr("Due Date"));
    selectRow(ToDoGroupBy, last.groupBy);
}

// Call it after construction, since it selects rows in pop-ups the constructor has filled.
// selectedRows is the number of notes selected.
void PrintOptions::preset(int selectedRows, bool toDoView)
{
    const bool several = selectedRows >= 2;
    BreakForMulti->setEnabled(several);
    // Below two rows the box is cleared as well as disabled, so chosen() reports false whatever
    // was remembered.
    BreakForMulti->setChecked(several && m_last.breakForMulti);
    IncludeAttachments->setEnabled(true);
    IncludeAttachments->setChecked(m_last.includeAttachments);
    selectRow(ToDoOptions, m_last.toDoOption);
    ToDoOptions->setEnabled(true);
    StaticText2->setEnabled(true);
    // Unchecking the checked button of an exclusive group has no effect. If the last choice was
    // not all to-dos, this call therefore changes nothing when PrintAllToDos is checked, and the
    // next one makes the switch.
    PrintAllToDos->setChecked(m_last.printAllToDos);
    PrintSelectedToDos->setChecked(!m_last.printAllToDos);
    InclClosedToDos->setChecked(m_last.includeClosedToDos);
    if (toDoView) {
        PrintTabPanel->setCurrentIndex(ToDoListTab);
    }
    PrintAllToDos->setVisible(true);
    InclClosedToDos->setVisible(true);
    PrintSelectedToDos->setVisible(toDoView);
}

PrintSettings PrintOptions::chosen() const
{
    PrintSettings s;
    s.breakForMulti = BreakForMulti->isChecked();
    s.includeAttachments = IncludeAttachments->isChecked();
    // An empty selection has index -1 and is returned as row 0.
    s.toDoOption = std::max(0, ToDoOptions->currentIndex());
    s.printAllToDos = PrintAllToDos->isChecked();
    s.includeClosedToDos = InclClosedToDos->isChecked();
    s.toDoFont = ToDoFont->currentText();
    s.toDoSize = ToDoSize->text();
    // Row 0 is the note grouping; every other index counts as due date.
    s.groupBy = ToDoGroupBy->currentIndex() == 0 ? PrintSettings::ByNote : PrintSettings::ByDueDate;
    return s;
}

int PrintOptions::printMode() const
{
    // The tab left open decides what is printed: 1 for the to-do list, 0 for the notes.
    return PrintTabPanel->currentIndex() == ToDoListTab ? 1 : 0;
}

void PrintOptions::reject()
{
    // Set before the base call, which closes the dialog and signals its end, so that code reacting
    // to that already sees the flag.
    HitCancel = true;
    QDialog::reject();
}

void PrintOptions::ToDoFont_Change()
{
    // Index -1 means no font is selected, and the stored default is then kept. A real choice is
    // stored at once, so cancelling the dialog does not take it back.
    if (ToDoFont->currentIndex() >= 0) {
        m_settings.DefaultToDoPrintFont = ToDoFont->currentText();
    }
}

bool PrintOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ToDoSize && event->type() == QEvent::FocusOut) {
        // Stored on leaving the field, not on each key, so a half-typed size is not kept while
        // typing. chosen() reads the field itself and does not depend on this.
        m_settings.DefaultToDoPrintFontSize = ToDoSize->text();
    }
    // The event is passed on, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
