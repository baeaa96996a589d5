/*
 * Drives the themes page of the preferences window inside a started program, through its controls,
 * and checks the current theme, the stored themes and the colours painted on screen. A test starts
 * the program, makes the themes it needs, opens the window and then chooses a row, clicks a box or
 * presses a swatch. Answers to dialogs are queued beforehand, because choosing a command row runs
 * its dialog before the call returns. Checks that depend on painting or on deferred deletion wait
 * for the event loop; the others expect their result at once.
 */
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/prefs/PrefsPages.h"
#include "core/prefs/ThemeEditorRows.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/prefswin/PrefsThemesPage.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/prefswin/ThemeColorPopup.h"
#include "gui/prefswin/ThemeSampleCanvas.h"
#include "gui/prefswin/ThemeSwatch.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"
#include "support/LoadedMainWindowStart.h"
#include "support/TempPrefsLocations.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

using Kind = ScriptedDialogs::Kind;
using RowKind = ThemeChooserRows::Kind;

namespace {

// The started program with shortcuts to its themes page. start() has to succeed before openPrefs
// or showPrefs is called, since both go through main.
struct Started : LoadedMainWindowStart
{
    PrefsWindow* openPrefs()
    {
        // A second call gives a second window; the test with a stale delete row relies on that.
        PrefsWindow* prefs = main->preferences()._EditPreferences_Action();
        prefs->GoToPage(PrefsPages::Themes);
        return prefs;
    }
    // The page opened and shown on screen, for the tests that paint or click;
    // null when it never came up.
    PrefsWindow* showPrefs()
    {
        PrefsWindow* prefs = openPrefs();
        prefs->show();
        return QTest::qWaitForWindowExposed(prefs) ? prefs : nullptr;
    }
    // A user theme copied from a built-in one, made current.
    void makeTheme(const QString& name, const QString& from)
    {
        // DuplicateTheme copies the theme that is current, so the source has to be made current
        // first and the copy afterwards.
        app().WindowTheme = from;
        QVERIFY(WindowThemeObject::DuplicateTheme(app(), name));
        app().WindowTheme = name;
    }
    // An empty name stands for the current theme. The reference leads to the stored theme, so
    // writing through it changes what the program shows; it is looked up afresh at each call and
    // follows WindowTheme.
    WindowThemeObject& current() { return *WindowThemeObject::GetTheme(app(), QString()); }
};

// Finds a control by object name and type. A missing one ends the whole run through qFatal, so
// callers can use the result without a null check.
template <typename T> T* find(QWidget* window, const QString& name)
{
    T* child = window->findChild<T*>(name);
    if (!child) {
        qFatal("no control %s", qPrintable(name));
    }
    return child;
}

// The pop-up's rows as "text" for themes and commands and "-" for separators.
QStringList rowsOf(QComboBox* chooser)
{
    QStringList rows;
    for (int i = 0; i < chooser->count(); ++i) {
        // The kind stored with a row tells separators apart, so the result does not depend on what
        // text a separator holds.
        const auto kind = RowKind(chooser->itemData(i, PrefsThemesPage::KindRole).toInt());
        rows << (kind == RowKind::Separator ? QStringLiteral("-") : chooser->itemText(i));
    }
    return rows;
}

// Picks a row as a user would, by its exact text. Choosing the row that is already current has no
// effect, since QComboBox then reports no change.
void choose(QComboBox* chooser, const QString& text)
{
    const int row = chooser->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    chooser->setCurrentIndex(row);
}

// 12 swatches, 5 stripe boxes and 12 labels. A control added to the editing part of the page
// belongs here too, or editingEnabled will not notice it.
const QStringList s_editing = { "SetCategoryBackColor",
                                "SetTitleBackColor",
                                "SetDetailsBackColor",
                                "SetAttBackColor",
                                "SetNoteBackColor",
                                "SetToDoTableBackColor",
                                "SetToDoFieldBackColor",
                                "SetWindowBackColor",
                                "SetWindowHiliteColorInFocus",
                                "SetWindowHiliteColorNotInFocus",
                                "SetFlagColor",
                                "SetSearchHiliteColor",
                                "CategoryAltBackColorCheckbox",
                                "TitleAltBackColorCheckbox",
                                "DetailsAltBackColorCheckbox",
                                "ToDoAltBackColorCheckbox",
                                "AttAltBackColorCheckbox",
                                "Label",
                                "Label1",
                                "Label2",
                                "Label3",
                                "Label4",
                                "Label5",
                                "Label6",
                                "Label7",
                                "Label8",
                                "Label9",
                                "Label10",
                                "Label11" };

// Whether all 29 editing controls are enabled (1), all disabled (0), or mixed (-1).
int editingEnabled(PrefsWindow* prefs)
{
    int enabled = 0;
    for (const QString& name : s_editing) {
        enabled += find<QWidget>(prefs, name)->isEnabled() ? 1 : 0;
    }
    // With 29 controls, a count of 29 gives 1, none gives 0, and a count such as 12 gives -1,
    // which matches neither expected state.
    return enabled == 0 ? 0 : enabled == s_editing.size() ? 1 : -1;
}

// Reads a row's background near its right edge, away from text that starts at the left. The row
// must be scrolled into view, and list coordinates match image pixels only at a device pixel ratio
// of 1.
QColor pixelOfRow(QListWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    const QImage image = list->viewport()->grab().toImage();
    return image.pixelColor(rect.right() - 2, rect.center().y());
}

QImage face(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Black shows through wherever the swatch paints nothing, which the case without a ramp relies
    // on.
    image.fill(Qt::black);
    QPainter g(&image);
    ThemeSwatch::ColorButtonPaintEvent(g, QSize(width, height), colour);
    return image;
}

// Sends a left-button event straight to the widget and returns once it is handled. On release no
// button counts as held any more, hence the different button state.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    QMouseEvent event(type,
                      pos,
                      target->mapToGlobal(pos),
                      Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses a swatch and waits for its pop-up.
ColorPickerWindow* pressSwatch(PrefsWindow* prefs, const char* name)
{
    auto* swatch = find<ThemeSwatch>(prefs, QLatin1String(name));
    // A press without a release: the pop-up opens while the button is down, and releaseOnRow later
    // lets go over a row. (10, 10) lies inside the 55 by 22 swatch.
    QTest::mousePress(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ColorPickerWindow* picker = prefs->findChild<PrefsThemesPage*>()->colourPopup().picker();
    // The result is null both when no pop-up opened and when it did not reach the screen in time.
    if (picker && !QTest::qWaitForWindowExposed(picker)) {
        return nullptr;
    }
    return picker;
}

// Points at a pop-up row and releases the button over it.
void releaseOnRow(ColorPickerWindow* picker, int row)
{
    QTableWidget* list = picker->PopupListBox();
    // Aims at the middle of the row's height, in the coordinates of the list's viewport.
    const QPoint at(60, list->rowViewportPosition(row) + list->rowHeight(row) / 2);
    sendMouse(list->viewport(), QEvent::MouseMove, at);
    sendMouse(list->viewport(), QEvent::MouseButtonRelease, at);
}

} // namespace

class TestPrefsThemes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooserWithUserThemes();
    void chooserWithBuiltInsOnly();
    void refusedNames_data();
    void refusedNames();
    void newThemeCopiesTheCurrentOne();
    void emptyNameGivesStandard();
    void deleteAndSetDefaultsEndAtStandard_data();
    void deleteAndSetDefaultsEndAtStandard();
    void staleDeleteRowKeepsTheBuiltIns();
    void swatchLabelsShowWhole();
    void swatchFace_data();
    void swatchFace();
    void swatchesRepaintWhenAThemeBecomesCurrent();
    void popUpRowsAndPlace();
    void popUpTakesAnotherColour();
    void popUpChangesNothing_data();
    void popUpChangesNothing();
    void popUpTicksTheSharedColour();
    void stripesOfABuiltInTheme();
    void stripeBoxWritesTheFlag();
    void categoryStripes();
    void samplesInTheCurrentTheme();
    void threeDThemeSamplesUseTheGradient();
    void choosingRepaintsTheWindows();
    void userThemeSurvivesARestart();
};

