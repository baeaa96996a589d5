#pragma once

#include <QString>

// Takes one note's "Quillmo" entry out of the text of the index file and
// leaves every other byte as it was, so a deletion never reformats the file.
// The text is read as a stream: no DTD, no entities, no whole-file tree.
class IndexFileEntryRemover
{
public:
    // The path form the index file stores: each apostrophe as "!!??apos;".
    static QString storedForm(const QString& path);
    // And back: "!!??apos;" as an apostrophe.
    static QString plainForm(const QString& path);

    // Finds the first entry whose "Path" is path (apostrophes in either form);
    // when there is none, tries once more with ":" and "\" exchanged, as older
    // files wrote them. False with an empty error: no such entry. False with an
    // error: the text is not a readable index.
    static bool removeEntry(const QString& indexText, const QString& path, QString* result, QString* error);

private:
    static bool removeExactEntry(const QString& indexText, const QString& storedPath, QString* result, QString* error);
};
