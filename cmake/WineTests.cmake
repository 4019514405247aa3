# ctest runs the Windows test programs through run-under-wine.sh: quiet Wine in a prefix of its own,
# booted once and then shared by every test of the run. WINEPREFIX from the environment wins, so a CI
# run can put the prefix in a fresh temporary folder; otherwise it lives in the build folder.
if(NOT PIMALORVESTA_WINE)
    message(FATAL_ERROR "The Windows tests need Wine: install wine64 or configure with -DPIMALORVESTA_BUILD_TESTS=OFF")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh;${PIMALORVESTA_WINE};${CMAKE_BINARY_DIR}/wine-prefix")