// With user themes present, they form a group of their own between two separators, in the order
// they were made: Work before Night, not alphabetically. The delete command shows because a user
// theme is current.
void TestPrefsThemes::chooserWithUserThemes()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Dark"));
    s.makeTheme(QStringLiteral("Night"), QStringLiteral("Built-in Light"));
    PrefsWindow* prefs = s.openPrefs();
    auto* chooser = find<QComboBox>(prefs, "ThemeName");
    QCOMPARE(rowsOf(chooser),
             QStringList({ "Built-in Standard",
                           "Built-in Cool",
                           "Built-in Dark",
                           "Built-in Light",
                           "Built-in Classic",
                           "-",
                           "Work",
                           "Night",
                           "-",
                           "Create New Theme...",
                           "Delete this Theme..." }));
    QCOMPARE(chooser->currentText(), QStringLiteral("Night"));
    // The content is 589 pixels high with a user theme current and 401 with a built-in one; the
    // height changes together with the state of the editing controls.
    QCOMPARE(prefs->contentHeight(), 589);
    QCOMPARE(editingEnabled(prefs), 1);
    QVERIFY(chooser->isEnabled());
    // PushButton6 is the button that the later Set Defaults case clicks.
    QVERIFY(find<QPushButton>(prefs, "PushButton6")->isEnabled());
    prefs->close();
}

