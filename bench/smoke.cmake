# Generates 200 notes and runs the index and to-do benchmarks on them. Each
# benchmark checks its results against the generator's facts; its times are not looked at. The
# reference tools (rg, xmllint) are used only where installed.

# Runs a program; fails unless it exits with 0 and its output matches expect.
function(run_checked name expect)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0 OR NOT out MATCHES "${expect}")
        message(FATAL_ERROR "${name} failed (${code}):\n${out}\n${err}")
    endif()
    message(STATUS "${out}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
run_checked(bench_corpus "notes=200\n" "${GENERATOR}" "${WORK_DIR}" 200)
run_checked(bench_index "One save of a new note" "${BENCHMARK}" "${WORK_DIR}")
run_checked(bench_todos "Re-sort of all to-dos" "${TODOS}" "${WORK_DIR}")
file(REMOVE_RECURSE "${WORK_DIR}")
