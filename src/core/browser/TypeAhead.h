#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The type-ahead buffer shared by the three browser lists: ASCII letters and
// digits typed since the last clear, lower-cased. The window clears it from a
// single-shot 750 ms timer that every type-ahead key restarts.
class TypeAhead
{
public:
    struct Match
    {
        int row = -1; // the row to select alone; -1 with beep
        bool beep = false; // nothing begins with even the first character
        int prefixLength = 0; // how much of the buffer the row begins with
    };

    // Whether the key's text starts with an ASCII letter or digit.
    static bool isTypeAheadKey(const QString& keyText);

    // Appends the key's first character, lower-cased, when it is a type-ahead
    // key; returns whether it was one.
    bool append(const QString& keyText);
    void clear() { m_buffer.clear(); }
    const QString& buffer() const { return m_buffer; }

    // The first row that begins with the longest prefix of the buffer that
    // any row begins with (letter case ignored). An empty buffer matches row 0.
    Match find(int rowCount, const std::function<QString(int)>& rowText) const;
    static Match find(const QString& buffer, const QStringList& rows);
    static Match find(const QString& buffer, int rowCount, const std::function<QString(int)>& rowText);

private:
    QString m_buffer;
};
