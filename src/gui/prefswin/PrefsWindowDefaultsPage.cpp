/*
 * Ties the controls of one preferences page to the application's settings, with no separate apply
 * step. The constructor builds the controls, connects their change signals and then calls open,
 * which shows the stored values. From then on each change by the user runs a handler that writes
 * one setting at once. The toolbar and header boxes share a single stored text, so their handlers
 * read the other half back before writing both, and also pass the result to the host. Set Defaults
 * works through the controls themselves, so its values are stored by the same handlers.
 */
#include "gui/prefswin/PrefsWindowDefaultsPage.h"

#include "core/app/AppSettings.h"
#include "gui/notewin/NoteWindowMenus.h"
#include "gui/prefswin/PrefsControls.h"
#include "gui/prefswin/PrefsWindowHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace PrefsControls;

// This object is a child of the page and goes with it. It keeps references to the settings and the
// host, so both must outlive the page.
PrefsWindowDefaultsPage::PrefsWindowDefaultsPage(QWidget* page,
                                                 AppSettings& settings,
                                                 const QStringList& fontList,
                                                 PrefsWindowHost& host)
    : QObject(page)
    , m_settings(settings)
    , m_host(host)
{
    m_size = digitField(page, "DefaultNoteFontSize", 2, 266, 135, 43);
    m_size->setAccessibleName(tr("Note font size"));
    m_font = popUp(page, "DefaultNoteFont", 37, 136, 217);
    m_after = radio(page, "TDS_After", tr("After Insertion Point"), 208, 67, 160);
    m_before = radio(page, "TDS_Before", tr("Before Insertion Point"), 37, 67, 160);
    label(page, "StaticText11", tr("Time/Date Stamp Insertion Point"), 20, 40, 263, 20, true);
    label(page, "StaticText12", tr("Default Note Font and Size"), 20, 106, 263, 20, true);
    m_attachCopy = checkBox(page,
                            "DefaultAttachACopy",
                            tr("Make a copy when attaching a file to a note (the original will remain in place)."),
                            37,
                            208,
                            517);
    label(page, "StaticText32", tr("Attaching Files"), 20, 182, 263, 20, true);
    m_header = checkBox(page, "ShowHeader", tr("Show Header"), 183, 278, 140);
    m_toolbar = checkBox(page, "ShowToolbar", tr("Show Toolbar"), 37, 278, 140);
    // These ticks are set before the signals are connected, so no handler runs and nothing is
    // stored; open then replaces them with the stored state.
    m_header->setChecked(true);
    m_toolbar->setChecked(true);
    label(page, "StaticText13", tr("Note Window Header Default State"), 20, 250, 263, 20, true);
    QPushButton* defaults = button(page, "PushButton7", tr("Set Defaults"), 229, 396, 119);
    m_autoAttachments = checkBox(page,
                                 "DefaultAttachACopy1",
                                 tr("Automatically open and close the Main Window attachments field."),
                                 20,
                                 347,
                                 517);
    label(page, "StaticText43", tr("Main Window Attachments"), 20, 320, 263, 20, true);
    marker(page, "NoteWindowBottom", QStringLiteral("NoteWindowBottom"), 15, 428, 573);
    // Each call places its second control right after its first, so the chain has to be built from
    // the front; a new control needs both the link before it and the one after it changed.
    QWidget::setTabOrder(m_size, m_font);
    QWidget::setTabOrder(m_font, m_after);
    QWidget::setTabOrder(m_after, m_before);
    QWidget::setTabOrder(m_before, m_attachCopy);
    QWidget::setTabOrder(m_attachCopy, m_header);
    QWidget::setTabOrder(m_header, m_toolbar);
    QWidget::setTabOrder(m_toolbar, defaults);
    QWidget::setTabOrder(defaults, m_autoAttachments);

    connect(m_size, &QLineEdit::textChanged, this, &PrefsWindowDefaultsPage::DefaultNoteFontSize_TextChange);
    connect(m_font, &QComboBox::currentIndexChanged, this, &PrefsWindowDefaultsPage::DefaultNoteFont_Change);
    connect(m_after, &QRadioButton::toggled, this, &PrefsWindowDefaultsPage::TDS_After_Action);
    connect(m_before, &QRadioButton::toggled, this, &PrefsWindowDefaultsPage::TDS_Before_Action);
    connect(m_attachCopy, &QCheckBox::toggled, this, &PrefsWindowDefaultsPage::DefaultAttachACopy_Action);
    connect(m_toolbar, &QCheckBox::toggled, this, &PrefsWindowDefaultsPage::ShowToolbar_Action);
    connect(m_header, &QCheckBox::toggled, this, &PrefsWindowDefaultsPage::ShowHeader_Action);
    connect(m_autoAttachments, &QCheckBox::toggled, this, &PrefsWindowDefaultsPage::DefaultAttachACopy1_Action);
    connect(defaults, &QPushButton::clicked, this, &PrefsWindowDefaultsPage::PushButton7_Action);
    // Must follow the connections: selecting the font row in open is left unblocked, so when it
    // changes the row, DefaultNoteFont_Change stores the list's spelling. A stored "arial" becomes
    // "Arial" if the list has it that way.
    open(fontList);
}

