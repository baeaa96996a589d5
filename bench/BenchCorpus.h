#pragma once

#include <QString>

// What the corpus generator and the benchmark agree on: the folder layout,
// the test password and the marker words whose notes the generator counts,
// so the benchmark can check its search results against the true answer.
namespace BenchCorpus {

inline QString password()
{
    return QStringLiteral("bench-password-1");
}

// Marker words never occur inside the generated vocabulary; they are put into
// notes in mixed case so that a search must ignore case to find them all.
inline QString markerOne()
{
    return QStringLiteral("zephyrine");
}

inline QString markerTwo()
{
    return QStringLiteral("quasarly");
}

// The facts file the generator leaves in the notes home folder.
inline QString factsFileName()
{
    return QStringLiteral("corpus-facts.txt");
}

} // namespace BenchCorpus
