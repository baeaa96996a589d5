/*
 * Lets the user pick the notes folder, the linked pages folder and which notes an update of the
 * pages covers. The constructor builds the controls, connects the handlers and then shows the
 * stored values. A new notes folder takes a longer way: the host is asked whether a change is
 * refused, the choice is made on a copy of the settings, and the host carries out the switch
 * before the page shows the new path. The linked pages folder and the scope go straight into the
 * settings.
 */
#include "gui/prefswin/PrefsFoldersPage.h"

#include "core/prefs/NotesFolder.h"
#include "gui/app/App.h"
#include "gui/prefswin/PrefsControls.h"
#include "gui/prefswin/PrefsWindowHost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

using namespace PrefsControls;

namespace {

// These codes are stored and compared, so they stay out of tr and do not vary with the language.
const QString s_all = QStringLiteral("All");
const QString s_open = QStringLiteral("Open");

// The same folder, as the file system names it; letter case counts.
bool sameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath resolves links and dot segments, but gives an empty string for a path that
    // does not exist. The cleaned text stands in then, or two different missing folders would
    // compare as equal.
    const auto canonical = [](const QString& path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(path) : real;
    };
    return canonical(a) == canonical(b);
}

QString withSlash(const QString& path)
{
    // An empty path would become "/", the root folder, so callers test for empty first.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QLabel* pathLabel(QWidget* page, const char* name, int left, int top)
{
    // A height of 38 makes label turn on wrapping, so a long path can continue on a second line.
    QLabel* path = label(page, name, QString(), left, top, 441, 38);
    path->setStyleSheet(QStringLiteral("color: #0000FF;"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return path;
}

} // namespace

PrefsFoldersPage::PrefsFoldersPage(QWidget* page, App& app, PrefsWindowHost& host)
    : QObject(page)
    , m_app(app)
    , m_host(host)
{
    m_explanation = label(page,
                          "StaticText17",
                          tr("This is the folder where all your notes and attachments are stored."),
                          19,
                          67,
                          417,
                          34,
                          false,
                          12);
    // Takes the same rectangle as m_explanation, so showLoadingState shows one and hides the
    // other.
    m_alert = label(page, "AlertMsg", QString(), 19, 67, 417, 34);
    m_alert->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_setFolder = button(page, "PushButton1", tr("Set Folder"), 478, 88, 75);
    label(page, "StaticText18", tr("Quillmar Folder Location"), 4, 41, 193, 20, true);
    m_open = radio(page, "DefaultiPodSyncOption2", tr("Only Open Notes"), 282, 229, 164);
    m_all = radio(page, "DefaultiPodSyncOption1", tr("All Notes"), 178, 230, 100);
    // Checked before the handlers are connected, so this starting state is not written to the
    // settings.
    m_all->setChecked(true);
    label(page, "StaticText19", tr("When updating pages:"), 19, 230, 155, 18);
    m_pagesPath = pathLabel(page, "DefaultiPodPath", 25, 183);
    QPushButton* choose = button(page, "PushButton2", tr("Choose..."), 478, 183, 75);
    label(page,
          "StaticText20",
          tr("This is the folder that File > Update Pages fills with linked pages of your notes."),
          19,
          161,
          485,
          18);
    label(page, "StaticText29", tr("Linked Pages Folder Location"), 4, 134, 220, 20, true);
    m_path = pathLabel(page, "DefaultPath", 25, 88);
    marker(page, "DefaultFolderLocsBottom", QStringLiteral("DefaultFolderLocsBottom"), 4, 264, 596);
    QWidget::setTabOrder(m_setFolder, m_open);
    QWidget::setTabOrder(m_open, m_all);
    QWidget::setTabOrder(m_all, choose);

    connect(m_setFolder, &QPushButton::clicked, this, &PrefsFoldersPage::PushButton1_Action);
    connect(choose, &QPushButton::clicked, this, &PrefsFoldersPage::PushButton2_Action);
    connect(m_all, &QRadioButton::toggled, this, &PrefsFoldersPage::DefaultiPodSyncOption1_Action);
    connect(m_open, &QRadioButton::toggled, this, &PrefsFoldersPage::DefaultiPodSyncOption2_Action);

    m_path->setText(QDir::toNativeSeparators(m_app.QuillmarFolderPath));
    m_pagesPath->setText(m_app.DefaultiPodPath.isEmpty() ? tr("None selected")
                                                         : QDir::toNativeSeparators(m_app.DefaultiPodPath));
    // A code the buttons do not show stays stored until one is clicked.
    const QSignalBlocker all(m_all);
    // Both buttons are blocked because checking one unchecks the other, and each would raise
    // toggled.
    const QSignalBlocker open(m_open);
    // Any code other than "Open", in whatever letter case, leaves "All Notes" checked.
    if (m_app.DefaultiPodSyncOption.compare(s_open, Qt::CaseInsensitive) == 0) {
        m_open->setChecked(true);
    }
}

// Used both for the red label and for the refusal in PushButton1_Action.
QString PrefsFoldersPage::loadingNotice()
{
    return tr("You cannot change your Quillmar folder while the index is loading.  Wait for the loading to "
              "complete and show this screen again.");
}

void PrefsFoldersPage::showLoadingState(bool loading)
{
    m_setFolder->setEnabled(!loading);
    m_explanation->setVisible(!loading);
    if (loading) {
        m_alert->setText(loadingNotice());
    }
    m_alert->setVisible(loading);
}

void PrefsFoldersPage::refuse(const QString& message)
{
    QApplication::beep();
    NoticeRequest refusal;
    refusal.message = message;
    refusal.icon = DialogIcon::Caution;
    m_app.dialogs().showNotice(refusal);
}

void PrefsFoldersPage::PushButton1_Action()
{
    // A load that began after the page was shown, a rebuild or a job on many
    // notes would go on writing into the folder being left.
    if (m_host.refusesFolderChange()) {
        refuse(loadingNotice());
        return;
    }
    const QString previous = m_app.QuillmarFolderPath;
    const QString chosen = chosenHomeFolder(previous);
    // Empty means no folder was chosen. Picking the current folder again, even through a symbolic
    // link or with a trailing slash, also ends here and spares a needless switch.
    if (chosen.isEmpty() || sameFolder(chosen, previous)) {
        return;
    }
    // The settings change only once every window has let go of the old folder.
    if (!m_host.switchNotesFolder(chosen)) {
        return;
    }
    // Reached only after the host reports success; nothing in this class clears the flag again.
    isChangedDefaultPath = true;
    // Shows the path as the settings hold it after the switch, which need not be spelled like
    // chosen.
    m_path->setText(QDir::toNativeSeparators(m_app.QuillmarFolderPath));
}

// Returns the folder to move to, or an empty string to stay with the present one. It changes no
// path in the real settings; the caller does that through the host.
QString PrefsFoldersPage::chosenHomeFolder(const QString& previous)
{
    // The choice works on a copy: the settings keep both paths until the move.
    AppSettings scratch = m_app;
    // Only the settings are a copy. The dialogs and file operations are the App's own, so whatever
    // is done through them outlasts scratch.
    NotesFolder folder(scratch, m_app.dialogs(), m_app.prefsLocations, m_app.fileOps());
    // One question warns of the rebuild and offers the choice; the rebuild then starts without another.
    const QString chosen = folder.chooseOtherHomeFolder(tr("Are you sure you want select a new default folder?"),
                                                        tr("Your index will be rebuilt in the new folder."));
    if (!chosen.isEmpty()) {
        return chosen;
    }
    // Cancelled: the previous folder stays, unless it has gone (an unmounted
    // drive); then the user is asked what to do about it.
    if (previous.isEmpty() || QFileInfo(previous).isDir()) {
        return QString();
    }
    // Put back so that the check starts from the old folder, whatever the cancelled choice left in
    // the copy.
    scratch.QuillmarFolderPath = previous;
    const QString found = folder.CheckForQuillmarFolder(false);
    // If this yields the old folder again, say because its drive has been mounted meanwhile,
    // sameFolder in PushButton1_Action stops the switch.
    return found.isEmpty() ? QString() : withSlash(found);
}

void PrefsFoldersPage::PushButton2_Action()
{
    FileRequest request;
    request.caption = tr("Linked Pages Folder");
    request.prompt = tr("Select the folder for the linked pages of your notes.");
    request.acceptCaption = tr("Choose");
    const QString stored = m_app.DefaultiPodPath;
    // The dialog opens in the stored folder while that still exists, otherwise on the desktop.
    request.directory = !stored.isEmpty() && QFileInfo(stored).isDir()
        ? stored
        : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const std::optional<QString> folder = m_app.dialogs().chooseFolder(request);
    // A cancelled dialog and an empty answer both keep the stored folder.
    if (!folder || folder->isEmpty()) {
        return;
    }
    // cleanPath drops a trailing slash and withSlash adds one, so "/a/./b" and "/a/b/" are both
    // stored as "/a/b/".
    m_app.DefaultiPodPath = withSlash(QDir::cleanPath(*folder));
    m_pagesPath->setText(QDir::toNativeSeparators(m_app.DefaultiPodPath));
}

void PrefsFoldersPage::DefaultiPodSyncOption1_Action(bool checked)
{
    // A change of choice raises toggled on both buttons, and both handlers write the same code:
    // choosing "All Notes" arrives here as true and in the other handler as false, and each stores
    // "All". The order of the two calls therefore does not matter.
    m_app.DefaultiPodSyncOption = checked ? s_all : s_open;
}

void PrefsFoldersPage::DefaultiPodSyncOption2_Action(bool checked)
{
    // False means "All Notes" was checked instead, since the two buttons share a parent and
    // exclude each other.
    m_app.DefaultiPodSyncOption = checked ? s_open : s_all;
}
