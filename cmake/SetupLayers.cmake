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
# setup_layer_includes(<target> <folder> [USES <folder or folder/file>...])
#   build/<arch>/layers/<folder> holds links to <folder>/ and to the USES
#   folders, and nothing else; it becomes the target's include root (sources
#   include "<folder>/<file>.h"). An include of a folder above does not
#   compile. A USES entry "<folder>/<file>" shows that one file of the folder
#   and no other (medium/ sees two headers of framework/ so). A folder or file
#   that is not in the source tree is taken from the generated one
#   (SETUP_GENERATED_DIR: texts/, see cmake/LocalTexts.cmake).

set(SETUP_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

function(setup_layer_includes target folder)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    set(root ${SETUP_LAYER_ROOTS}/${folder})
    set(visible ${folder} ${ARG_USES})
    # What the root holds: links to folders, and folders of links to files.
    set(entries)
    foreach(entry IN LISTS visible)
        list(APPEND entries ${entry})
        if(entry MATCHES "^([^/]+)/")
            list(APPEND entries ${CMAKE_MATCH_1})
        endif()
    endforeach()
    file(MAKE_DIRECTORY ${root})
    # A layer that no longer uses a folder or file loses its link.
    file(GLOB top LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    foreach(entry IN LISTS top)
        if(NOT entry IN_LIST entries AND IS_SYMLINK ${root}/${entry})
            file(REMOVE ${root}/${entry})
        elseif(NOT entry IN_LIST entries)
            file(REMOVE_RECURSE ${root}/${entry})
        elseif(NOT IS_SYMLINK ${root}/${entry})
            file(GLOB inside RELATIVE ${root} ${root}/${entry}/*)
            foreach(file_entry IN LISTS inside)
                if(NOT file_entry IN_LIST entries)
                    file(REMOVE ${root}/${file_entry})
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(entry IN LISTS visible)
        set(origin ${CMAKE_SOURCE_DIR}/${entry})
        if(NOT EXISTS ${origin} AND EXISTS ${SETUP_GENERATED_DIR}/${entry})
            set(origin ${SETUP_GENERATED_DIR}/${entry})
        endif()
        if(entry MATCHES "^([^/]+)/")
            if(NOT EXISTS ${origin} OR IS_DIRECTORY ${origin})
                message(FATAL_ERROR "setup_layer_includes: no file ${entry}")
            endif()
            # A folder that was linked whole becomes a folder of single files.
            if(IS_SYMLINK ${root}/${CMAKE_MATCH_1})
                file(REMOVE ${root}/${CMAKE_MATCH_1})
            endif()
            file(MAKE_DIRECTORY ${root}/${CMAKE_MATCH_1})
        elseif(NOT IS_DIRECTORY ${origin})
            message(FATAL_ERROR "setup_layer_includes: no folder ${entry}/")
        elseif(EXISTS ${root}/${entry} AND NOT IS_SYMLINK ${root}/${entry})
            file(REMOVE_RECURSE ${root}/${entry})
        endif()
        file(CREATE_LINK ${origin} ${root}/${entry} SYMBOLIC)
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
        # What has no code of its own (the resource library's ids, the text
        # table) is only made visible; a layer is also linked.
        if(TARGET setup_${lower})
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
