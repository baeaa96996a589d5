#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// A small element tree read from an untrusted file: elements and their text
// nodes only. A file with a DTD does not parse, so no entity is resolved.
// Whitespace between elements (the writer's indentation) is not kept as a node.
struct PrefsXmlNode
{
    bool isElement = true;
    QString name; // element name; empty for text
    QString text; // text of a text node
    QList<PrefsXmlNode> children;

    bool hasChildNodes() const { return !children.isEmpty(); }
    // The value of the first child node: its text, or empty for an element.
    QString firstValue() const;

    // Parses a whole document; on success root is its document element.
    static bool parse(const QByteArray& bytes, PrefsXmlNode* root, QString* error);

    Q_DECLARE_TR_FUNCTIONS(PrefsXmlNode)
};
