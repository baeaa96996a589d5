#pragma once

#include <QList>
#include <QString>

// Text forms of the values in the preferences file, read the forgiving way
// older files need: a number is whatever number the text begins with.
class PrefsValues
{
public:
    // The number the text begins with (after blanks), 0 when it begins with none.
    static double leadingNumber(QStringView text);
    // leadingNumber cut to a whole number and kept inside the 32-bit range.
    static int leadingInt(QStringView text);
    // Fields split at ","; each read as a whole number, an empty one as 0.
    static QList<int> numberList(const QString& text);
    static QString joinNumbers(const QList<int>& numbers);
    static QString doubleText(double value);
    // "true" in any letter case.
    static bool isTrue(const QString& text);

    // The running program's version, "2.0.0".
    static QString runningVersion();
    // The first three "."-fields joined and read as one number: "2.1.3" gives 213.
    static int joinedVersion(const QString& text);
    // Part by part, numerically; a missing part counts as 0. <0, 0, >0.
    static int compareVersions(const QString& a, const QString& b);
};
