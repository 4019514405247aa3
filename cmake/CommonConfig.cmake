# One interface target carries the language standard, warnings and defines for every target of the project.
add_library(pimalorvesta_config INTERFACE)
target_compile_features(pimalorvesta_config INTERFACE cxx_std_17)
if(MSVC)
    target_compile_options(pimalorvesta_config INTERFACE /W4 /permissive-)
    if(PIMALORVESTA_WERROR)
        target_compile_options(pimalorvesta_config INTERFACE /WX)
    endif()
else()
    target_compile_options(pimalorvesta_config INTERFACE -Wall -Wextra -Wpedantic)
    if(PIMALORVESTA_WERROR)
        target_compile_options(pimalorvesta_config INTERFACE -Werror)
    endif()
endif()

if(PIMALORVESTA_SANITIZE)
    target_compile_options(pimalorvesta_config INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(pimalorvesta_config INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a program with AddressSanitizer; its build covers the subsystems that run
# threads (the logbook's reading, the simulator link) and the presenters that poll them.
if(PIMALORVESTA_SANITIZE_THREAD)
    if(PIMALORVESTA_SANITIZE)
        message(FATAL_ERROR "PIMALORVESTA_SANITIZE and PIMALORVESTA_SANITIZE_THREAD exclude each other")
    endif()
    target_compile_options(pimalorvesta_config INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(pimalorvesta_config INTERFACE -fsanitize=thread)
    # GCC warns that ThreadSanitizer does not see the fences asio puts around its handlers. The link's
    # data crosses threads under mutexes, which it does see; the fences hand nothing over here.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(pimalorvesta_config INTERFACE -Wno-tsan)
    endif()
endif()
