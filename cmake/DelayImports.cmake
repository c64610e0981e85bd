# setup_delay_imports(<variable> <dll>...)
# Import libraries that load each DLL at the first call of one of its
# functions instead of before the program's first instruction, for DLLs that
# the way to the first page does not need. Made at configure time with
# dlltool from the toolchain's own import library (every function it names)
# and returned in <variable> for target_link_libraries. The C runtime's
# delay-load helper loads the DLL with LoadLibrary, which by then searches the
# system folder only (program/library_search.cpp); all of them are KnownDLLs.
find_program(SETUP_DLLTOOL ${SETUP_TRIPLET}-dlltool REQUIRED)
find_program(SETUP_NM ${SETUP_TRIPLET}-nm REQUIRED)
function(setup_delay_imports variable)
    set(libraries)
    set(folder ${CMAKE_BINARY_DIR}/delay-imports)
    file(MAKE_DIRECTORY ${folder})
    foreach(dll ${ARGN})
        set(import /usr/${SETUP_TRIPLET}/lib/lib${dll}.a)
        execute_process(COMMAND ${SETUP_NM} -g --defined-only ${import}
                        OUTPUT_VARIABLE symbols RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            message(FATAL_ERROR "cannot read ${import}")
        endif()
        # The functions are the code symbols; 32-bit names carry a leading
        # underscore and their stack size (_Name@8): the definition file
        # takes Name@8 and dlltool --kill-at imports it as Name.
        string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" functions "${symbols}")
        set(exports "")
        foreach(line ${functions})
            string(REGEX REPLACE "^[0-9a-f]+ T " "" name "${line}")
            if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
                string(REGEX REPLACE "^_" "" name "${name}")
            endif()
            if(name MATCHES "^[A-Za-z][A-Za-z0-9_@]*$")
                string(APPEND exports "${name}\n")
            endif()
        endforeach()
        file(WRITE ${folder}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
        set(library ${folder}/lib${dll}_delay.a)
        execute_process(COMMAND ${SETUP_DLLTOOL} --kill-at -d ${folder}/${dll}.def -y ${library} -D ${dll}.dll
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dlltool could not make ${library}")
        endif()
        list(APPEND libraries ${library})
    endforeach()
    set(${variable} ${libraries} PARENT_SCOPE)
endfunction()
