#pragma once

#include <QWidget>

class DesktopServices;
class QDate;
class QLabel;
class QProgressBar;

// The splash window at start-up and, with its bar hidden, the about box. Users
// drive the bar `pBar` and the text `pBarText` from outside; with the bar
// hidden a click anywhere closes the window. The link opens through the
// desktop services it is given; built is the program's build time.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    SplashWindow(DesktopServices& desktop, const QDateTime& built, QWidget* parent = nullptr);
    ~SplashWindow() override;

    QProgressBar* pBar() const { return m_bar; }
    QLabel* pBarText() const { return m_barText; }

    // The build's web address (QUILLMAR_SUPPORT_URL), empty for none.
    static QString webAddress();
    // The address the link shows and opens; empty hides the link.
    void setWebAddress(const QString& address);

    // "Version: 2.0 (build 7)" and the like; stage 0 development to 3 final.
    static QString versionText(int major, int minor, int bug, int stage, int nonRelease);
    static QString buildStampText(const QDateTime& built);
    static QString copyrightText(const QDate& today);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& windowRect, int points, Qt::Alignment align);
    void placeOverParent();

    DesktopServices& m_desktop;
    QString m_address;
    QLabel* m_canvas = nullptr;
    QLabel* m_link = nullptr;
    QLabel* m_barText = nullptr;
    QProgressBar* m_bar = nullptr;
};