// Each swatch's caption shows whole, colon and all, before its swatch; the
// swatches and the stripe boxes are named for a screen reader.
void TestPrefsThemes::swatchLabelsShowWhole()
{
    Started s;
    QVERIFY(s.start());
    // The page has to be on screen here, because the checks compare real widths and positions
    // after layout.
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    for (const ThemeEditorRows::Swatch& row : ThemeEditorRows::swatches()) {
        auto* caption = find<QLabel>(prefs, QLatin1String(row.label));
        auto* swatch = find<QWidget>(prefs, QLatin1String(row.name));
        QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(), row.label);
        QVERIFY2(caption->geometry().right() < swatch->x(), row.label);
        // The swatch borrows its spoken name from its row in the colour pop-up, so the two must
        // stay in step.
        QCOMPARE(swatch->accessibleName(), QLatin1String(row.popUpRow));
    }
    QCOMPARE(find<QCheckBox>(prefs, "AttAltBackColorCheckbox")->accessibleName(),
             QStringLiteral("Use White Stripes in the Attachments Table"));
    prefs->close();
}

void TestPrefsThemes::chooserWithBuiltInsOnly()
{
    Started s;
    QVERIFY(s.start());
    s.app().WindowTheme = QStringLiteral("Built-in Light");
    // Without user themes there is a single separator, and the delete command is left out because
    // a built-in theme cannot be removed.
    const QStringList rows { "Built-in Standard",  "Built-in Cool",    "Built-in Dark",
                             "Built-in Light",     "Built-in Classic", "-",
                             "Create New Theme..." };
    PrefsWindow* prefs = s.openPrefs();
    auto* chooser = find<QComboBox>(prefs, "ThemeName");
    QCOMPARE(rowsOf(chooser), rows);
    QCOMPARE(chooser->currentIndex(), 3);
    QCOMPARE(prefs->contentHeight(), 401);
    QCOMPARE(editingEnabled(prefs), 0);

    // The order stays through a choice, a closing and the next opening.
    choose(chooser, QStringLiteral("Built-in Cool"));
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Cool"));
    QCOMPARE(rowsOf(chooser), rows);
    QCOMPARE(chooser->currentText(), QStringLiteral("Built-in Cool"));
    QCOMPARE(prefs->contentHeight(), 401);
    // The pointer clears itself when the window is destroyed. That happens some time after
    // close(), so the next line waits for it before a fresh window is opened.
    const QPointer<PrefsWindow> closed(prefs);
    prefs->close();
    QTRY_VERIFY(!closed);
    s.app().WindowTheme = QStringLiteral("Built-in Classic");
    prefs = s.openPrefs();
    chooser = find<QComboBox>(prefs, "ThemeName");
    QCOMPARE(rowsOf(chooser), rows);
    QCOMPARE(chooser->currentText(), QStringLiteral("Built-in Classic"));
    prefs->close();
}

// Names are refused without regard to case, as the lower-case rows show. The command texts are
// refused as well, since a theme with such a name would look like a command in the chooser.
void TestPrefsThemes::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a vertical bar") << "a|b";
    QTest::newRow("a built-in name in another case") << "built-in standard";
    QTest::newRow("the create command") << "Create New Theme...";
    QTest::newRow("the delete command") << "delete this theme...";
}

void TestPrefsThemes::refusedNames()
{
    QFETCH(QString, name);
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    const int themes = int(s.app().WindowThemes.size());
    s.dialogs().answer(Kind::Text, name);
    // A refused name leads to a second question, so a second answer has to be queued; nullopt
    // stands for Cancel and ends the asking.
    s.dialogs().answer(Kind::Text, std::nullopt);
    choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Create New Theme..."));

    QVERIFY(s.dialogs().allAnswersUsed());
    const QList<TextRequest>& asked = s.dialogs().textRequests;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).label, QStringLiteral("Enter the name of your new theme."));
    QCOMPARE(asked.at(1).label,
             QStringLiteral("That name already exists or it includs a pipe (|).  Please try again."));
    QVERIFY(asked.at(1).text.isEmpty());
    QCOMPARE(int(s.app().WindowThemes.size()), themes);
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Standard"));
    // The command row must not stay selected after a cancel: the chooser goes back to the theme in
    // use.
    QCOMPARE(find<QComboBox>(prefs, "ThemeName")->currentText(), QStringLiteral("Built-in Standard"));
    prefs->close();
}

void TestPrefsThemes::newThemeCopiesTheCurrentOne()
{
    Started s;
    QVERIFY(s.start());
    s.app().WindowTheme = QStringLiteral("Built-in Dark");
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(prefs->contentHeight(), 401);
    s.dialogs().answer(Kind::Text, QStringLiteral("Evening"));
    auto* chooser = find<QComboBox>(prefs, "ThemeName");
    choose(chooser, QStringLiteral("Create New Theme..."));

    QCOMPARE(s.app().WindowTheme, QStringLiteral("Evening"));
    const WindowThemeObject& evening = s.app().WindowThemes.last();
    QCOMPARE(evening.Name, QStringLiteral("Evening"));
    WindowThemeObject dark = *WindowThemeObject::GetTheme(s.app(), QStringLiteral("Built-in Dark"));
    // The copy should differ from its source in name alone. Giving a separate copy of the dark
    // theme the new name lets one comparison cover the remaining properties.
    dark.Name = evening.Name;
    QCOMPARE(evening, dark);
    QCOMPARE(chooser->currentText(), QStringLiteral("Evening"));
    QCOMPARE(rowsOf(chooser).last(), QStringLiteral("Delete this Theme..."));
    // The page grows from 401 to 589 in the open window, without being opened again.
    QCOMPARE(prefs->contentHeight(), 589);
    QCOMPARE(editingEnabled(prefs), 1);
    prefs->close();
}

