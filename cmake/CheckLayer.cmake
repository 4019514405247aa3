# cmake -DSUBSYSTEM=<name> -DREACHABLE=<a|b> -DSOURCE_DIR=<dir> -DSOURCES=<file|file> -DSTAMP=<file> -P CheckLayer.cmake
# Fails when a source of SUBSYSTEM includes a header of a subsystem outside REACHABLE.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" REACHABLE "${REACHABLE}")
string(REPLACE "|" ";" SOURCES "${SOURCES}")
foreach(source IN LISTS SOURCES)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*$" "\\1" included "${line}")
        if(NOT included IN_LIST REACHABLE)
            message(FATAL_ERROR "${SUBSYSTEM}/${source} includes a header of ${included}, but ${SUBSYSTEM} "
                                "builds only on: ${REACHABLE}")
        endif()
    endforeach()
endforeach()
file(TOUCH "${STAMP}")
