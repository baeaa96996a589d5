/*
 * Drives PreviewHiding through hiding and showing either side of the window, and checks what it
 * leaves in AppSettings and what it asks of its view. The view is a recorder that turns requests
 * into strings, so the tests can compare the order of calls as well as the final state. Both work
 * on the same settings object: PreviewHiding changes it and the recorder reads it while a layout
 * is requested, which shows whether the share and the preview flag were updated before that
 * layout.
 */
#include "core/app/AppSettings.h"
#include "core/mainwin/PaneLayout.h"
#include "core/mainwin/PreviewHiding.h"
#include "core/mainwin/PreviewHidingView.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Records every call in order; geometry comes from a few fixed places.
class RecordingView : public PreviewHidingView
{
public:
    explicit RecordingView(const AppSettings& settings)
        : m_settings(settings)
    {
    }

    void setControlVisible(const QString& name, bool visible) override
    {
        calls << QStringLiteral("%1 %2").arg(visible ? "show" : "hide", name);
    }
    void setControlLeft(const QString& name, int left) override
    {
        calls << QStringLiteral("left %1 %2").arg(name).arg(left);
        // Kept as a number beside the call list, so that a test can compare the final position
        // without parsing strings.
        if (name == QLatin1String("LeftThumbCanvas")) {
            splitterLeft = left;
        }
    }
    QRect controlGeometry(const QString& name) const override
    {
        // Left edge plus width, 215 + 54 = 269, is the splitter position expected for the 700 px
        // window. Other controls get a null rectangle.
        return name == QLatin1String("theStatus2") ? QRect(215, 87, 54, 20) : QRect();
    }
    int windowWidth() const override { return width; }
    void setWindowWidth(int w) override
    {
        calls << QStringLiteral("width %1").arg(w);
        // Stored as well as logged, so a windowWidth() call later in the same command sees the
        // widened window.
        width = w;
    }
    void ResizeWindowItems(int mode) override
    {
        // The layout sees the share and the preview flag as they are now.
        calls << QStringLiteral("layout %1 share %2 preview %3")
                     .arg(mode)
                     .arg(m_settings.NoteWidth)
                     .arg(m_settings.HiddenPreview ? "hidden" : "shown");
    }
    void setMenuItemText(const QString& item, const QString& text) override
    {
        calls << QStringLiteral("text %1 %2").arg(item, text);
        texts.insert(item, text);
    }
    void reshowCurrentNote() override { calls << QStringLiteral("reshow"); }

    QStringList calls;
    QHash<QString, QString> texts;
    int width = 900;
    int splitterLeft = 348;

private:
    // A reference, not a copy: ResizeWindowItems has to see changes made after construction, so
    // the settings must outlive the view.
    const AppSettings& m_settings;
};

enum Command
{
    HidePreview,
    ShowPreview,
    HideDetails,
    ShowDetails
};

using State = PreviewHiding::State;

} // namespace

// Lets the test table store the enum in a QVariant. The macro specializes a Qt template and
// therefore has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(PreviewHiding::State)

class TestPreviewHiding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest pairs a slot with the one of the same name plus "_data" and runs it once per row, so
    // the two names must be changed together.
    void transitions_data();
    void transitions();
    void hidePreviewSteps();
    void showPreviewWidensNarrowWindow_data();
    void showPreviewWidensNarrowWindow();
    void hideDetailsSteps();
    void hideDetailsTwiceKeepsShare();
    void showDetailsWithoutRecordedShare();
    void storedShareOfOneOpensWithBrowser();
};

