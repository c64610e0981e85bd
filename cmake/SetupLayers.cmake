# The layers of the house and how their edges are enforced.
#
# setup_layer(<folder> [USES <folder>...])
#   Makes the static library setup_<folder> for the sources of <folder>/,
#   linked to the layers it USES (every layer below it that it may use), and
#   gives it an include root of its own (setup_layer_includes).
#   It also links the layer on its own into a check library that must
#   resolve every symbol of every object of the layer: a call into a layer
#   above, even without its header, leaves a symbol unresolved and fails the
#   build.
#
# setup_layer_includes(<target> <folder> [USES <folder>...])
#   build/<arch>/layers/<folder> holds links to <folder>/ and to the USES
#   folders, and nothing else; it becomes the target's include root (sources
#   include "<folder>/<file>.h"). An include of a folder above does not
#   compile.

set(SETUP_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

function(setup_layer_includes target folder)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    set(root ${SETUP_LAYER_ROOTS}/${folder})
    set(visible ${folder} ${ARG_USES})
    file(MAKE_DIRECTORY ${root})
    # A layer that no longer uses a folder loses its link.
    file(GLOB present LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    foreach(entry IN LISTS present)
        if(NOT entry IN_LIST visible)
            file(REMOVE ${root}/${entry})
        endif()
    endforeach()
    foreach(entry IN LISTS visible)
        if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${entry})
            message(FATAL_ERROR "setup_layer_includes: no folder ${entry}/")
        endif()
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${entry} ${root}/${entry} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

set(SETUP_LAYER_CHECK_SOURCE ${SETUP_LAYER_ROOTS}/layer_alone.cpp)
file(WRITE ${SETUP_LAYER_CHECK_SOURCE}.in
    "// Empty: the check library consists of one layer's objects alone.\n")
configure_file(${SETUP_LAYER_CHECK_SOURCE}.in ${SETUP_LAYER_CHECK_SOURCE} COPYONLY)

function(setup_layer folder)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    set(target setup_${folder})
    add_library(${target} STATIC)
    setup_layer_includes(${target} ${folder} USES ${ARG_USES})
    foreach(lower IN LISTS ARG_USES)
        # A folder without code of its own (the resource library's ids) is
        # only made visible; a layer is also linked.
        if(NOT lower STREQUAL "resources")
            target_link_libraries(${target} PUBLIC setup_${lower})
        endif()
    endforeach()

    # A DLL of every object of the layer, with only the layers it uses.
    set(check ${target}_alone)
    add_library(${check} SHARED ${SETUP_LAYER_CHECK_SOURCE})
    target_link_libraries(${check} PRIVATE -Wl,--whole-archive ${target} -Wl,--no-whole-archive)
    target_link_options(${check} PRIVATE -Wl,--exclude-all-symbols)
    set_target_properties(${check} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${SETUP_LAYER_ROOTS}/alone
        LIBRARY_OUTPUT_DIRECTORY ${SETUP_LAYER_ROOTS}/alone
        ARCHIVE_OUTPUT_DIRECTORY ${SETUP_LAYER_ROOTS}/alone)
endfunction()
