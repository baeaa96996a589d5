#pragma once

#include "core/help/HelpFolderWriter.h"
#include "core/help/HelpNavigation.h"
#include "core/help/HelpStore.h"
#include "gui/menus/MenuCommandTarget.h"

#include <QMainWindow>
#include <QUrl>

class DesktopServices;
class DialogSeam;
class FileOps;
class HelpBar;
class HelpBrowser;
class QToolButton;
class OvalSearchField;

// "Quillmar Help": the help pages in a viewer, with Back, Forward and Home and
// a search field. Each window builds its pages anew from the help the program
// carries, writes them to the help folder and starts on the home page with an
// empty history; closing it discards both. The links to the maker's support
// page open it in the web browser when the build has a support address, and
// show the help's own overview pages when it has none.
class HelpWindow : public QMainWindow, public MenuCommandTarget
{
    Q_OBJECT

public:
    // notesHome: the notes home folder, which holds the help folder.
    // supportAddress: the support page's base address; empty for none.
    HelpWindow(HelpBar& bar,
               DesktopServices& desktop,
               DialogSeam& dialogs,
               FileOps& ops,
               const QString& notesHome,
               const QUrl& supportAddress,
               QWidget* parent = nullptr);
    ~HelpWindow() override;

    static QString windowTitleText() { return QStringLiteral("Quillmar Help"); }
    // The build's own support address (QUILLMAR_SUPPORT_URL).
    static QUrl buildSupportAddress();
    // Said when the browser does not start for the support page.
    static QString browserFailedText();
    static constexpr QSize designSize() { return { 550, 450 }; }
    static constexpr QSize minimumContentSize() { return { 335, 100 }; }

    const HelpStore& pages() const { return m_store; }
    const HelpNavigation& navigation() const { return m_nav; }
    QString HelpFolder() const { return m_writer.HelpFolder(); }
    // Whether the last writing of the help folder went through.
    bool pagesOnDisk() const { return m_onDisk; }
    // The page on show.
    QString shownPage() const;

    void LoadPageWindow(const QString& location, bool noHistory);
    void DoSearch(const QString& text);

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenEvent();
    void carry(const HelpNavigation::Step& step);
    void htmlFld_DocumentBegin(const QUrl& url);
    void BackBtn_Action();
    void FwdBtn_Action();
    void HomeBttn_Action();
    void OvalSearchField1_ReturnInField(const QString& text);
    // Keeps the search field 5 pixels from the right edge and the viewer
    // between its top at 62 and a band of 15 pixels at the bottom.
    void Event_Resizing();
    QToolButton* makeButton(const QString& name, const QPixmap& icon, const QRect& place);
    void makeSearchField();

    DesktopServices& m_desktop;
    DialogSeam& m_dialogs;
    QUrl m_supportAddress;
    HelpStore m_store;
    HelpNavigation m_nav;
    HelpFolderWriter m_writer;
    bool m_onDisk = false;
    HelpBrowser* m_htmlFld = nullptr;
    // The rounded search field; the find field stands in for it until the
    // rounded one is built.
    OvalSearchField* m_searchField = nullptr;
};