// An empty name is an answer, not a cancel. It creates nothing, yet makes Built-in Standard
// current, even though Classic was current before.
void TestPrefsThemes::emptyNameGivesStandard()
{
    Started s;
    QVERIFY(s.start());
    s.app().WindowTheme = QStringLiteral("Built-in Classic");
    PrefsWindow* prefs = s.openPrefs();
    const int themes = int(s.app().WindowThemes.size());
    s.dialogs().answer(Kind::Text, QString());
    choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Create New Theme..."));
    QCOMPARE(int(s.app().WindowThemes.size()), themes);
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Standard"));
    QCOMPARE(find<QComboBox>(prefs, "ThemeName")->currentIndex(), 0);
    prefs->close();
}

void TestPrefsThemes::deleteAndSetDefaultsEndAtStandard_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("Delete this Theme...") << true;
    QTest::newRow("Set Defaults") << false;
}

void TestPrefsThemes::deleteAndSetDefaultsEndAtStandard()
{
    QFETCH(bool, deleting);
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Evening"), QStringLiteral("Built-in Dark"));
    PrefsWindow* prefs = s.openPrefs();
    QCOMPARE(prefs->contentHeight(), 589);
    auto* chooser = find<QComboBox>(prefs, "ThemeName");
    if (deleting) {
        choose(chooser, QStringLiteral("Delete this Theme..."));
    } else {
        find<QPushButton>(prefs, "PushButton6")->click();
    }
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Standard"));
    QCOMPARE(chooser->currentIndex(), 0);
    // The delete command depends on the current theme, not on whether user themes exist: after Set
    // Defaults it is gone although Evening is still listed.
    QVERIFY(!rowsOf(chooser).contains(QStringLiteral("Delete this Theme...")));
    QCOMPARE(rowsOf(chooser).contains(QStringLiteral("Evening")), !deleting);
    // The filter 1 asks for the user themes and -1 for the built-in ones. Deleting leaves 0 user
    // themes, Set Defaults leaves 1, and the five built-in themes stay either way.
    QCOMPARE(WindowThemeObject::GetThemeNames(s.app(), 1).size(), deleting ? 0 : 1);
    QCOMPARE(WindowThemeObject::GetThemeNames(s.app(), -1).size(), 5);
    QCOMPARE(prefs->contentHeight(), 401);
    QCOMPARE(editingEnabled(prefs), 0);
    prefs->close();
}

// Two windows: one deletes the theme the other still shows; the other's
// delete row then finds a built-in theme current and removes nothing.
void TestPrefsThemes::staleDeleteRowKeepsTheBuiltIns()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Night"), QStringLiteral("Built-in Light"));
    PrefsWindow* first = s.openPrefs();
    PrefsWindow* second = s.openPrefs();
    choose(find<QComboBox>(second, "ThemeName"), QStringLiteral("Delete this Theme..."));
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Standard"));
    // The first window is not refreshed by what the second one did, so it still shows Night and
    // its delete command.
    auto* stale = find<QComboBox>(first, "ThemeName");
    QCOMPARE(stale->currentText(), QStringLiteral("Night"));
    choose(stale, QStringLiteral("Delete this Theme..."));
    // This is the order in which the themes are stored; the chooser lists the same five in another
    // order, with Cool second.
    QCOMPARE(
        WindowThemeObject::GetThemeNames(s.app(), -1),
        QStringList({ "Built-in Standard", "Built-in Dark", "Built-in Light", "Built-in Cool", "Built-in Classic" }));
    QCOMPARE(s.app().WindowTheme, QStringLiteral("Built-in Standard"));
    QCOMPARE(stale->currentIndex(), 0);
    QVERIFY(!rowsOf(stale).contains(QStringLiteral("Night")));
    first->close();
    second->close();
}

// The steps equal 45 divided by the height in whole numbers: 45 / 22 = 2, 45 / 45 = 1 and 45 / 46
// = 0.
void TestPrefsThemes::swatchFace_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("step");
    QTest::newRow("the page's 22-pixel swatch") << 22 << 2;
    QTest::newRow("45 pixels step by 1") << 45 << 1;
    QTest::newRow("above 45 pixels no ramp") << 46 << 0;
}

