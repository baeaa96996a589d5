#include "gui/notewin/NoteStyleMenu.h"

#include "core/app/DialogSeam.h"
#include "gui/text/TextStyleCommands.h"

#include <QApplication>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextEdit>

QStringList NoteStyleMenu::styleNames()
{
    return QStringLiteral("Plain,Bold,Italic,Underline").split(QLatin1Char(','));
}

QStringList NoteStyleMenu::sizeNames()
{
    return QStringLiteral("9,10,11,12,13,14,16,18,20,24,26,30,36").split(QLatin1Char(','));
}

QMenu* NoteStyleMenu::BuildCMForStyles(const QTextEdit& notes, QMenu* base)
{
    QMenu* menu = base ? base : new QMenu();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TextStyleCommands::Styles styles = TextStyleCommands::selectionStyles(notes);
    bool marked = false;
    QList<QAction*> items;
    for (const QString& name : styleNames()) {
        QAction* item = menu->addAction(name);
        // The style's own name, which a translated caption leaves alone.
        item->setData(name);
        item->setCheckable(true);
        const bool on = (name == QLatin1String("Bold") && styles.bold)
            || (name == QLatin1String("Italic") && styles.italic)
            || (name == QLatin1String("Underline") && styles.underline);
        item->setChecked(on);
        marked = marked || on;
        items.append(item);
    }
    if (!marked) {
        items.first()->setChecked(true);
    }
    menu->addSeparator();
    const QTextCharFormat format = notes.currentCharFormat();
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    for (const QString& size : sizeNames()) {
        QAction* item = menu->addAction(size);
        item->setData(size);
        item->setCheckable(true);
        item->setChecked(qFuzzyCompare(points, size.toDouble()));
    }
    QApplication::restoreOverrideCursor();
    return menu;
}

bool NoteStyleMenu::TextColor(QTextEdit& notes, DialogSeam& dialogs)
{
    ColorRequest request;
    request.prompt = tr("Select a Text Color");
    const QTextCharFormat current = notes.currentCharFormat();
    request.initial = current.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : current.foreground().color();
    const std::optional<QColor> chosen = dialogs.chooseColor(request);
    return chosen && TextStyleCommands::applyColor(notes, *chosen);
}
