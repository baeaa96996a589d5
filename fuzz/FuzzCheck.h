#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks on its own results. A failure aborts, so
// libFuzzer keeps the input and the replay test fails on it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
