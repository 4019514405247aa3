# Each subsystem of the core is a library of its own that names the subsystems it builds on. The
# include lines of its sources are checked against that list before they are compiled, so an include
# that reaches up a layer, or sideways into a subsystem that was not declared, stops the build before it
# can creep in unnoticed.

set(PIMALORVESTA_LAYER_CHECK "${CMAKE_CURRENT_LIST_DIR}/CheckLayer.cmake")

# pimalorvesta_add_layer(<subsystem> SOURCES <files>... [DEPENDS <subsystem>...])
function(pimalorvesta_add_layer subsystem)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;DEPENDS")
    set(target pimalorvesta_${subsystem})
    add_library(${target} STATIC ${LAYER_SOURCES})
    target_include_directories(${target} PUBLIC "${PIMALORVESTA_SOURCE_ROOT}")
    target_link_libraries(${target} PUBLIC pimalorvesta_config)

    set(reachable ${subsystem})
    foreach(dependency IN LISTS LAYER_DEPENDS)
        if(NOT TARGET pimalorvesta_${dependency})
            message(FATAL_ERROR "${subsystem} builds on ${dependency}, which must be added before it")
        endif()
        target_link_libraries(${target} PUBLIC pimalorvesta_${dependency})
        get_target_property(indirect pimalorvesta_${dependency} PIMALORVESTA_REACHABLE)
        list(APPEND reachable ${indirect})
    endforeach()
    list(REMOVE_DUPLICATES reachable)
    set_target_properties(${target} PROPERTIES PIMALORVESTA_REACHABLE "${reachable}")

    # Checked on every build that touches a source, not only when the build is configured.
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.layering")
    list(TRANSFORM LAYER_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE source_paths)
    list(JOIN reachable "|" reachable_argument)
    list(JOIN LAYER_SOURCES "|" sources_argument)
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" -DSUBSYSTEM=${subsystem} "-DREACHABLE=${reachable_argument}"
                "-DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}" "-DSOURCES=${sources_argument}" "-DSTAMP=${stamp}"
                -P "${PIMALORVESTA_LAYER_CHECK}"
        DEPENDS ${source_paths} "${PIMALORVESTA_LAYER_CHECK}"
        COMMENT "Checking the includes of ${subsystem} against its layer"
        VERBATIM)
    target_sources(${target} PRIVATE "${stamp}")
endfunction()