void TestPrefsThemes::swatchFace()
{
    QFETCH(int, height);
    QFETCH(int, step);
    const QColor colour(0x12, 0x80, 0xEE);
    const int width = 55;
    const QImage image = face(width, height, colour);
    // The ramp shows left of the patch, inside the frame.
    for (int y = 1; y < height - 1; ++y) {
        // The ramp starts at 255 in row 1 and darkens by the step in each row. At height 22, row
        // 11 is 255 - 2 * 10 = 235. With step 0 no ramp is painted and the black of the test image
        // remains.
        const QColor expected = step == 0
            ? QColor(Qt::black)
            : QColor::fromRgb(255 - step * (y - 1), 255 - step * (y - 1), 255 - step * (y - 1));
        QCOMPARE(image.pixelColor(3, y), expected);
        // Columns 3 and 51 lie between the outer frame, at 0 and 54, and the patch, which covers 8
        // to 46.
        QCOMPARE(image.pixelColor(width - 4, y), expected);
    }
    // The frame round the whole swatch.
    for (int x = 0; x < width; ++x) {
        QCOMPARE(image.pixelColor(x, 0), QColor(230, 230, 230));
        QCOMPARE(image.pixelColor(x, height - 1), QColor(230, 230, 230));
    }
    for (int y = 0; y < height; ++y) {
        QCOMPARE(image.pixelColor(0, y), QColor(230, 230, 230));
        QCOMPARE(image.pixelColor(width - 1, y), QColor(230, 230, 230));
    }
    // The patch of width - 16 by height - 8 at (8, 4), framed in grey 60.
    const QRect patch(8, 4, width - 16, height - 8);
    QCOMPARE(patch.size(), QSize(39, height - 8));
    for (int y = patch.top(); y <= patch.bottom(); ++y) {
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const bool edge = x == patch.left() || x == patch.right() || y == patch.top() || y == patch.bottom();
            QCOMPARE(image.pixelColor(x, y), edge ? QColor(60, 60, 60) : colour);
        }
    }
    // The pixels just outside two corners of the patch must not have the frame's grey, which
    // catches a patch drawn one pixel too large.
    QVERIFY(image.pixelColor(patch.left() - 1, patch.top()) != QColor(60, 60, 60));
    QVERIFY(image.pixelColor(patch.right() + 1, patch.bottom() + 1) != QColor(60, 60, 60));
}

void TestPrefsThemes::swatchesRepaintWhenAThemeBecomesCurrent()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Dark"));
    // Written while Work is current; the next makeTheme moves on to Night, so the two themes end
    // up with different flag colours.
    s.current().FlagColor = QColor(1, 2, 3);
    s.makeTheme(QStringLiteral("Night"), QStringLiteral("Built-in Light"));
    s.current().FlagColor = QColor(200, 100, 50);
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    auto* swatch = find<ThemeSwatch>(prefs, "SetFlagColor");
    QCOMPARE(swatch->size(), QSize(55, 22));
    // (20, 10) falls inside the coloured patch, which covers x from 8 to 46 and y from 4 to 17 at
    // this size.
    QTRY_COMPARE(swatch->grab().toImage().pixelColor(20, 10), QColor(200, 100, 50));
    choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Work"));
    QTRY_COMPARE(swatch->grab().toImage().pixelColor(20, 10), QColor(1, 2, 3));
    prefs->close();
}

void TestPrefsThemes::popUpRowsAndPlace()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    // A colour of its own for the flag makes it possible to tell its entry from the others in the
    // list below.
    s.current().FlagColor = QColor(0xAB, 0xCD, 0xEF);
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    ColorPickerWindow* picker = pressSwatch(prefs, "SetFlagColor");
    QVERIFY(picker);
    QCOMPARE(picker->windowTitle(), QStringLiteral("Choose a Color"));
    QCOMPARE(picker->MenuItems,
             QStringLiteral("Category Color,Title Color,Details Color,Attachments Color,Note Color,To-Do Color,"
                            "To-Do Field Color,Window Color,In-Focus Selection Color,Non-Focus Selection Color,"
                            "Flag Color,Search Color,,Other..."));
    // split keeps empty parts, so the separator holds its place at index 12 and the colours line
    // up with the menu rows. Index 10 is the flag, and the last entry, for Other..., repeats the
    // colour of the pressed swatch.
    const QStringList hex = picker->HexColors.split(QLatin1Char(','));
    QCOMPARE(hex.size(), 14);
    QCOMPARE(hex.at(10), QStringLiteral("#ABCDEF"));
    QCOMPARE(hex.at(11), QStringLiteral("#00CF00"));
    QVERIFY(hex.at(12).isEmpty());
    QCOMPARE(hex.last(), QStringLiteral("#ABCDEF"));
    QCOMPARE(picker->rowCount(), 14);
    QCOMPARE(picker->SelColor, QColor(0xAB, 0xCD, 0xEF));
    QTableWidget* list = picker->PopupListBox();
    QCOMPARE(picker->height(), list->rowHeight(0) * 14 + 10);
    // At the swatch's top and mid-width, (510 + 27, 478) in the window's
    // content, unless that would cross the screen's edge: then moved in
    // just far enough to lie whole on the screen.
    const QPoint corner = prefs->centralWidget()->mapFromGlobal(picker->geometry().topLeft());
    const QRect screen = picker->screen()->availableGeometry();
    // 537 is the swatch's left edge, 510, plus half its width of 55 rounded down. The frame's size
    // is used, so that the title bar counts towards fitting the screen.
    const QRect wanted(prefs->centralWidget()->mapToGlobal(QPoint(537, 478)), picker->frameGeometry().size());
    QVERIFY(screen.contains(picker->frameGeometry()));
    if (screen.contains(wanted)) {
        QCOMPARE(corner, QPoint(537, 478));
    } else {
        // Moving in from the right or the bottom can only lower the coordinates, and touching one
        // of those edges shows that it was moved no further than needed.
        QVERIFY(corner.x() <= 537 && corner.y() <= 478);
        QVERIFY(picker->frameGeometry().right() == screen.right()
                || picker->frameGeometry().bottom() == screen.bottom());
    }
    QVERIFY(picker->isModal());
    // The modal pop-up has to go first, before the window beneath it is closed.
    picker->reject();
    prefs->close();
}

