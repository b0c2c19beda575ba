# Helpers for the suite's folders: test executables, ordinal-export DLLs, text files in the ANSI code page.

# Test entries that are scripts start with ${SUITE_TEST_ENTRY}, as the test programs do through the emulator:
# each entry gets a Wine prefix, wineserver and Xvfb display of its own, so entries run in parallel.
set(SUITE_TEST_ENTRY ${CMAKE_SOURCE_DIR}/tools/test-entry)

# suite_test(<name> SOURCES ... [LIBS ...] [GUI] [TIMEOUT s] [SHARDS n] [LOCKS name...] [COST s])
# Builds <name>.exe (one GoogleTest executable per folder) into build/bin and registers it with CTest,
# run under Wine from the program directory. GUI adds the label `gui` (needs Xvfb). SHARDS n registers n
# entries <name>_1 .. <name>_n instead of one, each running its share of the tests (GoogleTest's sharding),
# so that a long program does not hold up a parallel run. LOCKS names what the entries share with other
# entries in the program directory (a library's log beside the DLL): entries naming one never run together.
# COST gives an entry's seconds on a quiet run, so that a new build folder's parallel run starts its long
# entries first (CTest orders by the times of the folder's last run once there is one).
function(suite_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT;SHARDS;COST" "SOURCES;LIBS;LOCKS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock_main)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 900)
    endif()
    set(entries ${name})
    if(T_SHARDS AND T_SHARDS GREATER 1)
        set(entries)
        foreach(i RANGE 1 ${T_SHARDS})
            math(EXPR index "${i} - 1")
            add_test(NAME ${name}_${i} COMMAND ${name} WORKING_DIRECTORY ${SUITE_BIN_DIR})
            set_tests_properties(${name}_${i} PROPERTIES
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
            list(APPEND entries ${name}_${i})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${SUITE_BIN_DIR})
    endif()
    # Under Wine a crashed program can end with exit code 0 once the crash handler has printed its report.
    set_tests_properties(${entries} PROPERTIES TIMEOUT ${T_TIMEOUT}
        FAIL_REGULAR_EXPRESSION "Unhandled exception|Unhandled page fault")
    if(T_GUI)
        set_tests_properties(${entries} PROPERTIES LABELS gui)
    endif()
    if(T_LOCKS)
        set_tests_properties(${entries} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
    if(T_COST)
        set_tests_properties(${entries} PROPERTIES COST ${T_COST})
    endif()
endfunction()

# suite_ordinal_dll(<name> DEF <file.def> SOURCES ... [LIBS ...])
# Builds <name>.dll (no "lib" prefix) whose exports, and their ordinals, come from the .def file.
function(suite_ordinal_dll name)
    cmake_parse_arguments(D "" "DEF" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${D_SOURCES} ${D_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
    target_link_libraries(${name} PRIVATE ${D_LIBS})
endfunction()

# suite_text_file(<target> <source UTF-8 file> <destination under build/bin> [CODEPAGE cp])
# Copies a text file into the program directory converted from UTF-8 to the code page it is read in
# (936 unless given), with CRLF line ends as Windows tools write them.
function(suite_text_file target src dest)
    cmake_parse_arguments(F "" "CODEPAGE" "" ${ARGN})
    if(NOT F_CODEPAGE)
        set(F_CODEPAGE 936)
    endif()
    set(out ${SUITE_BIN_DIR}/${dest})
    get_filename_component(outdir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        COMMAND sh -c "sed 's/\\r\\?$/\\r/' '${src}' | iconv -f UTF-8 -t CP${F_CODEPAGE} > '${out}'"
        DEPENDS ${src}
        COMMENT "Converting ${dest} to code page ${F_CODEPAGE}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()
