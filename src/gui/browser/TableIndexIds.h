#pragma once

#include <QtGlobal>

// The internal id a flat table model gives the indexes of a row. Qt hashes an
// index as (row << 4) + column + internal id, and keeps persistent indexes in
// an open-addressed hash: with the details table's 17 cells each row's last
// cell lands on the next row's first, and a long table read whole by a screen
// reader (one persistent index per cell) packs into one run that every look-up,
// insertion and removal walks. This id spreads the rows 32 slots apart.
namespace TableIndexIds {

inline quintptr ofRow(int row)
{
    return quintptr(row) << 4;
}

} // namespace TableIndexIds
