# QUILLMAR_SANITIZE: everything built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding stops the program, so a test fails.
# QUILLMAR_FUZZ: the same, and the code instrumented for libFuzzer, so the
# programs in fuzz/ are built as fuzzers (clang only).
option(QUILLMAR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLMAR_FUZZ "Build the libFuzzer programs in fuzz/ (needs clang)" OFF)

if(QUILLMAR_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLMAR_FUZZ=ON needs clang: configure with CXX=clang++.")
endif()

if(QUILLMAR_SANITIZE OR QUILLMAR_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(QUILLMAR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
