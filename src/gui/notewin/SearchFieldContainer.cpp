/*
 * Draws a search field's frame around a borderless line edit and turns typing, keys and clicks
 * into signals. Painting also does the layout: it may resize the widget, places the line edit, and
 * stores the areas that mousePressEvent tests and repaintRing invalidates, so these are as current
 * as the last paint. The line edit's events come through an event filter, which tracks the focus
 * by name. Text changes keep m_InSearchMode, which decides whether Escape clears the field or
 * passes on.
 */
#include "gui/notewin/SearchFieldContainer.h"

#include "core/notewin/FindFieldLayout.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

SearchFieldContainer::SearchFieldContainer(QWidget* parent)
    : QWidget(parent)
{
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("SearchField"));
    // Only a starting place: painting moves the field to wherever the layout puts it.
    m_field->setGeometry(41, 30, 80, 15);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFocusPolicy(Qt::StrongFocus);
    // The paint code fills the band behind the field with white whatever the theme, so the text
    // colour is fixed too; a dark theme's light text would not show on it.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_field->setPalette(palette);
    QFont font = m_field->font();
    font.setPixelSize(12);
    m_field->setFont(font);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &SearchFieldContainer::SearchField_TextChange);
}

QString SearchFieldContainer::GetText() const
{
    return m_field->text();
}

// A text that differs raises textChanged, so a text set by code also switches search mode and
// emits SearchFieldTextChanged, as typing does.
void SearchFieldContainer::SetText(const QString& text)
{
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_field->setPalette(palette);
    m_field->setText(text);
}

int SearchFieldContainer::GetFldWidth() const
{
    return m_field->width();
}

// Answers from the name the event filter keeps, not from Qt's own focus. The literal must match
// the object name set in the constructor.
bool SearchFieldContainer::GetFocus() const
{
    return m_HasFocus.compare(QLatin1String("SearchField"), Qt::CaseInsensitive) == 0;
}

// Emits for an empty field too, unlike the Return key in SearchField_KeyDown.
void SearchFieldContainer::CallEvent_HitReturn()
{
    Q_EMIT SearchFieldHitReturn(m_field->text());
}

void SearchFieldContainer::setShowFocusRing(bool show)
{
    m_ShowFocusRing = show;
    update();
}

void SearchFieldContainer::showEvent(QShowEvent* event)
{
    if (!m_opened) {
        Event_Open();
    }
    QWidget::showEvent(event);
}

// Runs at the first show only and keeps the position of that moment as the origin for later
// shifts. Opened at x 100 and later moved to 130, the widget passes 30 to the inner field's
// layout.
void SearchFieldContainer::Event_Open()
{
    m_opened = true;
    m_HasMenu = true;
    m_ContainerLeft = x();
    m_ContainerTop = y();
}

void SearchFieldContainer::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    DrawSearchField(g);
}

void SearchFieldContainer::DrawSearchField(QPainter& g)
{
    const QSize size = FindFieldLayout::grown(this->size());
    // Resizing asks for another paint, so it is done only when the size really differs; the rest
    // of this paint already uses the new size.
    if (size != this->size()) {
        resize(size);
    }
    const int w = size.width();
    g.drawPixmap(FindFieldLayout::leftCapAt(),
                 m_HasMenu ? InterfacePictures::picture(QStringLiteral("SF_Left_w"))
                           : InterfacePictures::picture(QStringLiteral("SF_Left")));
    m_SearchFieldDropDownRect = FindFieldLayout::dropDownText();

    const QRect inner = FindFieldLayout::innerField(w, m_opened ? x() - m_ContainerLeft : 0);
    if (m_field->geometry() != inner) {
        m_field->setGeometry(inner);
    }

    const QRect band = FindFieldLayout::band(w);
    // drawLine includes both end points, hence the 1 taken off: a band starting at 40 and 100 wide
    // ends at 139.
    const int right = band.left() + band.width() - 1;
    g.setPen(QColor(119, 119, 119));
    g.drawLine(band.left(), 15, right, 15);
    g.setPen(QColor(199, 199, 199));
    g.drawLine(band.left(), 16, right, 16);
    g.setPen(QColor(241, 241, 241));
    g.drawLine(band.left(), 17, right, 17);
    g.fillRect(band, Qt::white);
    g.setPen(QColor(216, 216, 216));
    g.drawLine(band.left(), 36, right, 36);

    g.drawPixmap(FindFieldLayout::rightCapAt(w),
                 m_field->text().isEmpty() ? InterfacePictures::picture(QStringLiteral("SF_Right"))
                                           : InterfacePictures::picture(QStringLiteral("SF_Right_x")));
    m_SearchFieldXLoc = FindFieldLayout::clearButtonText(w);

    // The ring's area is stored only when a ring is drawn and is kept after the focus goes, so
    // that repaintRing still knows what to erase.
    if (GetFocus() && m_ShowFocusRing) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(Qt::NoBrush);
        for (const FindFieldLayout::Ring& ring : FindFieldLayout::focusRings(w)) {
            g.setPen(QColor(ring.red, ring.green, ring.blue));
            // Qt takes corner radii while the layout gives whole corner widths and heights, so a
            // corner 16 wide becomes a radius of 8.
            g.drawRoundedRect(ring.rect, ring.cornerWidth / 2.0, ring.cornerHeight / 2.0);
        }
        m_SearchFieldRect = FindFieldLayout::focusRingText(w);
    }
    // The inner field draws its own text over the white band.
}