void TestPreviewHiding::transitions_data()
{
    QTest::addColumn<State>("from");
    QTest::addColumn<QList<Command>>("commands");
    QTest::addColumn<State>("to");
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("previewText");
    QTest::addColumn<QString>("detailsText");

    const QList<Command> hideDetails { HideDetails };
    // clang-format off
    QTest::newRow("hide the preview") << State::BothShown << QList<Command>{HidePreview}
        << State::PreviewHidden << 0.35 << "Show Preview Pane" << "";
    // Hiding the preview leaves the share alone, so 0.35 holds throughout; hiding the details is
    // what sets it to 1.0.
    QTest::newRow("show the preview") << State::BothShown << QList<Command>{HidePreview, ShowPreview}
        << State::BothShown << 0.35 << "Hide Preview Pane" << "";
    QTest::newRow("hide the details") << State::BothShown << hideDetails
        << State::DetailsHidden << 1.0 << "" << "Show Details";
    QTest::newRow("show the details again") << State::BothShown << QList<Command>{HideDetails, ShowDetails}
        << State::BothShown << 0.35 << "" << "Hide Details";
    // The two sides exclude each other: hiding the preview brings the details back, so the share
    // returns from 1.0 to 0.35 and the details menu text changes back too.
    QTest::newRow("hide the preview while the details are hidden")
        << State::BothShown << QList<Command>{HideDetails, HidePreview}
        << State::PreviewHidden << 0.35 << "Show Preview Pane" << "Hide Details";
    QTest::newRow("hide the details while the preview is hidden")
        << State::BothShown << QList<Command>{HidePreview, HideDetails}
        << State::DetailsHidden << 1.0 << "Hide Preview Pane" << "Show Details";
    // clang-format on
}

void TestPreviewHiding::transitions()
{
    QFETCH(State, from);
    QFETCH(QList<Command>, commands);
    QFETCH(State, to);
    QFETCH(double, share);
    QFETCH(QString, previewText);
    QFETCH(QString, detailsText);

    AppSettings settings;
    settings.NoteWidth = 0.35;
    RecordingView view(settings);
    PreviewHiding hiding(settings, view);
    // The starting state is checked, not set up: a row whose "from" is not the state of fresh
    // settings with a share of 0.35 fails here.
    QCOMPARE(PreviewHiding::state(settings), from);
    for (const Command command : commands) {
        switch (command) {
        case HidePreview:
            hiding.HidePreview(true);
            break;
        case ShowPreview:
            hiding.HidePreview(false);
            break;
        case HideDetails:
            hiding.HideDetails(true);
            break;
        case ShowDetails:
            hiding.HideDetails(false);
            break;
        }
    }
    QCOMPARE(PreviewHiding::state(settings), to);
    QCOMPARE(settings.NoteWidth, share);
    QCOMPARE(view.texts.value("ViewHidePreview"), previewText);
    QCOMPARE(view.texts.value("ViewHideDetails"), detailsText);
    // Never both sides hidden.
    QVERIFY(!(settings.HiddenPreview && settings.HiddenDetails));
}

void TestPreviewHiding::hidePreviewSteps()
{
    AppSettings settings;
    settings.NoteWidth = 0.4;
    RecordingView view(settings);
    PreviewHiding(settings, view).HidePreview(true);

    // The menu text comes first and the two layouts, mode 0 and then mode 1, come last, when the
    // controls are already hidden and the preview flag is set.
    QStringList expected { "text ViewHidePreview Show Preview Pane" };
    for (const QString& name : PreviewHiding::previewControls()) {
        expected << "hide " + name;
    }
    expected << "left DetailsTable 0"
             << "hide BackBoxForMac"
             << "layout 0 share 0.4 preview hidden"
             << "layout 1 share 0.4 preview hidden";
    QCOMPARE(view.calls, expected);
    // The expected list above is built from previewControls() itself, so the count and the first
    // name are pinned separately; otherwise a control dropped from the list would go unnoticed.
    QCOMPARE(PreviewHiding::previewControls().size(), 16);
    QCOMPARE(PreviewHiding::previewControls().first(), QStringLiteral("LeftThumbCanvas"));
}

void TestPreviewHiding::showPreviewWidensNarrowWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("splitterLeft");
    QTest::addColumn<int>("widthAfter");

    // At 700 px the splitter goes to 269, the end of theStatus2, and the window grows to 269 + 500
    // = 769. A window already 769 wide keeps its width, and 348 is also the recorder's initial
    // splitter position.
    QTest::newRow("700 wide") << 700 << 269 << 769;
    QTest::newRow("769 wide") << 769 << 348 << 769;
    QTest::newRow("900 wide") << 900 << 348 << 900;
}

