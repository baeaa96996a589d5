#pragma once

// The three lists of the browser. The values are the list codes that scroll
// adjustment and type-ahead pass around (3 adjusts the first two together).
enum class BrowserList
{
    CategoryTable = 1,
    TitleTable = 2,
    DetailsTable = 4,
};
