# pugixml, the XML parser that reads flight plans. On Linux the library Debian installs
# (libpugixml-dev). The Windows build compiles it from Debian's source package, as it compiles
# GoogleTest from /usr/src/googletest: scripts/fetch-pugixml-source.sh, which scripts/install-deps.sh
# runs, unpacks it into /usr/local/src/pugixml. The fuzzers compile it from there too, so that their
# coverage reaches into the parser.
if(TARGET pugixml::pugixml)
    return()
endif()

option(PIMALORVESTA_PUGIXML_FROM_SOURCE "Compile pugixml from Debian's source package" ${CMAKE_CROSSCOMPILING})
set(PIMALORVESTA_PUGIXML_SOURCE_DIR "/usr/local/src/pugixml" CACHE PATH
    "Where scripts/fetch-pugixml-source.sh unpacked Debian's pugixml source package")

if(PIMALORVESTA_PUGIXML_FROM_SOURCE)
    if(NOT EXISTS "${PIMALORVESTA_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
        message(FATAL_ERROR "No pugixml source in ${PIMALORVESTA_PUGIXML_SOURCE_DIR}: "
                            "run scripts/install-deps.sh (or scripts/fetch-pugixml-source.sh)")
    endif()
    # The one source file on its own, not through pugixml's CMake project, whose install rules would
    # put its headers and library into the Windows installer.
    add_library(pimalorvesta_pugixml STATIC "${PIMALORVESTA_PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
    target_include_directories(pimalorvesta_pugixml SYSTEM PUBLIC "${PIMALORVESTA_PUGIXML_SOURCE_DIR}/src")
    target_compile_features(pimalorvesta_pugixml PUBLIC cxx_std_11)
    add_library(pugixml::pugixml ALIAS pimalorvesta_pugixml)
else()
    find_package(pugixml REQUIRED)
endif()