void TestPreviewHiding::showPreviewWidensNarrowWindow()
{
    QFETCH(int, width);
    QFETCH(int, splitterLeft);
    QFETCH(int, widthAfter);

    AppSettings settings;
    // Set directly instead of through HidePreview(true), so the recorded calls belong to the
    // showing alone.
    settings.HiddenPreview = true;
    RecordingView view(settings);
    view.width = width;
    PreviewHiding(settings, view).HidePreview(false);
    QCOMPARE(view.splitterLeft, splitterLeft);
    QCOMPARE(view.width, widthAfter);
    QVERIFY(!settings.HiddenPreview);
    // Widened before the layout, and the note shown again after it.
    const int widened = view.calls.indexOf(QStringLiteral("width %1").arg(widthAfter));
    // With a regular expression, indexOf looks for an entry that matches as a whole, hence the
    // trailing ".*" for the share and preview part.
    const int layout = view.calls.indexOf(QRegularExpression("layout 0 .*"));
    // If no such width was recorded, widened is -1; the comparison then still demands a layout,
    // because a missing layout also gives -1.
    QVERIFY(layout > widened);
    QCOMPARE(view.calls.last(), QStringLiteral("reshow"));
    QVERIFY(view.calls.contains("show BackBoxForMac"));
}

void TestPreviewHiding::hideDetailsSteps()
{
    AppSettings settings;
    settings.NoteWidth = 0.4;
    RecordingView view(settings);
    PreviewHiding hiding(settings, view);
    hiding.HideDetails(true);
    // The share is already 1 when the layout runs, and the splitter is hidden before it. Showing
    // goes the other way round: the share is restored, the layout runs, and the splitter appears
    // last.
    QCOMPARE(
        view.calls,
        QStringList({ "hide LeftThumbCanvas", "layout 0 share 1 preview shown", "text ViewHideDetails Show Details" }));
    QCOMPARE(settings.NoteWidthLast, 0.4);

    view.calls.clear();
    hiding.HideDetails(false);
    QCOMPARE(view.calls,
             QStringList(
                 { "layout 0 share 0.4 preview shown", "text ViewHideDetails Hide Details", "show LeftThumbCanvas" }));
}

void TestPreviewHiding::hideDetailsTwiceKeepsShare()
{
    AppSettings settings;
    settings.NoteWidth = 0.3;
    RecordingView view(settings);
    PreviewHiding hiding(settings, view);
    hiding.HideDetails(true);
    // The second call finds the share at 1.0. Were that recorded as the last share, showing the
    // details would restore 1.0 instead of 0.3.
    hiding.HideDetails(true);
    hiding.HideDetails(false);
    QCOMPARE(settings.NoteWidth, 0.3);
}

void TestPreviewHiding::showDetailsWithoutRecordedShare()
{
    AppSettings settings;
    settings.NoteWidth = 1.0;
    // A last share of 0.0 cannot be restored, as it would leave no width, so 0.4 is expected in
    // its place.
    settings.NoteWidthLast = 0.0;
    settings.HiddenDetails = true;
    RecordingView view(settings);
    PreviewHiding(settings, view).HideDetails(false);
    QCOMPARE(settings.NoteWidth, 0.4);
    QCOMPARE(PreviewHiding::state(settings), State::BothShown);
}

void TestPreviewHiding::storedShareOfOneOpensWithBrowser()
{
    AppSettings settings;
    settings.NoteWidth = 1.0;
    PreviewHiding::settleAtOpening(settings);
    QCOMPARE(settings.NoteWidth, 0.4);
    QCOMPARE(PreviewHiding::state(settings), State::BothShown);
    QCOMPARE(PreviewHiding::detailsMenuText(settings.HiddenDetails), QStringLiteral("Hide Details"));

    AppSettings kept;
    // Only just below 1.0, the share is a valid stored value and must come through unchanged.
    kept.NoteWidth = 0.999;
    PreviewHiding::settleAtOpening(kept);
    QCOMPARE(kept.NoteWidth, 0.999);
}

QTEST_GUILESS_MAIN(TestPreviewHiding)
#include "tst_previewhiding.moc"
