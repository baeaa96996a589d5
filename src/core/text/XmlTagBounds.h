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
class XmlTagBounds
{
    Q_DECLARE_TR_FUNCTIONS(XmlTagBounds)

public:
    static constexpr int kMostAttributes = 64;
    static constexpr qsizetype kLongestStartTag = 64 * 1024;

    // Whether every start tag of the text keeps to the bounds; false, with a
    // sentence saying which bound a tag broke, when one does not. Text that
    // ends inside markup is the reader's to judge (cut short).
    static bool check(QByteArrayView bytes, QString* why = nullptr);
};