void SearchFieldContainer::repaintRing()
{
    // Empty until a ring has been drawn, and then there is nothing to repaint.
    if (m_SearchFieldRect.isEmpty()) {
        return;
    }
    update(FindFieldLayout::field(m_SearchFieldRect, 1),
           FindFieldLayout::field(m_SearchFieldRect, 2),
           FindFieldLayout::field(m_SearchFieldRect, 3),
           FindFieldLayout::field(m_SearchFieldRect, 4));
}

void SearchFieldContainer::SearchField_TextChange(const QString& text)
{
    if (text.isEmpty()) {
        repaintRing();
        m_InSearchMode = false;
    } else {
        m_InSearchMode = true;
    }
    // The whole widget is repainted because the right cap's picture depends on whether there is
    // text.
    update();
    Q_EMIT SearchFieldTextChanged(text);
}

// Called before the line edit handles the key, so the text read here does not yet contain it.
// Return in an empty field emits only SearchFieldKeyDown.
void SearchFieldContainer::SearchField_KeyDown(const QString& key, int code)
{
    if ((code == Qt::Key_Return || code == Qt::Key_Enter) && !m_field->text().isEmpty()) {
        m_field->setCursorPosition(0);
        // The searched text stays selected, so the next typing replaces it.
        m_field->selectAll();
        Q_EMIT SearchFieldHitReturn(m_field->text());
        m_InSearchMode = true;
    }
    Q_EMIT SearchFieldKeyDown(key);
}

void SearchFieldContainer::SearchField_GotFocus()
{
    m_HasFocus = m_field->objectName();
    Q_EMIT SearchFieldFocus();
}

void SearchFieldContainer::SearchField_LostFocus()
{
    if (m_HasFocus.compare(m_field->objectName(), Qt::CaseInsensitive) == 0) {
        // Cleared before the repaint is asked for, so the next paint leaves the ring out.
        m_HasFocus.clear();
        repaintRing();
    }
}

bool SearchFieldContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Escape ends a search as the clear button does; without one it
            // goes on to the window.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_InSearchMode) {
                clearSearch();
                return true;
            }
            // The key is reported and then still goes on to the line edit, as the base filter does
            // not take it.
            SearchField_KeyDown(key->text(), key->key());
            break;
        }
        case QEvent::FocusIn:
            SearchField_GotFocus();
            break;
        case QEvent::FocusOut:
            SearchField_LostFocus();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Clearing a filled field first runs SearchField_TextChange, so listeners get
// SearchFieldTextChanged with an empty text before SearchFieldCleared.
void SearchFieldContainer::clearSearch()
{
    m_field->clear();
    Q_EMIT SearchFieldCleared();
    repaintRing();
    m_InSearchMode = false;
}

void SearchFieldContainer::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The clear area counts only while there is text, the same condition that chooses the right
    // cap's picture when painting.
    if (FindFieldLayout::hits(m_SearchFieldXLoc, at.x(), at.y()) && !m_field->text().isEmpty()) {
        clearSearch();
    }
    if (FindFieldLayout::hits(m_SearchFieldDropDownRect, at.x(), at.y())) {
        Q_EMIT SearchFieldMenuMouseDown();
    }
    QWidget::mousePressEvent(event);
}
