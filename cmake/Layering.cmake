# Each subsystem of the core is a library of its own that names the subsystems it builds on. The
# include lines of its sources are checked against that list when the build is configured, so an
# include that reaches up a layer, or sideways into a subsystem that was not declared, stops the build
# before it can creep in unnoticed.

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

    foreach(source IN LISTS LAYER_SOURCES)
        file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*$" "\\1" included "${line}")
            if(NOT included IN_LIST reachable)
                message(FATAL_ERROR "${subsystem}/${source} includes a header of ${included}, but ${subsystem} "
                                    "builds only on: ${reachable}")
            endif()
        endforeach()
    endforeach()
endfunction()
