# setup_resource_library(<target> <output name> <rc file> [DIR <sub folder of bin>])
# Builds a resource-only DLL: no code, no entry point, no imports.
function(setup_resource_library target rc)
    cmake_parse_arguments(ARG "" "DIR" "DEPENDS" ${ARGN})
    add_library(${target} SHARED ${rc})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME IntallerRes PREFIX "" SUFFIX ".dll" LINKER_LANGUAGE C)
    if(ARG_DIR)
        set_target_properties(${target} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/${ARG_DIR})
    endif()
    target_link_options(${target} PRIVATE -nostdlib -Wl,-e,0)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARIES "")
    if(ARG_DEPENDS)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ARG_DEPENDS}")
    endif()
endfunction()

# setup_load_configuration(<target> [TLS_CALLBACK <C name>])
# Keeps the program's load configuration (a const IMAGE_LOAD_CONFIG_DIRECTORY
# named _load_config_used in the section .ldcfg) and the named TLS callback
# through --gc-sections, and points the PE header's load configuration entry
# at the structure after each link (cmake/pe_load_config.py).
find_program(SETUP_PYTHON3 python3 REQUIRED)
function(setup_load_configuration target)
    cmake_parse_arguments(ARG "" "TLS_CALLBACK" "" ${ARGN})
    # 32-bit C names carry a leading underscore.
    set(prefix "")
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
        set(prefix "_")
    endif()
    target_link_options(${target} PRIVATE "-Wl,--require-defined=${prefix}_load_config_used")
    if(ARG_TLS_CALLBACK)
        target_link_options(${target} PRIVATE "-Wl,--require-defined=${prefix}${ARG_TLS_CALLBACK}")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${SETUP_PYTHON3} ${CMAKE_SOURCE_DIR}/cmake/pe_load_config.py $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
