# Helpers for the suite's folders: test executables, ordinal-export DLLs, text files in the ANSI code page.

# suite_test(<name> SOURCES ... [LIBS ...] [GUI] [TIMEOUT s])
# Builds <name>.exe (one GoogleTest executable per folder) into build/bin and registers it with CTest
# as one entry, run under Wine from the program directory. GUI adds the label `gui` (needs Xvfb).
function(suite_test name)
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gmock_main)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${SUITE_BIN_DIR})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 900)
    endif()
    # Under Wine a crashed program can end with exit code 0 once the crash handler has printed its report.
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
        FAIL_REGULAR_EXPRESSION "Unhandled exception|Unhandled page fault")
    if(T_GUI)
        set_tests_properties(${name} PROPERTIES LABELS gui)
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