void TestPrefsThemes::popUpTakesAnotherColour()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    const QColor search = s.current().SearchHiliteColor;
    // The two colours must differ beforehand, or taking one for the other would prove nothing.
    QVERIFY(s.current().FlagColor != search);
    ColorPickerWindow* picker = pressSwatch(prefs, "SetFlagColor");
    QVERIFY(picker);
    QCOMPARE(picker->nameAt(11), QStringLiteral("Search Color"));
    releaseOnRow(picker, 11);
    // The picker goes away through the event loop after the release, so the test waits for it
    // before reading the theme.
    QTRY_VERIFY(!prefs->findChild<PrefsThemesPage*>()->colourPopup().picker());
    QCOMPARE(s.current().FlagColor, search);
    // Taking a colour copies it; the property it came from stays as it was.
    QCOMPARE(s.current().SearchHiliteColor, search);
    // The swatch shows its new colour at once.
    QCOMPARE(find<ThemeSwatch>(prefs, "SetFlagColor")->grab().toImage().pixelColor(20, 10), search);
    prefs->close();
}

void TestPrefsThemes::popUpChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("Other... cancelled") << "other";
    QTest::newRow("release on the separator") << "separator";
}

void TestPrefsThemes::popUpChangesNothing()
{
    QFETCH(QString, how);
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Cool"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    // A full copy, not a reference, so the comparison at the end covers the whole theme and not
    // just the note colour.
    const WindowThemeObject before = s.current();
    ColorPickerWindow* picker = pressSwatch(prefs, "SetNoteBackColor");
    QVERIFY(picker);
    auto* list = prefs->findChild<QListWidget*>(QStringLiteral("CategoryTableBackColorListbox"));
    list->clearSelection();
    if (how == QLatin1String("close")) {
        picker->close();
    } else if (how == QLatin1String("other")) {
        releaseOnRow(picker, 13);
        QColorDialog* system = picker->colorDialog();
        QVERIFY(system);
        QCOMPARE(system->windowTitle(), QStringLiteral("Select a Color"));
        QCOMPARE(system->currentColor(), before.NoteFieldBackColor);
        // A colour tried out in the system dialog must not reach the theme when the dialog is then
        // cancelled.
        system->setCurrentColor(QColor(1, 1, 1));
        system->reject();
    } else {
        // Row 12 is the separator, so releasing there closes the pop-up without taking a colour.
        releaseOnRow(picker, 12);
    }
    QTRY_VERIFY(!prefs->findChild<PrefsThemesPage*>()->colourPopup().picker());
    QCOMPARE(s.current(), before);
    // The samples are refilled all the same.
    QCOMPARE(list->currentRow(), 1);
    prefs->close();
}

void TestPrefsThemes::popUpTicksTheSharedColour()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    // Standard shares #DFE5F1 among category, title, details, to-do and window.
    ColorPickerWindow* picker = pressSwatch(prefs, "SetTitleBackColor");
    QVERIFY(picker);
    QList<int> ticked;
    for (int row = 0; row < picker->rowCount(); ++row) {
        if (picker->showsCheckMark(row)) {
            ticked << row;
        }
    }
    // Rows are ticked by colour, not by the swatch pressed: Title was pressed, yet the four others
    // with the same colour are ticked as well. Row 13, Other..., carries that colour too but has
    // no tick.
    QCOMPARE(ticked, QList<int>({ 0, 1, 2, 5, 7 }));
    QCOMPARE(picker->colorTextAt(13), QStringLiteral("#DFE5F1"));
    picker->reject();
    prefs->close();
}

void TestPrefsThemes::stripesOfABuiltInTheme()
{
    Started s;
    QVERIFY(s.start());
    PrefsWindow* prefs = s.openPrefs();
    const QMap<QString, bool> ticked = { { "CategoryAltBackColorCheckbox", false },
                                         { "TitleAltBackColorCheckbox", false },
                                         { "DetailsAltBackColorCheckbox", true },
                                         { "AttAltBackColorCheckbox", false },
                                         { "ToDoAltBackColorCheckbox", true } };
    for (auto it = ticked.begin(); it != ticked.end(); ++it) {
        auto* box = find<QCheckBox>(prefs, it.key());
        QCOMPARE(box->text(), QStringLiteral("Use White Stripes"));
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->isChecked(), it.value());
        // A value set on a built-in theme's box is put back.
        box->setChecked(!it.value());
        QCOMPARE(box->isChecked(), it.value());
    }
    // The stored theme must be unchanged too, not merely the box.
    QCOMPARE(WindowThemeObject::GetTheme(s.app(), QStringLiteral("Built-in Standard"))->ToDoAltBackColor, true);
    QCOMPARE(WindowThemeObject::GetTheme(s.app(), QStringLiteral("Built-in Standard"))->CategoryAltBackColor, false);
    prefs->close();
}