void PrefsWindowDefaultsPage::open(const QStringList& fontList)
{
    addRowsSilently(m_font, fontList);
    // The last row of the stored name; none selects no row and stores nothing.
    int row = -1;
    for (int i = 0; i < fontList.size(); ++i) {
        if (fontList.at(i).compare(m_settings.DefaultNoteFont, Qt::CaseInsensitive) == 0) {
            row = i;
        }
    }
    if (row >= 0) {
        m_font->setCurrentIndex(row);
    }
    // Values the controls cannot show stay stored as they are until the user
    // changes the control.
    const QSignalBlocker size(m_size);
    const QSignalBlocker after(m_after);
    const QSignalBlocker before(m_before);
    const QSignalBlocker attachCopy(m_attachCopy);
    const QSignalBlocker toolbar(m_toolbar);
    const QSignalBlocker header(m_header);
    const QSignalBlocker autoAttachments(m_autoAttachments);
    // The blockers last until open returns, so none of the calls below reaches a handler. Without
    // them, showing a value would write the fitted or simplified form back over the stored one.
    m_size->setText(fittedDigits(m_settings.DefaultNoteFontSize, 2));
    // Only exactly "2" selects After; any other text, an empty one included, shows as Before and
    // is not rewritten as "1" here.
    const bool stampAfter = m_settings.DefaultStampAction == QLatin1String("2");
    m_after->setChecked(stampAfter);
    m_before->setChecked(!stampAfter);
    m_attachCopy->setChecked(m_settings.DefaultAttachACopy);
    m_toolbar->setChecked(stateField(1) == QLatin1String("1"));
    m_header->setChecked(stateField(2) == QLatin1String("1"));
    m_autoAttachments->setChecked(m_settings.DefaultsAutoAttachmentField);
}

// Fields count from 1, and a field below 1 is not allowed for. With "1,0" stored, field 1 gives
// "1" and field 2 gives "0"; with just "1", field 2 is past the end and gives an empty string.
// Callers compare with "1", so a missing or odd field counts as not shown.
QString PrefsWindowDefaultsPage::stateField(int field) const
{
    const QStringList fields = m_settings.DefaultNoteWindowToolbarHeaderState.split(QLatin1Char(','));
    return field <= fields.size() ? fields.at(field - 1).trimmed() : QString();
}

// Writes the settings first and then tells the host, so the stored state and the one the next note
// window opens with stay the same. Both toggle handlers must go through here.
void PrefsWindowDefaultsPage::storeToolbarHeaderState(bool toolbarShown, bool headerShown)
{
    const QString state = NoteWindowMenus::toolbarHeaderState(toolbarShown, headerShown);
    m_settings.DefaultNoteWindowToolbarHeaderState = state;
    m_host.setNoteWindowToolbarHeaderState(state);
}

// Runs on each change of the text, typed or set by PushButton7_Action, so a half-typed size is
// stored too until the next key.
void PrefsWindowDefaultsPage::DefaultNoteFontSize_TextChange()
{
    // 0, an emptied field, stands for the system's size wherever the size is read.
    m_settings.DefaultNoteFontSize = digitsValue(m_size);
}

void PrefsWindowDefaultsPage::DefaultNoteFont_Change(int row)
{
    // A combo box reports row -1 when nothing is selected; the stored name is then kept instead of
    // being replaced by an empty one.
    if (row >= 0) {
        m_settings.DefaultNoteFont = m_font->itemText(row);
    }
}

void PrefsWindowDefaultsPage::TDS_After_Action(bool checked)
{
    // Switching the choice toggles both radio buttons, one off and one on. Only the one going on
    // writes, so the result does not depend on which signal comes first.
    if (checked) {
        m_settings.DefaultStampAction = QStringLiteral("2");
    }
}

void PrefsWindowDefaultsPage::TDS_Before_Action(bool checked)
{
    if (checked) {
        m_settings.DefaultStampAction = QStringLiteral("1");
    }
}

void PrefsWindowDefaultsPage::DefaultAttachACopy_Action(bool checked)
{
    m_settings.DefaultAttachACopy = checked;
}

void PrefsWindowDefaultsPage::ShowToolbar_Action(bool checked)
{
    // The other field is read again: the window-style command may have changed it meanwhile.
    storeToolbarHeaderState(checked, stateField(2) == QLatin1String("1"));
}

void PrefsWindowDefaultsPage::ShowHeader_Action(bool checked)
{
    // Takes the toolbar half from the settings, not from m_toolbar. With "0,1" stored, unticking
    // the header passes false and false.
    storeToolbarHeaderState(stateField(1) == QLatin1String("1"), checked);
}

void PrefsWindowDefaultsPage::DefaultAttachACopy1_Action(bool checked)
{
    m_settings.DefaultsAutoAttachmentField = checked;
}

// Signals stay on here, so each control that really changes stores its value through its handler;
// one already at its default sends no signal and writes nothing. The automatic attachments box is
// left as it is.
void PrefsWindowDefaultsPage::PushButton7_Action()
{
    m_before->setChecked(false);
    m_after->setChecked(true);
    // Without the font the selection stays as it is.
    const int lucida = m_font->findText(QStringLiteral("Lucida Grande"), Qt::MatchFixedString);
    // MatchFixedString compares the whole name without regard to case; findText gives -1 when no
    // row matches.
    if (lucida >= 0) {
        m_font->setCurrentIndex(lucida);
    }
    m_size->setText(QStringLiteral("13"));
    m_attachCopy->setChecked(false);
    // If both boxes were off, this stores toolbar on with header off, and the next line reads that
    // back and stores both on. The host is told twice, the last time with the final state.
    m_toolbar->setChecked(true);
    m_header->setChecked(true);
}
