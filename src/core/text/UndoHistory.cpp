#include "core/text/UndoHistory.h"

#include "core/text/CodePoints.h"

#include <QStringList>

#include <algorithm>

UndoHistory::UndoHistory(qsizetype maxSnapshots, qsizetype maxTextUnits)
    : m_maxSnapshots(std::max<qsizetype>(2, maxSnapshots))
    , m_maxTextUnits(maxTextUnits)
{
}

QString UndoHistory::familyKey(const QString& fieldName)
{
    return fieldName == QLatin1String("theNotesBuffer") ? QStringLiteral("theNotes") : fieldName;
}

QString UndoHistory::completedStyleString(const QString& styleString,
                                          const QString& text,
                                          const QString& defaultFont,
                                          int defaultSize)
{
    if (styleString.isEmpty()) {
        return QStringLiteral("#000000,%1,%2,0,0,0,0,%3")
            .arg(defaultFont)
            .arg(defaultSize)
            .arg(CodePoints::length(text));
    }
    // Only the first run is looked at, so the string is split no further than its first entry.
    const qsizetype entryEnd = styleString.indexOf(QLatin1Char(';'));
    const QString first = entryEnd < 0 ? styleString : styleString.left(entryEnd);
    QStringList fields = first.split(QLatin1Char(','));
    if (fields.size() < 2 || !fields[1].isEmpty()) {
        return styleString;
    }
    fields[1] = defaultFont;
    if (fields.size() < 3) {
        fields.append(QString());
    }
    fields[2] = QString::number(defaultSize);
    return fields.join(QLatin1Char(',')) + (entryEnd < 0 ? QString() : styleString.mid(entryEnd));
}

uFamily& UndoHistory::family(std::vector<uFamily>& stack, const QString& key)
{
    for (uFamily& f : stack) {
        if (f.name == key) {
            return f;
        }
    }
    uFamily created;
    created.name = key;
    stack.push_back(std::move(created));
    return stack.back();
}

const uFamily* UndoHistory::undoFamily(const QString& fieldName) const
{
    const QString key = familyKey(fieldName);
    for (const uFamily& f : m_undo) {
        if (f.name == key) {
            return &f;
        }
    }
    return nullptr;
}

const uFamily* UndoHistory::redoFamily(const QString& fieldName) const
{
    const QString key = familyKey(fieldName);
    for (const uFamily& f : m_redo) {
        if (f.name == key) {
            return &f;
        }
    }
    return nullptr;
}

void UndoHistory::push(std::vector<uObject>& children, uObject snapshot)
{
    m_units += snapshot.textUnits();
    children.push_back(std::move(snapshot));
}

uObject UndoHistory::pop(std::vector<uObject>& children)
{
    uObject top = std::move(children.back());
    children.pop_back();
    m_units -= top.textUnits();
    return top;
}

std::optional<uObject> UndoHistory::HandleUndo(int action, const QString& fieldName, uObject current)
{
    if (action != Record && action != Undo && action != Redo) {
        return uObject();
    }
    const QString key = familyKey(fieldName);
    // Families come in pairs, made together, so each stack finds its own by name.
    uFamily& undo = family(m_undo, key);
    uFamily& redo = family(m_redo, key);

    if (action == Record) {
        push(undo.children, std::move(current));
        trim(undo);
        return std::nullopt;
    }
    if (action == Undo) {
        if (undo.children.empty() || !undo.children.back().sameState(current)) {
            push(undo.children, std::move(current));
        }
        if (undo.children.size() > 1) {
            uObject top = pop(undo.children);
            push(redo.children, std::move(top));
        }
        trim(undo);
        return undo.children.back();
    }
    if (redo.children.empty()) {
        return std::nullopt;
    }
    uObject top = pop(redo.children);
    push(undo.children, top);
    trim(undo);
    return top;
}

void UndoHistory::trim(uFamily& undoFamily)
{
    auto dropAt = [this](std::vector<uObject>& children, qsizetype at) {
        m_units -= children[at].textUnits();
        children.erase(children.begin() + at);
    };
    // The seed at the bottom of an undo family stays; the redo families
    // lose their bottom, the step furthest ahead.
    for (uFamily& f : m_undo) {
        while (qsizetype(f.children.size()) > m_maxSnapshots) {
            dropAt(f.children, 1);
        }
    }
    for (uFamily& f : m_redo) {
        while (qsizetype(f.children.size()) > m_maxSnapshots) {
            dropAt(f.children, 0);
        }
    }
    while (m_units > m_maxTextUnits) {
        // The family just written keeps its top: that is what the caller shows.
        if (undoFamily.children.size() > 2) {
            dropAt(undoFamily.children, 1);
            continue;
        }
        auto redoWithSteps
            = std::find_if(m_redo.begin(), m_redo.end(), [](const uFamily& f) { return !f.children.empty(); });
        if (redoWithSteps != m_redo.end()) {
            dropAt(redoWithSteps->children, 0);
            continue;
        }
        auto undoWithSteps = std::find_if(m_undo.begin(), m_undo.end(), [&undoFamily](const uFamily& f) {
            return &f != &undoFamily && f.children.size() > 1;
        });
        if (undoWithSteps == m_undo.end()) {
            break;
        }
        dropAt(undoWithSteps->children, 1);
    }
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_units = 0;
}

QString UndoHistory::nextUndoLabel(const QString& fieldName, const uObject& current) const
{
    const uFamily* family = undoFamily(fieldName);
    // Nothing recorded above the seed: no step to name.
    if (!family || family->children.size() < 2) {
        return QString();
    }
    const std::vector<uObject>& children = family->children;
    // Where the Undo lands: the newest snapshot that differs from the field.
    std::size_t landing = children.size();
    while (landing > 0 && children[landing - 1].sameState(current)) {
        --landing;
    }
    if (landing == 0) {
        return QString(); // the field shows its seed
    }
    const QString& landed = children[landing - 1].Label;
    const auto takenAfter = [](const QString& label) {
        return label.isEmpty() || label == QLatin1String("Typing") || label == QLatin1String("Return");
    };
    // A snapshot taken before its step names that step.
    if (!takenAfter(landed)) {
        return landed;
    }
    // After the seed or a step taken after its change: the step that follows
    // it, or the typing not yet recorded.
    if (landing < children.size()) {
        return children[landing].Label;
    }
    return QStringLiteral("Typing");
}