void TestPrefsThemes::stripeBoxWritesTheFlag()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    auto* list = find<QListWidget>(prefs, "ToDoTableBackColorListbox");
    QCOMPARE(list->count(), 3);
    // Nothing is selected in this list, so row 1 shows its stripe and not a highlight.
    QVERIFY(list->selectedItems().isEmpty());
    // The copied theme starts with to-do stripes on, hence the white odd row.
    QTRY_COMPARE(pixelOfRow(list, 1), QColor(Qt::white));
    auto* box = find<QCheckBox>(prefs, "ToDoAltBackColorCheckbox");
    QVERIFY(box->isEnabled());
    QVERIFY(box->isChecked());
    box->click();
    QCOMPARE(s.current().ToDoAltBackColor, false);
    // With the stripes off, row 1 takes the same table colour as row 0.
    QTRY_COMPARE(pixelOfRow(list, 1), s.current().ToDoTableBackColor);
    QCOMPARE(pixelOfRow(list, 0), s.current().ToDoTableBackColor);
    prefs->close();
}

void TestPrefsThemes::categoryStripes()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    // Standard has no category stripes, so one click on its copy turns them on.
    find<QCheckBox>(prefs, "CategoryAltBackColorCheckbox")->click();
    QVERIFY(s.current().CategoryAltBackColor);
    auto* list = find<QListWidget>(prefs, "CategoryTableBackColorListbox");
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->currentRow(), 1);
    list->scrollToTop();
    const QColor table = s.current().CategoryTableBackColor;
    const int visible = list->viewport()->height();
    // Row 1 is left out because it is selected and shows the highlight; it is checked separately
    // at the end.
    for (int row : { 0, 2, 3, 4, 5, 7, 9 }) {
        // A row below the visible part is not in the grabbed image, so it is scrolled into view
        // before its pixel is read.
        if (list->visualItemRect(list->item(row)).bottom() >= visible) {
            list->scrollToItem(list->item(row));
        }
        // Counting starts at 0, so odd rows are the white ones: row 3 is white and row 4 has the
        // table colour.
        QTRY_COMPARE(pixelOfRow(list, row), row % 2 == 1 ? QColor(Qt::white) : table);
    }
    list->scrollToTop();
    // The selected row keeps the highlight, out of focus.
    QTRY_COMPARE(pixelOfRow(list, 1), s.current().WindowHiliteColorNotInFocus);
    QVERIFY(list->item(1)->isSelected());
    prefs->close();
}

void TestPrefsThemes::samplesInTheCurrentTheme()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    // Three different colours, so that a sample painted from the wrong property is caught.
    s.current().WindowBackColor = QColor(10, 20, 30);
    s.current().NoteFieldBackColor = QColor(40, 50, 60);
    s.current().ToDoStringBackColor = QColor(70, 80, 90);
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    const struct
    {
        const char* name;
        QColor colour;
        // Heights at which the sample's lines of text stand, measured from the top of the canvas.
        QList<int> baselines;
    } canvases[] = { { "BackdropCanvas", QColor(10, 20, 30), { 20, 35, 50, 65 } },
                     { "NoteFieldCanvas", QColor(40, 50, 60), { 20, 30 } },
                     { "ToDoStringCanvas", QColor(70, 80, 90), { 20, 30 } } };
    for (const auto& canvas : canvases) {
        auto* sample = find<ThemeSampleCanvas>(prefs, canvas.name);
        QCOMPARE(sample->baselines(), canvas.baselines);
        // The top right corner, well above the first baseline at 20, shows plain background.
        QTRY_COMPARE(sample->grab().toImage().pixelColor(sample->width() - 2, 2), canvas.colour);
    }
    // The header's status line lies below its canvas.
    QCOMPARE(find<ThemeSampleCanvas>(prefs, "BackdropCanvas")->height(), 56);
    QVERIFY(!find<QLabel>(prefs, "Canvas1")->pixmap().isNull());
    // Another theme shows at once.
    choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Built-in Classic"));
    QTRY_COMPARE(find<ThemeSampleCanvas>(prefs, "NoteFieldCanvas")->grab().toImage().pixelColor(160, 2),
                 QColor(255, 255, 255));
    QTRY_COMPARE(find<ThemeSampleCanvas>(prefs, "BackdropCanvas")->grab().toImage().pixelColor(160, 2),
                 QColor(0xEC, 0xF0, 0xFF));
    prefs->close();
}

