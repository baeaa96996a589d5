#pragma once

#include <QString>

// The temporary file that an atomic write, or a restore from a recovery copy,
// puts beside its target before renaming it over the target:
// ".<name>.<process>-<n>.quillmar-part". Hidden, so nothing lists it as a
// note; stamped with the writer's process, so that a later run knows it for
// the leftover of a write that never finished.
namespace TemporaryPart {

// A new temporary's path beside the file at path, unique within this process.
QString pathFor(const QString& path);

// The name of the file that a temporary of this name (of any process) stands
// in for; empty when the name is no temporary's.
QString targetName(const QString& fileName);

// Whether the file name is the temporary of a write that this process did
// not make: the rebuild and housekeeping remove such leftovers.
bool isInterruptedWriteLeftover(const QString& fileName);

} // namespace TemporaryPart
