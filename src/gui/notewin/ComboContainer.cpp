/*
 * Joins a line edit, a painted placeholder and a painted arrow into one keyword field. Typing goes
 * through TextField_TextChange, which completes from the sorted list and raises TextChanged; the
 * arrow opens a menu whose pick goes through pickFromMenu. One event filter serves the three child
 * widgets and does their painting, hover and focus work. Three flags tell text changes apart: set
 * by code, caused by Backspace, or made by the completion itself.
 */
#include "gui/notewin/ComboContainer.h"

#include "gui/ui/resources/InterfacePictures.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// Sizes and places are fixed pixels, with no layout to move the parts when the container is
// resized.
ComboContainer::ComboContainer(QWidget* parent)
    : QWidget(parent)
{
    resize(131, 31);
    setFocusPolicy(Qt::NoFocus);

    m_TextField = new QLineEdit(this);
    m_TextField->setObjectName(QStringLiteral("TextField"));
    m_TextField->setGeometry(5, 5, 87, 18);
    QFont font = m_TextField->font();
    font.setPixelSize(10);
    font.setBold(true);
    m_TextField->setFont(font);
    m_TextField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_TextField->installEventFilter(this);
    connect(m_TextField, &QLineEdit::textChanged, this, &ComboContainer::TextField_TextChange);

    // A child of the field, not of the container, so its position counts from the field's corner
    // and it lies above the field's text.
    m_LabelCanvas = new QWidget(m_TextField);
    m_LabelCanvas->setObjectName(QStringLiteral("LabelCanvas"));
    m_LabelCanvas->setGeometry(7, 6, 83, 16);
    m_LabelCanvas->setFocusPolicy(Qt::NoFocus);
    // Clicks go through to the field under the placeholder.
    m_LabelCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_LabelCanvas->installEventFilter(this);

    m_Canvas1 = new QWidget(this);
    m_Canvas1->setObjectName(QStringLiteral("Canvas1"));
    m_Canvas1->setFocusPolicy(Qt::NoFocus);
    // The arrow sits at the field's right edge, at its top.
    m_Canvas1->setGeometry(m_TextField->x() + m_TextField->width(), m_TextField->y(), 17, 18);
    m_Canvas1->installEventFilter(this);
}

// The caller's own list is reordered too. The sort tells letter case apart, so "Beta" comes before
// "alpha"; this order also decides which keyword a completion finds first.
void ComboContainer::SetMenuItems(QStringList& items)
{
    items.sort();
    m_MenuItems = items;
}

QString ComboContainer::GetText() const
{
    return m_TextField->text();
}

// QLineEdit emits textChanged inside setText, so the flag covers just this one change. Assigning
// the text already there emits nothing.
void ComboContainer::SetText(const QString& text)
{
    m_KillChangeEvent = true;
    m_TextField->setText(text);
    m_KillChangeEvent = false;
}

// Runs at each change of the field's text, whether typed, assigned or picked from the menu.
void ComboContainer::TextField_TextChange()
{
    // The setText of the completion below comes back here; returning at once prevents a second
    // completion and a second TextChanged.
    if (m_completing) {
        return;
    }
    const QString typed = m_TextField->text();
    // An emptied field stays empty: completing nothing would fill in the first keyword.
    if (!m_KillChangeEvent && !m_KeyDown && !typed.isEmpty()) {
        const QString lower = typed.toLower();
        for (const QString& keyword : std::as_const(m_MenuItems)) {
            // The first keyword that begins with the typed text wins, in any letter case. Typing
            // "pro" with "Project" in the list sets "Project" and selects 4 characters from
            // position 3, "ject", so the next key typed replaces the guessed part. The keyword's
            // own spelling replaces what was typed.
            if (keyword.left(lower.size()).toLower() == lower) {
                m_completing = true;
                m_TextField->setText(keyword);
                m_TextField->setSelection(int(typed.size()), int(keyword.size() - typed.size()));
                m_completing = false;
                m_TextField->setFocus();
                break;
            }
        }
    } else if (m_KeyDown) {
        // Backspace skips the completion for one change; otherwise the characters just deleted
        // would be filled in again.
        m_KeyDown = false;
    }
    m_LabelCanvas->update();
    // Sent after the completion, so listeners get the completed text and not the typed part.
    Q_EMIT TextChanged(m_TextField->text());
}

// With a parent menu the items are appended to it and it is returned; without one a new menu is
// made, which the caller must delete.
QMenu* ComboContainer::BuildDropDown(const QStringList& items, QMenu* parent) const
{
    QMenu* menu = parent ? parent : new QMenu();
    if (items.isEmpty()) {
        menu->addAction(tr("No Keywords"))->setEnabled(false);
    }
    for (const QString& keyword : items) {
        menu->addAction(keyword);
    }
    return menu;
}

// Since setText raises textChanged, TextChanged goes out before MenuItemSelected, and the latter
// carries what the field then holds.
void ComboContainer::pickFromMenu(const QString& keyword)
{
    m_TextField->setText(keyword);
    m_TextField->setFocus();
    m_TextField->selectAll();
    Q_EMIT MenuItemSelected(m_TextField->text());
}

// The call to exec blocks until the menu closes and gives null when nothing was picked.
void ComboContainer::Canvas1_MouseDown(const QPoint& globalAt)
{
    QMenu* menu = BuildDropDown(m_MenuItems);
    QAction* chosen = menu->exec(globalAt);
    // The caption is copied before the delete, as the chosen action belongs to the menu and goes
    // with it.
    const QString text = chosen ? chosen->text() : QString();
    delete menu;
    if (chosen) {
        pickFromMenu(text);
    }
}

// Called when the focus leaves the field; the text is checked as well, so the word does not cover
// a keyword.
void ComboContainer::showPlaceholder()
{
    m_LabelCanvas->setVisible(m_TextField->text().isEmpty() && !m_TextField->hasFocus());
}

// Returning true means the event is dealt with here; events of the field itself go on to the base
// class, so that the field still handles its keys and paints.
bool ComboContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_TextField) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
                // Set before the field deletes anything, so the change that follows finds it.
                m_KeyDown = true;
            }
            break;
        case QEvent::FocusIn:
            m_LabelCanvas->hide();
            break;
        case QEvent::FocusOut:
            showPlaceholder();
            break;
        case QEvent::Enter:
            // Moving the pointer onto a filled field selects its text, ready to be typed over.
            if (!m_TextField->text().isEmpty()) {
                m_TextField->selectAll();
            }
            break;
        case QEvent::Paint:
            // The placeholder follows the text at each paint of the field,
            // so text set while unfocused hides it.
            if (!m_TextField->text().isEmpty()) {
                m_LabelCanvas->hide();
            }
            break;
        default:
            break;
        }
    } else if (watched == m_LabelCanvas && event->type() == QEvent::Paint) {
        if (!m_TextField->text().isEmpty()) {
            m_LabelCanvas->hide();
            return true;
        }
        QPainter painter(m_LabelCanvas);
        painter.setPen(QColor(190, 190, 190));
        painter.drawText(5, 12, tr("Keyword"));
        return true;
    } else if (watched == m_Canvas1) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(m_Canvas1);
            painter.drawPixmap(0, 0, InterfacePictures::picture(QStringLiteral("DropDownThumb")));
            return true;
        }
        // Any mouse button opens the list, and the press position in screen coordinates is where
        // the menu appears.
        if (event->type() == QEvent::MouseButtonPress) {
            Canvas1_MouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