// The theme is a plain copy of Standard in everything but its name, so the name 3D alone brings
// the gradient.
void TestPrefsThemes::threeDThemeSamplesUseTheGradient()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("3D"), QStringLiteral("Built-in Standard"));
    PrefsWindow* prefs = s.showPrefs();
    QVERIFY(prefs);
    auto* list = find<QListWidget>(prefs, "TitleTableBackColorListbox");
    // The row is drawn differently with and without the keyboard focus, so the list must really
    // have it before its pixels are read.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    const QRect row = list->visualItemRect(list->item(1));
    // The gradient runs down the row: 3 pixels below its top the colour has to be step 3 of the
    // gradient.
    QTRY_COMPARE(list->viewport()->grab().toImage().pixelColor(row.right() - 2, row.top() + 3),
                 BrowserCellLook::gradientColor(3, false));
    prefs->close();
}

void TestPrefsThemes::choosingRepaintsTheWindows()
{
    Started s;
    QVERIFY(s.start());
    s.makeTheme(QStringLiteral("Work"), QStringLiteral("Built-in Standard"));
    s.current().WindowBackColor = QColor(11, 22, 33);
    s.current().NoteFieldBackColor = QColor(44, 55, 66);
    s.current().ToDoStringBackColor = QColor(77, 88, 99);
    // Going back to Standard before the windows open means that the new colours can reach them
    // only through the choice made below.
    s.app().WindowTheme = QStringLiteral("Built-in Standard");
    QList<NoteWindow*> notes;
    for (int i = 0; i < 2; ++i) {
        NoteWindow* note = s.main->noteWindows().NewNote_Preface();
        note->show();
        notes << note;
    }
    PrefsWindow* prefs = s.openPrefs();
    choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Work"));

    // The checks follow without waiting, so the choice must have updated the open windows before
    // it returns.
    QCOMPARE(s.main->centralWidget()->palette().color(QPalette::Window), QColor(11, 22, 33));
    QCOMPARE(s.main->controls().theCategoryDisplay->palette().color(QPalette::Base), QColor(11, 22, 33));
    for (NoteWindow* note : notes) {
        QCOMPARE(note->centralWidget()->palette().color(QPalette::Window), QColor(11, 22, 33));
        QCOMPARE(note->controls().theNotes->palette().color(QPalette::Base), QColor(44, 55, 66));
        QCOMPARE(find<QTextEdit>(note, "ToDoString")->palette().color(QPalette::Base), QColor(77, 88, 99));
    }
    prefs->close();
    for (NoteWindow* note : notes) {
        note->close();
    }
}

void TestPrefsThemes::userThemeSurvivesARestart()
{
    // The name holds characters that have a meaning in markup, so saving and reading it back must
    // not alter it.
    const QString name = QStringLiteral("<Work & Play>");
    const QColor window(0x21, 0x43, 0x65);
    const QColor noteField(0x87, 0xA9, 0xCB);
    // Kept outside both blocks, because it carries the folders from the first program to the
    // second. The blocks see to it that the first is gone before the second starts.
    PrefsLocations places;
    {
        Started s;
        QVERIFY(s.start());
        PrefsWindow* prefs = s.openPrefs();
        s.dialogs().answer(Kind::Text, name);
        choose(find<QComboBox>(prefs, "ThemeName"), QStringLiteral("Create New Theme..."));
        QCOMPARE(s.app().WindowTheme, name);
        // The empty name at the end means the current theme, the one just created.
        QVERIFY(WindowThemeObject::SetProperty(s.app(), QStringLiteral("WindowBackColor"), window, QString()));
        QVERIFY(WindowThemeObject::SetProperty(s.app(), QStringLiteral("NoteFieldBackColor"), noteField, QString()));
        find<QCheckBox>(prefs, "ToDoAltBackColorCheckbox")->click();
        QCOMPARE(s.current().ToDoAltBackColor, false);
        prefs->close();
        QVERIFY(s.app().savePreferences());
        places = s.scratch.places.places;
        // The next start reads the same home; it is removed at the end.
        s.scratch.places.dir.setAutoRemove(false);
    }
    {
        Started next;
        // The locations must be in place before start(), which is when the saved preferences are
        // read.
        next.app().prefsLocations = places;
        QVERIFY(next.start());
        QCOMPARE(next.app().WindowTheme, name);
        const WindowThemeObject& theme = next.current();
        QCOMPARE(theme.Name, name);
        QCOMPARE(theme.WindowBackColor, window);
        QCOMPARE(theme.NoteFieldBackColor, noteField);
        QCOMPARE(theme.ToDoAltBackColor, false);
        // The main window comes up in the restored theme by itself; no theme is chosen in this
        // second run.
        QCOMPARE(next.main->centralWidget()->palette().color(QPalette::Window), window);
        NoteWindow* note = next.main->noteWindows().NewNote_Preface();
        note->show();
        QCOMPARE(note->controls().theNotes->palette().color(QPalette::Base), noteField);
        note->close();
    }
    // Automatic removal was switched off above, so the folder has to be deleted by hand.
    QDir(places.userHomeFolder).removeRecursively();
}

QTEST_MAIN(TestPrefsThemes)
#include "tst_prefsthemes.moc"
