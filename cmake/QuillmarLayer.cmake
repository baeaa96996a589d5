# Each layer is one library whose sources are every .cpp/.h below its folder,
# so adding a file to a subsystem needs no edit here. The layers are shared
# libraries: linked statically, every test program carried its own copy of
# them with their debug information (over 100 MB each), and a full build no
# longer fit on a small disk.
function(quillmar_layer name dir)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${dir}/*.cpp" "${dir}/*.h" "${dir}/*.qrc")
    # A layer that has no sources yet still has to be a valid library.
    set(_stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_layer.cpp")
    file(CONFIGURE OUTPUT "${_stub}" CONTENT "// ${name} layer\n")
    add_library(${name} SHARED ${_sources} "${_stub}")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    # Calls inside a layer stay direct and inlinable, as in a static build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -fno-semantic-interposition)
    endif()
    set_target_properties(${name} PROPERTIES OUTPUT_NAME "quillmar-${name}" INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} LIBRARY DESTINATION "${QUILLMAR_INSTALL_LIBDIR}")
endfunction()

# One QtTest program per tst_*.cpp; helpers in tests/support are shared.
# Each folder's tests carry its name as a CTest label and are built together
# by the target <folder>_tests ("ctest -L core", "--target core_tests").
# SCREEN: the tests read pixels back from a real window system, so they run
# under QUILLMAR_XVFB_RUN with the xcb platform when it is set; without it they
# run offscreen like the others (and skip).
function(quillmar_tests dir)
    cmake_parse_arguments(ARG "SCREEN" "" "LIBS" ${ARGN})
    get_filename_component(_layer "${dir}" NAME)
    add_custom_target(${_layer}_tests)
    file(GLOB _tests CONFIGURE_DEPENDS "${dir}/tst_*.cpp")
    foreach(_src IN LISTS _tests)
        get_filename_component(_name "${_src}" NAME_WE)
        add_executable(${_name} "${_src}")
        target_link_libraries(${_name} PRIVATE ${ARG_LIBS} Qt6::Test)
        target_include_directories(${_name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
        target_compile_definitions(${_name} PRIVATE
            QUILLMAR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
        add_dependencies(${_layer}_tests ${_name})
        if(ARG_SCREEN AND QUILLMAR_XVFB_RUN)
            add_test(NAME ${_name}
                     COMMAND ${QUILLMAR_XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${_name}>)
            set(_platform xcb)
        else()
            add_test(NAME ${_name} COMMAND ${_name})
            set(_platform offscreen)
        endif()
        set_tests_properties(${_name} PROPERTIES
            LABELS ${_layer}
            ENVIRONMENT "QT_QPA_PLATFORM=${_platform};TZ=Europe/Berlin;LANG=C.UTF-8;LC_ALL=C.UTF-8"
            TIMEOUT 300)
    endforeach()
endfunction()
