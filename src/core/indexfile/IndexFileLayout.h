#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QXmlStreamAttributes>

// Where the root element of an index file's bytes starts and ends, found
// without parsing the entries: the prolog and the root's start tag are parsed
// (no DTD, no entities), and the end tag must close the file. Lets a save
// append to a large index, and the reader cut it into entries, cheaply.
struct IndexFileLayout
{
    qsizetype rootStart = -1; // "<" of the root's start tag
    qsizetype contentStart = -1; // just after that tag
    qsizetype contentEnd = -1; // "<" of "</QuillmarIndex>"; contentStart for an empty self-closing root
    bool selfClosing = false;
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces; // "xmlns" attributes, which attributes leaves out

    static bool locate(const QByteArray& bytes, IndexFileLayout* layout, QString* error);

    Q_DECLARE_TR_FUNCTIONS(IndexFileLayout)
};
