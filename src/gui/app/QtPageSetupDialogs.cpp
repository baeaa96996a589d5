/*
 * Turns a page layout into a one-line text and back, with Qt's page-setup dialog run in between.
 * showPageSetup parses the text it is given, seeds a printer with the result, and describes the
 * printer's layout once the dialog is accepted. describe and layoutFrom have to change together,
 * since the field names, unit names and size spellings that one writes are what the other looks
 * for. Parsing is strict: a single missing or bad field rejects the whole text.
 */
#include "gui/app/QtPageSetupDialogs.h"

#include <QHash>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>

namespace {

struct UnitName
{
    QPageLayout::Unit unit;
    const char* name;
};

// Read in both directions, so these names are part of the text format: renaming one makes
// descriptions already kept unreadable.
constexpr UnitName s_units[] = {
    { QPageLayout::Millimeter, "mm" }, { QPageLayout::Point, "pt" }, { QPageLayout::Inch, "in" },
    { QPageLayout::Pica, "pc" },       { QPageLayout::Didot, "dd" }, { QPageLayout::Cicero, "cc" },
};

QString unitName(QPageLayout::Unit unit)
{
    for (const UnitName& u : s_units) {
        if (u.unit == unit) {
            return QString::fromLatin1(u.name);
        }
    }
    return QStringLiteral("pt");
}

std::optional<QPageLayout::Unit> unitFrom(const QString& name)
{
    for (const UnitName& u : s_units) {
        if (name == QLatin1String(u.name)) {
            return u.unit;
        }
    }
    return std::nullopt;
}

QString number(qreal value)
{
    // Always uses a dot for decimals, whatever the locale; a decimal comma would break the
    // comma-separated margins. 12.70 becomes "12.7".
    return QString::number(value, 'g', 10);
}

std::optional<QPageSize> sizeFrom(const QString& text)
{
    if (text.startsWith(QLatin1String("custom:"))) {
        // The prefix is 7 characters long, so "custom:595x842" leaves "595" and "842".
        const QStringList sides = text.mid(7).split(QLatin1Char('x'));
        bool okWidth = false;
        bool okHeight = false;
        const qreal width = sides.value(0).toDouble(&okWidth);
        // okHeight stays false unless there are exactly two sides, so "custom:595" and
        // "custom:1x2x3" are both refused below.
        const qreal height = sides.size() == 2 ? sides.value(1).toDouble(&okHeight) : 0;
        if (!okWidth || !okHeight || width <= 0 || height <= 0) {
            return std::nullopt;
        }
        return QPageSize(QSizeF(width, height), QPageSize::Point);
    }
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto sizeId = QPageSize::PageSizeId(id);
        // Custom is skipped because its key would carry no dimensions; such sizes come only
        // through the prefix above.
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == text) {
            return QPageSize(sizeId);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> QtPageSetupDialogs::showPageSetup(const QString& description)
{
    QPrinter printer;
    // A text that does not parse, the empty one included, is no error: the dialog starts from the
    // printer's defaults.
    if (const std::optional<QPageLayout> layout = layoutFrom(description)) {
        printer.setPageLayout(*layout);
    }
    QPageSetupDialog dialog(&printer, nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return describe(printer.pageLayout());
}

QString QtPageSetupDialogs::describe(const QPageLayout& layout)
{
    const QPageSize size = layout.pageSize();
    QString sizeText;
    if (size.id() == QPageSize::Custom) {
        const QSizeF points = size.size(QPageSize::Point);
        sizeText = QStringLiteral("custom:%1x%2").arg(number(points.width()), number(points.height()));
    } else {
        sizeText = QPageSize::key(size.id());
    }
    // These are in the layout's own units, so the numbers mean nothing without the units field
    // written last.
    const QMarginsF margins = layout.margins();
    return QStringLiteral("size=%1;orientation=%2;margins=%3,%4,%5,%6;units=%7")
        .arg(sizeText,
             layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
             number(margins.left()),
             number(margins.top()),
             number(margins.right()),
             number(margins.bottom()),
             unitName(layout.units()));
}

std::optional<QPageLayout> QtPageSetupDialogs::layoutFrom(const QString& description)
{
    QHash<QString, QString> fields;
    for (const QString& part : description.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            return std::nullopt;
        }
        // A repeated field keeps its last value, and an unknown one is stored but never looked at.
        fields.insert(part.left(equals), part.mid(equals + 1));
    }
    const std::optional<QPageSize> size = sizeFrom(fields.value(QStringLiteral("size")));
    const std::optional<QPageLayout::Unit> units = unitFrom(fields.value(QStringLiteral("units")));
    const QString orientation = fields.value(QStringLiteral("orientation"));
    const QStringList margins = fields.value(QStringLiteral("margins")).split(QLatin1Char(','));
    // A missing field reads as an empty string and fails here; empty margins split into one entry,
    // not four.
    if (!size || !units || margins.size() != 4
        || (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))) {
        return std::nullopt;
    }
    qreal values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = margins.at(i).toDouble(&ok);
        if (!ok || values[i] < 0) {
            return std::nullopt;
        }
    }
    return QPageLayout(*size,
                       orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(values[0], values[1], values[2], values[3]),
                       *units);
}
