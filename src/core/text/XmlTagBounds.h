#pragma once

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

// Qt's XML reader checks each attribute of a start tag against every one
// before it, so a tag with n attributes costs n * n / 2 steps: a file of a few
// megabytes holding one such tag holds a reader up for minutes. Our formats
// write at most a few attributes on a short tag, so before any reader sees
// untrusted bytes, one cheap pass refuses a start tag that is longer, or has
// more attributes, than any file of ours ever holds. The pass steps over
// comments, CDATA sections, processing instructions and declarations, and
// over quoted attribute values, so that what they hold never counts.
//
// The same pass counts the namespace declarations ("xmlns" and "xmlns:..."
// attributes) in scope at each start tag: Qt's reader looks every element's
// namespace up through all of them, so a few thousand nested tags that each
// declare many would cost every element below them as much. Our writers
// declare none; no element may have more in scope than one start tag may
// hold attributes.
//
// No file of ours has a document type, and every reader refuses one, but
// only once Qt's reader has read it, at a cost of the square of its
// declarations: the pass refuses one longer than a start tag may be.
class XmlTagBounds
{
    Q_DECLARE_TR_FUNCTIONS(XmlTagBounds)

public:
    static constexpr int kMostAttributes = 64;
    static constexpr qsizetype kLongestStartTag = 64 * 1024;
    static constexpr int kMostNamespaceDeclarations = kMostAttributes;
    static constexpr qsizetype kLongestDocumentType = kLongestStartTag;

    // Whether every start tag of the text keeps to the bounds, the
    // declarations in scope included; false, with a sentence saying which
    // bound a tag broke, when one does not. Text that ends inside markup is
    // the reader's to judge (cut short), as is a text whose end tags do not
    // match its start tags.
    static bool check(QByteArrayView bytes, QString* why = nullptr);
};
