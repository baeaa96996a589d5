/*
 * Answers reads and writes of main window controls by name. AccessObject() picks the control and
 * passes the request to listProperty(), status() or attachmentLabel(), which work on the live
 * widgets through the pane and keep no copy. GetListBoxContent() is built on AccessObject(), while
 * GetListBoxIndex() asks the models directly for the opposite lookup, from key to row. An invalid
 * QVariant means that the name, property or value was not accepted, or that there was nothing to
 * read.
 */
#include "gui/mainwin/BrowserAccess.h"

#include "core/browser/DetailsColumn.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/NameListModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindowControls.h"

#include <QLabel>
#include <QRadioButton>
#include <QTreeView>

namespace {

bool is(const QString& text, const char* name)
{
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

BrowserAccess::BrowserAccess(BrowserPane& pane)
    : m_pane(pane)
{
}

QVariant BrowserAccess::AccessObject(const QString& control,
                                     const QString& property,
                                     const QVariant& value,
                                     const QString& action)
{
    const bool get = is(action, "get");
    if (is(control, "CategoryTable") || is(control, "TitleTable") || is(control, "DetailsTable")) {
        // The lists can only be read here; any action other than "get" leaves them as they are.
        return get ? listProperty(control, property, value) : QVariant();
    }
    if (is(control, "theStatus")) {
        return status(value, get);
    }
    if (is(control, "AttLabelBlack")) {
        return attachmentLabel(property, value, get);
    }
    return {};
}

QVariant BrowserAccess::listProperty(const QString& control, const QString& property, const QVariant& value) const
{
    // The result of listNamed() is dereferenced without a test, so control must be one of the
    // three table names. AccessObject() checks that before it calls.
    const QTreeView* list = m_pane.view(*BrowserPane::listNamed(control));
    if (is(property, "listCount")) {
        return BrowserViews::ListCount(list);
    }
    if (!is(property, "cellValue")) {
        return {};
    }
    bool ok = false;
    const int row = value.toInt(&ok);
    // ok is needed because toInt() gives 0 for text that is no number, which would read as the
    // first row. In a list of 5 rows, 0 to 4 are answered and -1 or 5 are not.
    if (!ok || row < 0 || row >= BrowserViews::ListCount(list)) {
        return {};
    }
    // The details table's key here is the path, so GetListBoxIndex() finds such a value again
    // under "DetailsTablePath", not under "DetailsTable", which looks up the ID.
    if (list == m_pane.detailsTable()) {
        return m_pane.detailsRows().cellText(row, DetailsColumn::Path);
    }
    // The cast holds only while the category and title views have a NameListModel set directly,
    // with no proxy model between.
    return static_cast<const NameListModel*>(list->model())->nameAt(row);
}

QVariant BrowserAccess::status(const QVariant& value, bool get)
{
    const MainWindowControls& controls = m_pane.controls();
    QRadioButton* const buttons[] = { controls.theStatus0, controls.theStatus1, controls.theStatus2 };
    if (get) {
        for (int code = 0; code < 3; ++code) {
            if (buttons[code]->isChecked()) {
                return code;
            }
        }
        // No button is checked, which is told apart from code 0 by the invalid variant.
        return {};
    }
    bool ok = false;
    const int code = value.toInt(&ok);
    if (!ok || code < 0 || code > 3) {
        return {};
    }
    // 3, the slider's All, stands for Other here as 2 does.
    buttons[std::min(code, 2)]->setChecked(true);
    // The caller gets back the code it passed: writing 3 checks theStatus2 and returns 3, but the
    // next read gives 2.
    return code;
}

QVariant BrowserAccess::attachmentLabel(const QString& property, const QVariant& value, bool get)
{
    QLabel* label = m_pane.controls().AttLabelBlack;
    const auto read = [&]() -> QVariant {
        if (is(property, "left")) {
            return label->x();
        }
        if (is(property, "width")) {
            return label->width();
        }
        if (is(property, "top")) {
            return label->y();
        }
        if (is(property, "height")) {
            return label->height();
        }
        return {};
    };
    // An unknown property makes read() invalid and ends here even for a write, so the last branch
    // below can only mean "height".
    if (get || !read().isValid()) {
        return read();
    }
    const int measure = value.toInt();
    if (is(property, "left")) {
        label->move(measure, label->y());
    } else if (is(property, "width")) {
        label->resize(measure, label->height());
    } else if (is(property, "top")) {
        label->move(label->x(), measure);
    } else {
        label->resize(label->width(), measure);
    }
    // Read back from the label, as resize() keeps to the widget's minimum and maximum size and the
    // result may differ from the value asked for.
    return read();
}

int BrowserAccess::GetListBoxIndex(const QString& listName, const QString& value) const
{
    if (is(listName, "CategoryTable")) {
        return m_pane.categoryModel()->rowOfName(value);
    }
    if (is(listName, "TitleTable")) {
        return m_pane.titleModel()->rowOfName(value);
    }
    const DetailsTableModel* details = m_pane.detailsModel();
    if (is(listName, "DetailsTable")) {
        return details->rowOfId(value);
    }
    if (is(listName, "DetailsTablePath")) {
        return details->rowOfPath(value);
    }
    if (is(listName, "DetailsTableDisplayName")) {
        return details->rowOfDisplayName(value);
    }
    return -1;
}

QStringList BrowserAccess::GetListBoxContent(const QString& listName)
{
    QStringList content;
    // A name that AccessObject() does not know as a list gives an invalid variant, which toInt()
    // turns into 0, so the content stays empty. That includes "DetailsTablePath", which only
    // GetListBoxIndex() knows.
    const int count = AccessObject(listName, QStringLiteral("listCount"), QString(), QStringLiteral("get")).toInt();
    for (int row = 0; row < count; ++row) {
        content.append(AccessObject(listName, QStringLiteral("cellValue"), row, QStringLiteral("get")).toString());
    }
    return content;
}
