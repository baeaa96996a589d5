#include "gui/ui/controls/SearchLineEdit.h"

#include <QLineEdit>

QLineEdit* makeSearchLineEdit(QWidget* parent, const QRect& geometry, const QColor& text, QObject* watcher)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("SearchField"));
    field->setGeometry(geometry);
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setFocusPolicy(Qt::StrongFocus);
    // The layouts' coordinates are those of a 72-dpi screen, where a point is
    // a pixel: pixel sizes keep text and frames in proportion.
    QFont font = field->font();
    font.setPixelSize(12);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    setSearchTextColour(field, text);
    field->installEventFilter(watcher);
    return field;
}

void setSearchTextColour(QLineEdit* field, const QColor& text)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, text);
    field->setPalette(palette);
}
