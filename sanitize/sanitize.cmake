# SPDX-License-Identifier: GPL-3.0-or-later
# Everything built under AddressSanitizer and UndefinedBehaviorSanitizer, and with coverage
# instrumentation for libFuzzer when the fuzz targets are built too. Any finding ends the process
# with an error, so a test that meets undefined behaviour fails instead of printing and going on.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TRACORY_SANITIZE and TRACORY_FUZZ need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
if(TRACORY_FUZZ)
    # Coverage for every library; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The run-time options are compiled into every executable, so that ctest, test discovery at build
# time and a program started by hand all run with the same checks and suppressions.
configure_file(${CMAKE_CURRENT_LIST_DIR}/defaultoptions.cpp.in ${CMAKE_BINARY_DIR}/sanitize/defaultoptions.cpp @ONLY)
add_library(tracory_sanitizer_options INTERFACE)
target_sources(tracory_sanitizer_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_BINARY_DIR}/sanitize/defaultoptions.cpp>)
link_libraries(tracory_sanitizer_options)
