/*
 * Draws a rounded search field around a plain line edit and handles its keys, focus and clear
 * button. The two canvases do not paint themselves: eventFilter catches their paint events and
 * calls DrawField or DrawFocusRing. Text and focus changes meet in refresh, which shows or hides
 * the ring and schedules a repaint. Event_Open must run once the host can answer ConstructorEvent,
 * because the final sizes come from that handler.
 */
#include "gui/ui/controls/OvalSearchField.h"

#include "core/ui/controls/OvalSearchFieldLayout.h"
#include "gui/ui/controls/PicturePainting.h"
#include "gui/ui/controls/SearchLineEdit.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using Layout = OvalSearchFieldLayout;

OvalSearchField::OvalSearchField(QWidget* parent)
    : QWidget(parent)
{
    resize(Layout::containerSize());
    // The container takes no focus itself; its inner field does.
    setFocusPolicy(Qt::NoFocus);
    m_searchCanvas = new QWidget(this);
    m_searchCanvas->setObjectName(QStringLiteral("SearchCanvas"));
    m_searchCanvas->setGeometry(Layout::canvasAt().x(), Layout::canvasAt().y(), 159, 28);
    m_searchCanvas->setFocusPolicy(Qt::NoFocus);
    // Painted here. The canvas takes no presses, so they go on to the
    // container, which hit-tests the clear button.
    m_searchCanvas->installEventFilter(this);

    m_field = makeSearchLineEdit(m_searchCanvas, QRect(35, 7, 80, 18), Qt::black, this);
    connect(m_field, &QLineEdit::textChanged, this, &OvalSearchField::refresh);

    // Made after the search canvas, so it lies above it; mouse transparency lets clicks reach the
    // field underneath.
    m_focusCanvas = new QWidget(this);
    m_focusCanvas->setObjectName(QStringLiteral("FocusCanvas"));
    m_focusCanvas->setGeometry(Layout::canvasAt().x(), Layout::canvasAt().y(), 43, 27);
    m_focusCanvas->setFocusPolicy(Qt::NoFocus);
    m_focusCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusCanvas->installEventFilter(this);
}

void OvalSearchField::Event_Open()
{
    // The handler has to be connected directly: the sizes are read right after the signal returns.
    Q_EMIT ConstructorEvent();
    const QSize size(qMax(0, childWidth), qMax(0, childHeight));
    m_searchCanvas->resize(size);
    m_focusCanvas->resize(size);
    // The inner field is placed from the canvas width, so the resize comes first.
    placeField();
    refresh();
}

void OvalSearchField::InsertSearchText(const QString& text)
{
    m_field->setText(text);
    m_field->setCursorPosition(int(text.size()));
    m_hasFocus = true;
}

void OvalSearchField::ClearSearchField()
{
    m_field->clear();
    // clear() signals no change on a field already empty, so the redraw is asked for here.
    refresh();
}

QString OvalSearchField::GetSearchText() const
{
    return m_field->text();
}

void OvalSearchField::FocusInSearchField(bool selectAll)
{
    m_field->setFocus(Qt::OtherFocusReason);
    if (selectAll) {
        m_field->selectAll();
    } else {
        m_field->deselect();
        m_field->setCursorPosition(int(m_field->text().size()));
    }
}

void OvalSearchField::setUseFocusRing(bool use)
{
    m_useFocusRing = use;
    refresh();
}

QRect OvalSearchField::clearBox() const
{
    return Layout::clearBox(childLeft, m_searchCanvas->width());
}

void OvalSearchField::placeField()
{
    const QRect inner = Layout::innerField(childLeft, m_searchCanvas->width());
    if (m_field->geometry() != inner) {
        m_field->setGeometry(inner);
    }
}

// What every drawing of the original did besides painting: the ring shows
// only while the field has the focus and rings are wanted.
void OvalSearchField::refresh()
{
    const bool ring = m_hasFocus && m_useFocusRing;
    m_focusCanvas->setVisible(ring);
    if (!ring) {
        // With rings off this drops the flag even while the field has the keyboard focus, so
        // SearchFieldHasFocus then reports false and a ring turned on later waits for the flag to
        // be set again.
        m_hasFocus = false;
    }
    m_searchCanvas->update();
}

void OvalSearchField::DrawField(QPainter& g) const
{
    const int cw = m_searchCanvas->width();
    const int mid = Layout::middle(cw);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    // The corner constants are halved because drawRoundedRect takes radii.
    g.drawRoundedRect(Layout::whiteField(cw), Layout::whiteCorner / 2.0, Layout::whiteCorner / 2.0);
    g.setRenderHint(QPainter::Antialiasing, false);
    drawStretched(g, Layout::leftCap(), InterfacePictures::SF_Left());
    // On a field too narrow for a band the caps are drawn alone.
    if (mid >= Layout::bandLeft) {
        for (const Layout::BandRow& row : Layout::bandRows()) {
            g.setPen(QColor(row.red, row.green, row.blue));
            g.drawLine(Layout::bandLeft, row.y, mid, row.y);
        }
    }
    drawPicture(g,
                Layout::rightCapAt(cw),
                m_field->text().isEmpty() ? InterfacePictures::SF_Right() : InterfacePictures::SF_Right_x());
}

void OvalSearchField::DrawFocusRing(QPainter& g) const
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    g.setPen(QColor(135, 206, 250));
    // Half a pixel inward centres the one-pixel pen on whole pixels: an edge from 0 to 100 is
    // stroked from 0.5 to 99.5 and stays inside.
    const QRectF ring = QRectF(Layout::focusRing(m_searchCanvas->width())).adjusted(0.5, 0.5, -0.5, -0.5);
    g.drawRoundedRect(ring, Layout::focusCorner / 2.0, Layout::focusCorner / 2.0);
}

bool OvalSearchField::SearchField_KeyDown(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    // The copy is taken before the signal, since a handler may change the field; afterwards the
    // same text is back and selected, so typing replaces it.
    const QString text = m_field->text();
    Q_EMIT ReturnInField(text);
    m_field->setText(text);
    m_field->selectAll();
    return true;
}

bool OvalSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchCanvas && event->type() == QEvent::Paint) {
        QPainter g(m_searchCanvas);
        DrawField(g);
        // True stops the canvas's own paint handling, which the drawing here replaces.
        return true;
    }
    if (watched == m_focusCanvas && event->type() == QEvent::Paint) {
        QPainter g(m_focusCanvas);
        DrawFocusRing(g);
        return true;
    }
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (SearchField_KeyDown(static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::FocusIn:
            m_hasFocus = true;
            refresh();
            // Break, not return true: the line edit still has to handle its own focus change.
            break;
        case QEvent::FocusOut:
            m_hasFocus = false;
            refresh();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OvalSearchField::mousePressEvent(QMouseEvent* event)
{
    // Claimed, so that the release comes here too.
    event->accept();
}

void OvalSearchField::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (Layout::hitsClear(childLeft, m_searchCanvas->width(), at.x(), at.y())) {
        // Emptied before the signal, so a handler reads an empty field.
        m_field->clear();
        m_field->setCursorPosition(0);
        Q_EMIT CancelButtonClicked();
    }
    event->accept();
}
